// The page's HTTP client (an Emscripten JS library): each transfer of WebHttpClient.cpp is one
// fetch. Answers wait in `finished` until the web host's next frame starts and takes them
// (burrowfig_http_deliver), so the game sees a transfer end between frames, never inside one.
//
// As on the desktop: only http and https, one time-out for the whole transfer (connecting, the
// answer's headers and its body), answers of at most the given size. Another origin must allow
// the page (CORS, docs/services.md); the browser tells the page nothing of why it refused.

mergeInto(LibraryManager.library, {
  $BurrowfigHttp: {
    finished: [],  // {id, status, bytes, failed}, in the order they ended

    end: function(id, status, bytes, failed) {
      BurrowfigHttp.finished.push({id: id, status: status, bytes: bytes, failed: failed});
    },

    fail: function(id, why) { BurrowfigHttp.end(id, 0, new TextEncoder().encode(why), true); },

    // The answer's body, read as it comes, given up past `maxBytes`.
    readBody: function(response, maxBytes, abort) {
      if (!response.body || !response.body.getReader) {
        return response.arrayBuffer().then(function(buffer) {
          if (buffer.byteLength > maxBytes) throw new Error('too-large');
          return new Uint8Array(buffer);
        });
      }
      var reader = response.body.getReader();
      var parts = [];
      var size = 0;
      var next = function() {
        return reader.read().then(function(part) {
          if (part.done) {
            var all = new Uint8Array(size);
            var at = 0;
            parts.forEach(function(p) { all.set(p, at); at += p.length; });
            return all;
          }
          size += part.value.length;
          if (size > maxBytes) {
            abort();
            throw new Error('too-large');
          }
          parts.push(part.value);
          return next();
        });
      };
      return next();
    },
  },

  burrowfig_http_start__deps: ['$BurrowfigHttp'],
  burrowfig_http_start: function(id, methodPtr, urlPtr, headersPtr, bodyPtr, bodySize, timeoutMs, maxBytes, keepAlive) {
    var H = BurrowfigHttp;
    var method = UTF8ToString(methodPtr);
    var url = UTF8ToString(urlPtr);
    var scheme;
    try {
      scheme = new URL(url).protocol;
    } catch (e) {
      H.fail(id, 'not a URL');
      return;
    }
    if (scheme !== 'http:' && scheme !== 'https:') {
      H.fail(id, 'the page fetches only http and https (not ' + scheme + ')');
      return;
    }
    var headers = new Headers();
    UTF8ToString(headersPtr).split('\n').forEach(function(line) {
      var colon = line.indexOf(':');
      if (colon > 0) headers.append(line.slice(0, colon).trim(), line.slice(colon + 1).trim());
    });
    var init = {method: method, headers: headers, mode: 'cors', credentials: 'omit', cache: 'no-store',
                redirect: 'follow', keepalive: !!keepAlive};
    if (method === 'POST') init.body = HEAPU8.slice(bodyPtr, bodyPtr + bodySize);
    var controller = typeof AbortController !== 'undefined' ? new AbortController() : null;
    if (controller) init.signal = controller.signal;
    var abort = function() { if (controller) controller.abort(); };
    var timedOut = false;
    var timer = setTimeout(function() { timedOut = true; abort(); }, timeoutMs);
    var seconds = Math.round(timeoutMs) / 1000;
    var request;
    try {
      request = fetch(url, init);
    } catch (e) {
      // Refused before it went (a keep-alive body over the browser's limit, a bad header).
      clearTimeout(timer);
      H.fail(id, 'the browser refused the request: ' + (e.message || e));
      return;
    }
    var status = 0;
    request.then(function(response) {
      status = response.status;
      return H.readBody(response, maxBytes, abort);
    }).then(function(bytes) {
      clearTimeout(timer);
      H.end(id, status, bytes, false);
    }, function(e) {
      clearTimeout(timer);
      if (e && e.message === 'too-large') H.fail(id, 'the answer is larger than ' + maxBytes + ' bytes');
      else if (timedOut) H.fail(id, 'timed out after ' + seconds + ' s');
      // A refused cross-origin answer, a connection refused and a lost network all look alike.
      else H.fail(id, 'no answer (' + ((e && e.message) || 'network error') + ')');
    });
  },

  burrowfig_http_deliver__deps: ['$BurrowfigHttp'],
  burrowfig_http_deliver: function() {
    var H = BurrowfigHttp;
    if (H.finished.length === 0) return;
    var ready = H.finished;
    H.finished = [];
    ready.forEach(function(answer) {
      var ptr = _burrowfig_http_buffer(answer.id, answer.bytes.length);
      if (!ptr) return;  // not a transfer the game knows
      HEAPU8.set(answer.bytes, ptr);
      _burrowfig_http_finish(answer.id, answer.status, answer.failed ? 1 : 0);
    });
  },
});
