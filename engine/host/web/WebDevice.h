#pragma once
// The page's device services, through the browser (WebDevice.js): the vibrator where the browser
// has one (navigator.vibrate: Android's browsers; none elsewhere, and then none is installed), the
// reminders' schedule in the preferences store as on the desktop, shown as the browser's
// notifications once the player allowed them, and links opened in a new tab. A page cannot open
// the device's network settings, and no reachability is installed (the device counts as connected).
#include <string>

#include "engine/platform/NotificationService.h"
#include "engine/platform/UrlOpener.h"
#include "engine/platform/Vibrator.h"

namespace engine {

/// Installs the vibrator (where the browser has one), the reminders and the link opener. Call once
/// the preferences store is installed.
void InstallWebDeviceServices();

class WebVibrator : public Vibrator {
public:
    /// Whether the browser has navigator.vibrate.
    static bool Available();
    bool Vibrate(int64_t milliseconds, std::string& error) override;
};

/// The desktop's stored schedule, shown as the browser's notifications. The browser asks the
/// player only from a tap or a key press: a request waits for the next one.
class WebNotifications : public StoredNotificationSchedule {
public:
    WebNotifications();
    bool HasPermission(const std::string& permission) override;
    void RequestPermission(const std::string& permission) override;
};

class WebUrlOpener : public UrlOpener {
public:
    /// In a new tab; false when the browser blocked it.
    bool OpenUrl(const std::string& url, std::string& error) override;
    bool OpenNetworkSettings(std::string& error) override;
};

}  // namespace engine
