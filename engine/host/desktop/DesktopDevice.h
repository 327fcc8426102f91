#pragma once
// The desktop's device services: the machine's own network state, links and the network settings
// handed to the desktop, and reminders shown through its notification service (freedesktop
// notifications over D-Bus) from the schedule kept in the preferences store.
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/NotificationService.h"
#include "engine/platform/UrlOpener.h"

namespace engine {

/// Installs reachability (forced online or offline when `forcedOnline` says so), the URL opener
/// and the notification schedule. Call once the preferences store is installed.
void InstallDesktopDeviceServices(std::optional<bool> forcedOnline);
/// Removes them again (before the engine goes).
void RemoveDesktopDeviceServices();
/// Shows one notification through the desktop's notification service; false and why when there
/// is none or it refuses.
bool ShowDesktopNotification(const LocalNotification& notification, std::string& error);

/// Links through SDL (the system browser); the network settings through the first settings
/// program found on PATH, started directly with fixed arguments (no shell).
class DesktopUrlOpener : public UrlOpener {
public:
    struct SettingsProgram {
        std::string program;
        std::vector<std::string> arguments;
    };
    /// GNOME, KDE, NetworkManager's editor, in that order.
    static const std::vector<SettingsProgram>& NetworkSettingsPrograms();

    bool OpenUrl(const std::string& url, std::string& error) override;
    bool OpenNetworkSettings(std::string& error) override;
};

}  // namespace engine
