/*
 * Connects the engine's vibrator, reminder and link services to the browser's functions.
 * InstallWebDeviceServices hands the engine one object for each service, and failures come back as
 * false with a reason in `error`. While the page is hidden, the exported function at the end shows
 * due reminders through the installed service.
 */
#include "engine/host/web/WebDevice.h"

#include <emscripten/emscripten.h>

#include <chrono>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/host/web/WebBrowser.h"

namespace engine {

void InstallWebDeviceServices() {
    burrowfig_device_init();
    // Where the browser cannot vibrate, no vibrator is installed at all.
    if (WebVibrator::Available()) Vibrator::Install(std::make_unique<WebVibrator>());
    NotificationService::Install(std::make_unique<WebNotifications>());
    UrlOpener::Install(std::make_unique<WebUrlOpener>());
}

bool WebVibrator::Available() { return burrowfig_vibrate_available() != 0; }

bool WebVibrator::Vibrate(int64_t milliseconds, std::string& error) {
    if (burrowfig_vibrate(static_cast<double>(milliseconds))) return true;
    error = "the browser refused (it vibrates only after the player has touched the page)";
    return false;
}

WebNotifications::WebNotifications()
    : StoredNotificationSchedule([](const LocalNotification& n, std::string& error) {
          // The stored schedule calls this to show a reminder; false tells it that the browser did
          // not.
          if (burrowfig_notification_show(n.title.c_str(), n.body.c_str())) return true;
          error = "the player has not allowed the page's notifications";
          return false;
      }) {}

// The permission's name is ignored: the browser has one permission for all notifications.
bool WebNotifications::HasPermission(const std::string&) { return burrowfig_notification_permission() != 0; }

void WebNotifications::RequestPermission(const std::string&) { burrowfig_notification_ask(); }

bool WebUrlOpener::OpenUrl(const std::string& url, std::string& error) {
    if (burrowfig_open_url(url.c_str())) return true;
    error = "the browser blocked the new tab";
    return false;
}

bool WebUrlOpener::OpenNetworkSettings(std::string& error) {
    error = "a web page cannot open the device's network settings";
    return false;
}

}  // namespace engine

extern "C" {
// While the page is out of sight its frames stop; WebDevice.js calls this about once a minute
// then, so a reminder still shows at its time for as long as the browser keeps the page running.
EMSCRIPTEN_KEEPALIVE void burrowfig_web_show_due_reminders() {
    engine::NotificationService* service = engine::NotificationService::Device();
    // The page may call this before any service is installed.
    if (!service) return;
    const auto now = engine::Clock::NowTimePoint();
    // Rounded down to whole seconds, so 99.9 counts as 99 and the time passed on is never ahead of
    // the clock.
    service->ShowDue(std::chrono::floor<std::chrono::seconds>(now.time_since_epoch()).count());
    // The schedule lives in the preferences store, so storage is synced after ShowDue has had its
    // chance to change it.
    burrowfig_web_sync_storage();
}
}
