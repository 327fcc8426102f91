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
