// The browser side of the web host (an Emscripten JS library): the canvas and its letter-boxed
// layout, pointer, key and page-visibility events handed to the C++ host, drawing calls from the
// draw-list renderer, Web Audio voices, and the IndexedDB copy of the data folder.
//
// Everything the page can read lives in `window.burrowfig`: the status the game publishes and the
// frame-time figures (`window.burrowfig.frameStats()`).

mergeInto(LibraryManager.library, {
  $BurrowfigWeb: {
    layoutWidth: 720,
    layoutHeight: 1600,
    // The page loads DejaVu Sans Bold as "Burrowfig Sans" (WebHostPreRun.js); CJK text falls back
    // to the device's fonts glyph by glyph.
    fontFamily: '"Burrowfig Sans", "DejaVu Sans", Verdana, "Noto Sans CJK SC", "WenQuanYi Micro Hei", sans-serif',
    canvas: null,
    ctx: null,
    scale: 1,        // device pixels per layout pixel
    offsetX: 0,      // device pixels left of the layout area
    offsetY: 0,
    textures: [],    // by id: an ImageBitmap once decoded, null while decoding, false if it failed
    tinted: null,    // tinted copies of pictures, by texture, rectangle and colour
    audio: null,
    audioUnlocked: false,
    buffers: null,   // sound file path -> AudioBuffer, or a Promise while decoding
    voices: null,    // voice id -> {source, gain, ...}
    storageDirty: false,
    storageSyncing: false,
    frameTimes: null,  // the last frames' work in milliseconds, a ring
    frameGaps: null,   // milliseconds from the end of one frame to the end of the next, a ring
    lastFrameEnd: 0,
    frameCount: 0,

    status: function() {
      if (!window.burrowfig) window.burrowfig = {};
      return window.burrowfig;
    },

    // The canvas fills the page; the 720 x 1600 layout is scaled to fit it (or, nearly its shape,
    // to fill it) and centred.
    resize: function() {
      var W = BurrowfigWeb;
      var dpr = window.devicePixelRatio || 1;
      var rect = W.canvas.getBoundingClientRect();
      var width = Math.max(1, Math.round(rect.width * dpr));
      var height = Math.max(1, Math.round(rect.height * dpr));
      if (W.canvas.width !== width || W.canvas.height !== height) {
        W.canvas.width = width;
        W.canvas.height = height;
      }
      // A screen within 3% of the layout's shape (a 390 x 844 phone) is filled, cutting at most
      // 1.5% off two edges, which the layouts keep free, instead of showing thin bars.
      var fit = Math.min(width / W.layoutWidth, height / W.layoutHeight);
      var fill = Math.max(width / W.layoutWidth, height / W.layoutHeight);
      W.scale = fill <= fit * 1.03 ? fill : fit;
      W.offsetX = (width - W.layoutWidth * W.scale) / 2;
      W.offsetY = (height - W.layoutHeight * W.scale) / 2;
    },

    // Layout pixels (origin bottom left) to client coordinates: where on the page a layout point is.
    toClient: function(x, y) {
      var W = BurrowfigWeb;
      var rect = W.canvas.getBoundingClientRect();
      var dpr = W.canvas.width / Math.max(1, rect.width);
      return [rect.left + (x * W.scale + W.offsetX) / dpr, rect.top + ((W.layoutHeight - y) * W.scale + W.offsetY) / dpr];
    },

    // Client coordinates to layout pixels, origin bottom left as the engine counts them.
    toLayout: function(clientX, clientY) {
      var W = BurrowfigWeb;
      var rect = W.canvas.getBoundingClientRect();
      var dpr = W.canvas.width / Math.max(1, rect.width);
      var x = ((clientX - rect.left) * dpr - W.offsetX) / W.scale;
      var y = ((clientY - rect.top) * dpr - W.offsetY) / W.scale;
      return [x, W.layoutHeight - y];
    },

    unlockAudio: function() {
      var W = BurrowfigWeb;
      if (!W.audio || W.audioUnlocked) return;
      W.audioUnlocked = true;
      W.audio.resume();
    },

    decode: function(path) {
      var W = BurrowfigWeb;
      var known = W.buffers.get(path);
      if (known) return known;
      var bytes;
      try {
        bytes = FS.readFile(path);
      } catch (e) {
        err('Could not read the sound ' + path);
        return null;
      }
      var copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
      var pending = W.audio.decodeAudioData(copy).then(function(buffer) {
        W.buffers.set(path, buffer);
        return buffer;
      }, function() {
        err('Could not decode the sound ' + path);
        W.buffers.delete(path);
        return null;
      });
      W.buffers.set(path, pending);
      return pending;
    },

    startVoice: function(id, path, volume, pitch, loop, offset, delay) {
      var W = BurrowfigWeb;
      var voice = {source: null, gain: null, volume: volume, pitch: pitch, loop: loop};
      W.voices.set(id, voice);
      var buffer = W.buffers.get(path);
      if (buffer instanceof AudioBuffer) {
        W.playBuffer(id, voice, buffer, offset, delay);
        return;
      }
      // Not decoded yet (only the first play of a sound): it starts once it is, if still wanted.
      var pending = W.decode(path);
      if (pending) pending.then(function(decoded) {
        if (decoded && W.voices.get(id) === voice) W.playBuffer(id, voice, decoded, offset, delay);
      });
    },

    playBuffer: function(id, voice, buffer, offset, delay) {
      var W = BurrowfigWeb;
      var ctx = W.audio;
      var source = ctx.createBufferSource();
      source.buffer = buffer;
      source.loop = voice.loop;
      source.playbackRate.value = voice.pitch;
      var gain = ctx.createGain();
      gain.gain.value = voice.volume;
      source.connect(gain).connect(ctx.destination);
      source.onended = function() {
        if (W.voices.get(id) === voice && voice.source === source) W.voices.delete(id);
      };
      voice.source = source;
      voice.gain = gain;
      var duration = buffer.duration || 1;
      source.start(ctx.currentTime + Math.max(0, delay), voice.loop ? offset % duration : Math.min(offset, duration));
    },

    stopVoice: function(id) {
      var W = BurrowfigWeb;
      var voice = W.voices.get(id);
      if (!voice) return;
      W.voices.delete(id);
      if (voice.source) {
        voice.source.onended = null;
        try { voice.source.stop(); } catch (e) {}
        voice.source.disconnect();
      }
    },

    // A write, rename or removal under the data folder marks it for copying to IndexedDB at the end
    // of the frame. The preferences store writes its file only when a flush commits, so every
    // flushed change reaches IndexedDB right after the frame that flushed it.
    watchStorage: function(folder) {
      var W = BurrowfigWeb;
      var inFolder = function(path) { return typeof path === 'string' && path.indexOf(folder + '/') === 0; };
      var write = FS.write, unlink = FS.unlink, rename = FS.rename, truncate = FS.ftruncate;
      FS.write = function(stream) {
        if (stream && inFolder(stream.path)) W.storageDirty = true;
        return write.apply(FS, arguments);
      };
      FS.ftruncate = function(fd) {
        var stream = FS.getStream(fd);
        if (stream && inFolder(stream.path)) W.storageDirty = true;
        return truncate.apply(FS, arguments);
      };
      FS.unlink = function(path) {
        if (inFolder(path)) W.storageDirty = true;
        return unlink.apply(FS, arguments);
      };
      FS.rename = function(from, to) {
        if (inFolder(from) || inFolder(to)) W.storageDirty = true;
        return rename.apply(FS, arguments);
      };
    },

    // `storageBusy` in the page's status: a change to the data folder is not yet in IndexedDB.
    syncStorage: function() {
      var W = BurrowfigWeb;
      if (!W.storageDirty || W.storageSyncing) return;
      W.storageDirty = false;
      W.storageSyncing = true;
      W.status().storageBusy = true;
      FS.syncfs(false, function(error) {
        W.storageSyncing = false;
        var status = W.status();
        status.storageBusy = W.storageDirty;
        if (error) {
          err('Could not copy the saved game to the browser\'s storage: ' + error);
          W.storageDirty = true;  // tried again after the next frame
        } else {
          status.storageSyncs = (status.storageSyncs || 0) + 1;
        }
        if (W.storageDirty) W.syncStorage();
      });
    },
  },

  burrowfig_web_init__deps: ['$BurrowfigWeb'],
  burrowfig_web_init: function(dataFolderPtr) {
    var W = BurrowfigWeb;
    // Made here: the library's own fields are written out as plain data.
    W.tinted = new Map();
    W.buffers = new Map();
    W.voices = new Map();
    W.frameTimes = new Float64Array(600);
    W.frameGaps = new Float64Array(600);
    var status = W.status();
    // The game's own work per frame (engine tick and drawing calls), and the time from one frame
    // to the next (what the player sees: 16.7 ms at 60 frames a second), over the last 600 frames.
    status.frameStats = function() {
      var n = Math.min(W.frameCount, W.frameTimes.length);
      var summary = function(ring, count) {
        if (count === 0) return {meanMs: 0, p95Ms: 0, maxMs: 0};
        var times = Array.prototype.slice.call(ring, 0, count).sort(function(a, b) { return a - b; });
        var sum = times.reduce(function(a, b) { return a + b; }, 0);
        return {meanMs: sum / count, p95Ms: times[Math.min(count - 1, Math.floor(count * 0.95))], maxMs: times[count - 1]};
      };
      return {frames: W.frameCount, work: summary(W.frameTimes, n),
              interval: summary(W.frameGaps, Math.min(Math.max(0, W.frameCount - 1), W.frameGaps.length))};
    };

    // The sound output: whether it runs (it does from the first gesture on) and the voices sounding.
    // Where a layout point (a published button's centre) lies on the page, for the browser tests.
    status.toClient = function(x, y) { return W.toClient(x, y); };

    status.audioStatus = function() {
      var sounding = 0;
      if (W.voices) W.voices.forEach(function(v) { if (v.source) ++sounding; });
      return {state: W.audio ? W.audio.state : 'none', voices: sounding};
    };

    W.canvas = Module['canvas'] || document.getElementById('canvas');
    W.ctx = W.canvas.getContext('2d', {alpha: false});
    W.resize();
    window.addEventListener('resize', W.resize);

    var AudioContext = window.AudioContext || window.webkitAudioContext;
    if (AudioContext) {
      W.audio = new AudioContext();
      // Some browsers let a page's sound start without a gesture; it counts as unlocked then too.
      W.audio.onstatechange = function() { if (W.audio.state === 'running') W.audioUnlocked = true; };
    }
    // Browsers start sound only from a user's gesture.
    ['pointerdown', 'keydown', 'touchend'].forEach(function(type) {
      window.addEventListener(type, W.unlockAudio, true);
    });

    var canvas = W.canvas;
    var pointerId = function(e) { return e.pointerType === 'mouse' ? 0 : (e.pointerId % 1000) + 1; };
    // Phases as WebBrowser.h numbers them: down 0, move 1, up 2, cancel 3.
    var send = function(phase, e) {
      var p = W.toLayout(e.clientX, e.clientY);
      _burrowfig_web_pointer(phase, p[0], p[1], pointerId(e), e.pointerType === 'mouse' ? 0 : 1);
    };
    canvas.addEventListener('pointerdown', function(e) {
      e.preventDefault();
      if (canvas.setPointerCapture) canvas.setPointerCapture(e.pointerId);
      send(0, e);
    });
    canvas.addEventListener('pointermove', function(e) { e.preventDefault(); send(1, e); });
    canvas.addEventListener('pointerup', function(e) { e.preventDefault(); send(2, e); });
    canvas.addEventListener('pointercancel', function(e) { send(3, e); });
    // No scrolling, zooming, pull-to-refresh or long-press menu under a finger on the game.
    var block = function(e) { if (e.cancelable) e.preventDefault(); };
    ['touchstart', 'touchmove', 'touchend', 'gesturestart', 'dblclick', 'contextmenu'].forEach(function(type) {
      document.addEventListener(type, block, {passive: false});
    });

    // The keys the game takes are the engine's key map, numbered in its order (the desktop's too).
    var keys = {};
    UTF8ToString(_burrowfig_web_key_names()).split('\n').forEach(function(name, i) {
      if (name && keys[name.toLowerCase()] === undefined) keys[name.toLowerCase()] = i;
    });
    var onKey = function(down) {
      return function(e) {
        if (e.ctrlKey || e.metaKey || e.altKey) return;  // the browser's own shortcuts stay its own
        var code = keys[String(e.key).toLowerCase()];
        if (code === undefined) return;
        e.preventDefault();
        if (down && e.repeat) return;  // the game repeats a held direction itself
        _burrowfig_web_key(code, down ? 1 : 0);
      };
    };
    window.addEventListener('keydown', onKey(true));
    window.addEventListener('keyup', onKey(false));

    document.addEventListener('visibilitychange', function() {
      _burrowfig_web_visibility(document.hidden ? 0 : 1);
    });
    // A page kept in the back-forward cache goes and comes back without a visibility change.
    window.addEventListener('pagehide', function() { _burrowfig_web_visibility(0); });
    window.addEventListener('pageshow', function() { _burrowfig_web_visibility(document.hidden ? 0 : 1); });
    window.addEventListener('blur', function() { _burrowfig_web_focus(0); });
    window.addEventListener('focus', function() { _burrowfig_web_focus(1); });

    W.watchStorage(UTF8ToString(dataFolderPtr));
  },

  burrowfig_web_end_frame__deps: ['$BurrowfigWeb'],
  burrowfig_web_end_frame: function(frameMs) {
    var W = BurrowfigWeb;
    var now = performance.now();
    W.frameTimes[W.frameCount % W.frameTimes.length] = frameMs;
    if (W.frameCount > 0) W.frameGaps[(W.frameCount - 1) % W.frameGaps.length] = now - W.lastFrameEnd;
    W.lastFrameEnd = now;
    W.frameCount++;
    W.syncStorage();
  },

  // Copies the data folder to IndexedDB now if it changed (the page is going away).
  burrowfig_web_sync_storage__deps: ['$BurrowfigWeb'],
  burrowfig_web_sync_storage: function() { BurrowfigWeb.syncStorage(); },

  // Connectivity (WebConnectivity.cpp): what the browser says of its connection.
  burrowfig_web_online: function() { return navigator.onLine === false ? 0 : 1; },

  burrowfig_web_publish__deps: ['$BurrowfigWeb'],
  burrowfig_web_publish: function(keyPtr, jsonPtr) {
    BurrowfigWeb.status()[UTF8ToString(keyPtr)] = JSON.parse(UTF8ToString(jsonPtr));
  },

  // Drawing. Positions are layout pixels, top left origin, y down.
  burrowfig_canvas_begin__deps: ['$BurrowfigWeb'],
  burrowfig_canvas_begin: function(r, g, b) {
    var W = BurrowfigWeb;
    W.resize();
    var ctx = W.ctx;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.fillStyle = '#000';
    ctx.fillRect(0, 0, W.canvas.width, W.canvas.height);
    ctx.setTransform(W.scale, 0, 0, W.scale, W.offsetX, W.offsetY);
    ctx.save();  // the layout clip, undone by burrowfig_canvas_end
    ctx.beginPath();
    ctx.rect(0, 0, W.layoutWidth, W.layoutHeight);
    ctx.clip();
    ctx.fillStyle = 'rgb(' + r + ',' + g + ',' + b + ')';
    ctx.fillRect(0, 0, W.layoutWidth, W.layoutHeight);
    // Bilinear ('low'): 'high' filters every picture through mipmaps in software and costs a phone
    // at pixel ratio 3 two of every three frames, for no difference one can see at these scales.
    ctx.imageSmoothingEnabled = true;
    ctx.imageSmoothingQuality = 'low';
  },

  burrowfig_canvas_end__deps: ['$BurrowfigWeb'],
  burrowfig_canvas_end: function() { BurrowfigWeb.ctx.restore(); },

  // Clips what follows to the union of `count` rectangles (x, y, w, h floats at `rects`), or, when
  // `outside`, to what lies outside all of them. Undone by burrowfig_canvas_unclip.
  burrowfig_canvas_clip__deps: ['$BurrowfigWeb'],
  burrowfig_canvas_clip: function(rects, count, outside) {
    var ctx = BurrowfigWeb.ctx;
    var f = rects >> 2;
    ctx.save();
    if (!outside) {
      ctx.beginPath();
      for (var i = 0; i < count; ++i) ctx.rect(HEAPF32[f + 4 * i], HEAPF32[f + 4 * i + 1], HEAPF32[f + 4 * i + 2], HEAPF32[f + 4 * i + 3]);
      ctx.clip();
      return;
    }
    // Outside the union is inside every rectangle's complement: one clip per rectangle.
    for (var j = 0; j < count; ++j) {
      ctx.beginPath();
      ctx.rect(-1, -1, BurrowfigWeb.layoutWidth + 2, BurrowfigWeb.layoutHeight + 2);
      ctx.rect(HEAPF32[f + 4 * j], HEAPF32[f + 4 * j + 1], HEAPF32[f + 4 * j + 2], HEAPF32[f + 4 * j + 3]);
      ctx.clip('evenodd');
    }
  },

  burrowfig_canvas_unclip__deps: ['$BurrowfigWeb'],
  burrowfig_canvas_unclip: function() { BurrowfigWeb.ctx.restore(); },

  // Starts decoding the PNG at `pathPtr` (a file of the page's packed assets) as texture `id`.
  burrowfig_texture_load__deps: ['$BurrowfigWeb'],
  burrowfig_texture_load: function(id, pathPtr) {
    var W = BurrowfigWeb;
    var path = UTF8ToString(pathPtr);
    W.textures[id] = null;
    var bytes;
    try {
      bytes = FS.readFile(path);
    } catch (e) {
      W.textures[id] = false;
      err('Could not read the picture ' + path);
      return;
    }
    createImageBitmap(new Blob([bytes], {type: 'image/png'})).then(function(bitmap) {
      W.textures[id] = bitmap;
    }, function() {
      W.textures[id] = false;
      err('Could not decode the picture ' + path);
    });
  },

  // Height in pixels of texture `id`; 0 until it is decoded.
  burrowfig_texture_height__deps: ['$BurrowfigWeb'],
  burrowfig_texture_height: function(id) {
    var t = BurrowfigWeb.textures[id];
    return t ? t.height : 0;
  },

  // Draws the source rectangle of texture `id` into the quad (left, top, w, h) turned `angle`
  // degrees clockwise about (pivotX, pivotY) from its top left, flipped in place, tinted.
  burrowfig_canvas_image__deps: ['$BurrowfigWeb'],
  burrowfig_canvas_image: function(id, sx, sy, sw, sh, left, top, w, h, pivotX, pivotY, angle, flipX, flipY, r, g, b, a) {
    var W = BurrowfigWeb;
    var image = W.textures[id];
    if (!image || sw <= 0 || sh <= 0) return;
    if (r < 1 || g < 1 || b < 1) {
      // A tinted copy of the source rectangle, multiplied as the desktop renderer does.
      var key = id + ':' + sx + ',' + sy + ',' + sw + ',' + sh + ':' + Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255);
      var copy = W.tinted.get(key);
      if (!copy) {
        if (W.tinted.size > 256) W.tinted.clear();
        copy = document.createElement('canvas');
        copy.width = sw;
        copy.height = sh;
        var c = copy.getContext('2d');
        c.drawImage(image, sx, sy, sw, sh, 0, 0, sw, sh);
        c.globalCompositeOperation = 'multiply';
        c.fillStyle = 'rgb(' + Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255) + ')';
        c.fillRect(0, 0, sw, sh);
        c.globalCompositeOperation = 'destination-in';
        c.drawImage(image, sx, sy, sw, sh, 0, 0, sw, sh);
        W.tinted.set(key, copy);
      }
      image = copy;
      sx = 0;
      sy = 0;
    }
    var ctx = W.ctx;
    ctx.globalAlpha = a;
    if (angle === 0 && !flipX && !flipY) {
      ctx.drawImage(image, sx, sy, sw, sh, left, top, w, h);
      return;
    }
    ctx.save();
    ctx.translate(left + pivotX, top + pivotY);
    ctx.rotate(angle * Math.PI / 180);
    ctx.translate(-pivotX, -pivotY);
    if (flipX) { ctx.translate(w, 0); ctx.scale(-1, 1); }
    if (flipY) { ctx.translate(0, h); ctx.scale(1, -1); }
    ctx.drawImage(image, sx, sy, sw, sh, 0, 0, w, h);
    ctx.restore();
  },

  // Fills the quad (left, top, w, h) turned `angle` degrees clockwise about (pivotX, pivotY) from
  // its top left with a colour.
  burrowfig_canvas_rect__deps: ['$BurrowfigWeb'],
  burrowfig_canvas_rect: function(left, top, w, h, pivotX, pivotY, angle, r, g, b, a) {
    var ctx = BurrowfigWeb.ctx;
    if (w <= 0 || h <= 0) return;
    ctx.globalAlpha = a;
    ctx.fillStyle = 'rgb(' + Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255) + ')';
    if (angle === 0) {
      ctx.fillRect(left, top, w, h);
      return;
    }
    ctx.save();
    ctx.translate(left + pivotX, top + pivotY);
    ctx.rotate(angle * Math.PI / 180);
    ctx.fillRect(-pivotX, -pivotY, w, h);
    ctx.restore();
  },

  burrowfig_canvas_text__deps: ['$BurrowfigWeb'],
  burrowfig_canvas_text: function(textPtr, size, left, top, w, h, align, angle, r, g, b, a) {
    var ctx = BurrowfigWeb.ctx;
    var text = UTF8ToString(textPtr);
    ctx.save();
    ctx.globalAlpha = a;
    ctx.fillStyle = 'rgb(' + Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255) + ')';
    ctx.font = 'bold ' + size + 'px ' + BurrowfigWeb.fontFamily;
    ctx.textBaseline = 'middle';
    ctx.textAlign = align === 0 ? 'left' : align === 2 ? 'right' : 'center';
    ctx.translate(left + w / 2, top + h / 2);
    if (angle !== 0) ctx.rotate(angle * Math.PI / 180);
    var x = align === 0 ? -w / 2 : align === 2 ? w / 2 : 0;
    var lines = text.split('\n');
    var lineHeight = size * 1.17;
    for (var i = 0; i < lines.length; ++i) ctx.fillText(lines[i], x, (i - (lines.length - 1) / 2) * lineHeight);
    ctx.restore();
  },

  // Width in pixels of one line of text at `size` in the font the page draws it in.
  burrowfig_measure_text__deps: ['$BurrowfigWeb'],
  burrowfig_measure_text: function(textPtr, size) {
    var ctx = BurrowfigWeb.ctx;
    ctx.save();
    ctx.font = 'bold ' + size + 'px ' + BurrowfigWeb.fontFamily;
    var width = ctx.measureText(UTF8ToString(textPtr)).width;
    ctx.restore();
    return width;
  },

  // Sound. Volumes already include the master volume.
  burrowfig_audio_start__deps: ['$BurrowfigWeb'],
  burrowfig_audio_start: function(id, pathPtr, volume, pitch, loop, offset, delay) {
    var W = BurrowfigWeb;
    if (!W.audio) return;
    // Before the first gesture the context is silent: a one-shot sound would pile up and play late;
    // a looping one (the music) simply starts with the first touch.
    if (!W.audioUnlocked && !loop) return;
    W.startVoice(id, UTF8ToString(pathPtr), volume, pitch, !!loop, offset, delay);
  },

  burrowfig_audio_stop__deps: ['$BurrowfigWeb'],
  burrowfig_audio_stop: function(id) { BurrowfigWeb.stopVoice(id); },

  burrowfig_audio_set__deps: ['$BurrowfigWeb'],
  burrowfig_audio_set: function(id, volume, pitch, loop) {
    var voice = BurrowfigWeb.voices.get(id);
    if (!voice) return;
    voice.volume = volume;
    voice.pitch = pitch;
    voice.loop = !!loop;
    if (voice.gain) voice.gain.gain.value = volume;
    if (voice.source) {
      voice.source.playbackRate.value = pitch;
      voice.source.loop = !!loop;
    }
  },

  burrowfig_audio_suspend__deps: ['$BurrowfigWeb'],
  burrowfig_audio_suspend: function(suspended) {
    var W = BurrowfigWeb;
    if (!W.audio) return;
    if (suspended) W.audio.suspend();
    else if (W.audioUnlocked) W.audio.resume();
  },
});
