// Before the game starts: a `services.json` served beside the page replaces the shipped service
// settings (where remote values and the event collector are), as $BURROWFIG_SERVICES does on the
// desktop; the page's host chooses them. Without one (404), or when it does not come within a few
// seconds, the shipped settings hold.
Module['preRun'] = [].concat(Module['preRun'] || [], function() {
  if (typeof fetch === 'undefined') return;
  addRunDependency('burrowfig-services');
  var controller = typeof AbortController !== 'undefined' ? new AbortController() : null;
  var timer = setTimeout(function() { if (controller) controller.abort(); }, 5000);
  fetch('services.json', {cache: 'no-store', signal: controller ? controller.signal : undefined}).then(function(response) {
    if (!response.ok) return null;
    return response.text();
  }).then(function(text) {
    if (text === null) return;
    FS.writeFile('/services.json', text);
    ENV['BURROWFIG_SERVICES'] = '/services.json';
    out('services: the page\'s services.json replaces the shipped settings');
  }, function(e) {
    err('services: services.json beside the page could not be read (' + e + '); the shipped settings hold');
  }).then(function() {
    clearTimeout(timer);
    removeRunDependency('burrowfig-services');
  });
});
