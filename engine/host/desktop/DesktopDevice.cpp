/*
 * Connects the engine's device services to a Linux desktop: libnotify for notifications, SDL for
 * links, and a spawned settings program for network settings. InstallDesktopDeviceServices
 * registers the implementations, and the notification schedule receives ShowDesktopNotification as
 * its way to show a reminder. RemoveDesktopDeviceServices unregisters them and closes the
 * libnotify connection if one was made.
 */
#include "engine/host/desktop/DesktopDevice.h"

#include <SDL.h>
#include <libnotify/notify.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/NotificationService.h"
#include "engine/platform/Reachability.h"

// POSIX leaves this declaration to the program. It is passed to the spawned settings program,
// which needs the session's variables to reach the display.
extern char** environ;

namespace engine {
namespace {}  // namespace

// The connection to the notification service is made on first use, so a desktop without one costs
// nothing until a reminder falls due.
bool ShowDesktopNotification(const LocalNotification& n, std::string& error) {
    if (!notify_is_initted() && !notify_init("Burrowfig")) {
        error = "no desktop notification service (org.freedesktop.Notifications over D-Bus)";
        return false;
    }
    NotifyNotification* shown = notify_notification_new(n.title.c_str(), n.body.c_str(), nullptr);
    GError* failure = nullptr;
    const bool ok = notify_notification_show(shown, &failure);
    // The message is copied into error before g_error_free releases it; failure may still be null
    // when the call fails.
    if (!ok) error = failure ? failure->message : "the notification service refused it";
    if (failure) g_error_free(failure);
    // Drops the reference this function owns, on success and failure alike.
    g_object_unref(G_OBJECT(shown));
    return ok;
}

namespace {

/// The program's full path on PATH, or empty.
std::string FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return {};
    std::istringstream dirs(path);
    for (std::string dir; std::getline(dirs, dir, ':');) {
        // An empty PATH entry traditionally means the current directory; it is skipped, so
        // programs are not picked up from there.
        if (dir.empty()) continue;
        const std::filesystem::path candidate = std::filesystem::path(dir) / program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return {};
}

}  // namespace

void InstallDesktopDeviceServices(std::optional<bool> forcedOnline) {
    Reachability::Install(std::make_unique<SystemReachability>());
    Reachability::Force(forcedOnline);
    UrlOpener::Install(std::make_unique<DesktopUrlOpener>());
    NotificationService::Install(std::make_unique<StoredNotificationSchedule>(ShowDesktopNotification));
}

// The schedule goes before notify_uninit, because its callback would otherwise open the connection
// again. Uninit runs only if a notification had opened it.
void RemoveDesktopDeviceServices() {
    NotificationService::Install(nullptr);
    UrlOpener::Install(nullptr);
    Reachability::Force(std::nullopt);
    Reachability::Install(nullptr);
    if (notify_is_initted()) notify_uninit();
}

// Built once and kept for the life of the process; OpenNetworkSettings tries the entries in order
// and points argv into their strings.
const std::vector<DesktopUrlOpener::SettingsProgram>& DesktopUrlOpener::NetworkSettingsPrograms() {
    static const std::vector<SettingsProgram> programs = {
        {"gnome-control-center", {"wifi"}},
        {"systemsettings", {"kcm_networkmanagement"}},
        {"nm-connection-editor", {}},
    };
    return programs;
}

bool DesktopUrlOpener::OpenUrl(const std::string& url, std::string& error) {
    // SDL returns 0 once the request is handed over, which does not prove that a page opened.
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    error = SDL_GetError();
    return false;
}

// Starts the first listed program that is installed. Missing ones are skipped, but a program that
// is found and fails to start ends the search with an error.
bool DesktopUrlOpener::OpenNetworkSettings(std::string& error) {
    for (const SettingsProgram& settings : NetworkSettingsPrograms()) {
        const std::string program = FindOnPath(settings.program);
        if (program.empty()) continue;
        std::vector<char*> argv;
        // posix_spawn takes non-const pointers but does not modify the strings. argv[0] is the
        // bare name, while the full path found above selects the executable.
        argv.push_back(const_cast<char*>(settings.program.c_str()));
        for (const std::string& a : settings.arguments) argv.push_back(const_cast<char*>(a.c_str()));
        // The argument list must end with a null pointer.
        argv.push_back(nullptr);
        pid_t child = 0;
        // posix_spawn returns the error number itself instead of setting errno.
        if (const int failed = posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ);
            failed != 0) {
            error = program + ": cannot start it (error " + std::to_string(failed) + ")";
            return false;
        }
        // The settings window lives on its own; those that have ended are reaped here, unwaited.
        static std::vector<pid_t> started;
        // With WNOHANG, waitpid returns 0 while a child is still running, so only those stay
        // listed; an ended child gives its pid, and one that can't be waited for gives -1. A
        // window closed after the last call stays a zombie until the next.
        std::erase_if(started, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
        started.push_back(child);
        Log::Info("network settings: started " + program);
        return true;
    }
    error = "no network settings program found (gnome-control-center, systemsettings, nm-connection-editor)";
    return false;
}

}  // namespace engine
