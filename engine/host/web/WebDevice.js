// The page's device services (an Emscripten JS library) for WebDevice.cpp: navigator.vibrate, the
// browser's notifications and new tabs.
//
// Notifications: the permission is asked when the game asks, but the browser shows its question
// only from a player's gesture, so the question waits for the next tap or key. A reminder is shown
// through the page's service worker where one is registered (the only way on Android), else as a
// plain `new Notification`. While the page is out of sight its frames stop; due reminders are then
// looked for once a minute (browsers slow a hidden page's timers to about that).

mergeInto(LibraryManager.library, {
  $BurrowfigDevice: {
    askPending: false,
    hiddenTimer: 0,

    notifications: function() { return typeof Notification !== 'undefined'; },

    askNow: function() {
      var D = BurrowfigDevice;
      if (!D.askPending) return;
      D.askPending = false;
      if (!D.notifications() || Notification.permission !== 'default') return;
      try {
        var answer = Notification.requestPermission(function() {});  // older Safari answers by callback only
        if (answer && answer.then) answer.then(function(p) { out('notifications: the player answered ' + p); });
      } catch (e) {
        err('notifications: the browser would not ask: ' + e);
      }
    },

    showPlain: function(title, options) {
      try {
        new Notification(title, options);
      } catch (e) {
        err('notifications: cannot show "' + title + '" without a service worker: ' + e);
      }
    },
  },

  burrowfig_device_init__deps: ['$BurrowfigDevice'],
  burrowfig_device_init: function() {
    var D = BurrowfigDevice;
    ['pointerup', 'keyup', 'touchend'].forEach(function(type) { window.addEventListener(type, D.askNow, true); });
    document.addEventListener('visibilitychange', function() {
      if (document.hidden && !D.hiddenTimer) {
        D.hiddenTimer = setInterval(function() { _burrowfig_web_show_due_reminders(); }, 60000);
      } else if (!document.hidden && D.hiddenTimer) {
        clearInterval(D.hiddenTimer);
        D.hiddenTimer = 0;
      }
    });
  },

  burrowfig_vibrate_available: function() {
    return typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function' ? 1 : 0;
  },

  burrowfig_vibrate: function(milliseconds) { return navigator.vibrate(Math.max(0, Math.round(milliseconds))) ? 1 : 0; },

  burrowfig_notification_permission__deps: ['$BurrowfigDevice'],
  burrowfig_notification_permission: function() {
    return BurrowfigDevice.notifications() && Notification.permission === 'granted' ? 1 : 0;
  },

  burrowfig_notification_ask__deps: ['$BurrowfigDevice'],
  burrowfig_notification_ask: function() {
    if (BurrowfigDevice.notifications() && Notification.permission === 'default') BurrowfigDevice.askPending = true;
  },

  burrowfig_notification_show__deps: ['$BurrowfigDevice'],
  burrowfig_notification_show: function(titlePtr, bodyPtr) {
    var D = BurrowfigDevice;
    if (!D.notifications() || Notification.permission !== 'granted') return 0;
    var title = UTF8ToString(titlePtr);
    var options = {body: UTF8ToString(bodyPtr), icon: 'icon.png', tag: 'burrowfig-reminder'};
    var worker = navigator.serviceWorker;
    if (!worker || !worker.getRegistration) {
      D.showPlain(title, options);
      return 1;
    }
    worker.getRegistration().then(function(registration) {
      if (!registration || !registration.showNotification) {
        D.showPlain(title, options);
        return;
      }
      registration.showNotification(title, options).catch(function(e) {
        err('notifications: the service worker did not show "' + title + '": ' + e);
      });
    }, function() { D.showPlain(title, options); });
    return 1;
  },

  burrowfig_open_url: function(urlPtr) {
    var tab = window.open(UTF8ToString(urlPtr), '_blank');
    if (!tab) return 0;
    try { tab.opener = null; } catch (e) {}
    return 1;
  },
});
