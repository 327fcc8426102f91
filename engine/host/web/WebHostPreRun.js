// Before the game starts: the data folder is mounted on IndexedDB and filled from it, so the
// preferences store opens on what the last visit flushed.
Module['preRun'] = [].concat(Module['preRun'] || [], function() {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('burrowfig-data');
  FS.syncfs(true, function(error) {
    if (error) err('The saved game could not be read from the browser\'s storage: ' + error);
    removeRunDependency('burrowfig-data');
  });
});

// The game's texts are set in DejaVu Sans Bold, as on the desktop; the page waits for the font so
// that the first measured text is measured in it. Without it the browser's own sans-serif is used.
Module['preRun'] = [].concat(Module['preRun'], function() {
  if (typeof FontFace === 'undefined' || !document.fonts) return;
  addRunDependency('burrowfig-font');
  var face = new FontFace('Burrowfig Sans', 'url(DejaVuSans-Bold.ttf)', {weight: 'bold'});
  face.load().then(function(loaded) {
    document.fonts.add(loaded);
  }, function() {
    err('The game\'s font could not be loaded; texts use the browser\'s sans-serif');
  }).then(function() {
    removeRunDependency('burrowfig-font');
  });
});
