// A level shared as a link (`burrowfig share FILE`): the page's address ends in "#level=" and the
// level file's text, raw deflate in base64url. Before the game starts the text is unpacked into
// /shared/level.txt, never more than one byte past the reader's limit (the game refuses a larger
// file as it refuses any), or why it cannot be into /shared/error.txt. The game then reads the
// level as it reads any level file (web/WebGame.cpp).
Module['preRun'] = [].concat(Module['preRun'] || [], function() {
  var match = /^#(?:.*&)?level=([^&]*)/.exec(window.location.hash);
  if (!match) return;
  var kLimit = 65536 + 1;
  FS.mkdir('/shared');
  addRunDependency('burrowfig-shared-level');
  var unpack = function(code) {
    if (!/^[A-Za-z0-9_-]+$/.test(code)) return Promise.reject(new Error('the link\'s level is not base64url text'));
    var base64 = code.replace(/-/g, '+').replace(/_/g, '/');
    var packed = Uint8Array.from(atob(base64 + '==='.slice((base64.length + 3) % 4)), function(c) { return c.charCodeAt(0); });
    var reader = new Blob([packed]).stream().pipeThrough(new DecompressionStream('deflate-raw')).getReader();
    var chunks = [], size = 0;
    var next = function() {
      return reader.read().then(function(part) {
        if (part.done || size >= kLimit) {
          if (!part.done) reader.cancel();
          var text = new Uint8Array(Math.min(size, kLimit)), at = 0;
          chunks.forEach(function(c) {
            var piece = c.subarray(0, Math.min(c.length, text.length - at));
            text.set(piece, at);
            at += piece.length;
          });
          return text;
        }
        chunks.push(part.value);
        size += part.value.length;
        return next();
      });
    };
    return next();
  };
  var code = match[1];
  Promise.resolve().then(function() { return unpack(code); }).then(function(text) {
    FS.writeFile('/shared/level.txt', text);
  }, function(error) {
    FS.writeFile('/shared/error.txt', 'the link\'s level cannot be unpacked: ' + (error && error.message || error));
  }).then(function() {
    removeRunDependency('burrowfig-shared-level');
  });
});

// The errors of a shared level, over the page until tapped (the game calls this).
Module['showLevelError'] = function(text) {
  var box = document.createElement('pre');
  box.id = 'level-error';
  box.textContent = 'The level of this link cannot be played:\n' + text;
  box.style.cssText = 'position:absolute;left:8px;right:8px;top:8px;margin:0;padding:12px;z-index:10;' +
      'white-space:pre-wrap;background:rgba(40,10,10,0.9);color:#ffd0c0;font:14px monospace;';
  box.addEventListener('click', function() { box.remove(); });
  document.body.appendChild(box);
};
