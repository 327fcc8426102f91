// `burrowfig reminders`: shows the daily reminders that have fallen due from the schedule the game
// keeps in its preferences store, then exits. A user timer runs it while the game is not running
// (docs/device.md); the game itself shows them while it runs.
#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/Cli.h"

#if BURROWFIG_HAS_DESKTOP || BURROWFIG_DESKTOP_MODULE

#if BURROWFIG_HAS_DESKTOP
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/host/desktop/DesktopDevice.h"
#include "engine/platform/NotificationService.h"
#include "game/flow/GameRuntime.h"
#endif

namespace {

struct RemindersOptions {
    std::optional<std::string> dataDir;
};

#if BURROWFIG_HAS_DESKTOP
int ShowDueReminders(const RemindersOptions& options) {
    engine::Engine engine;
    game::DataDirectoryResult data = game::OpenDataDirectory(options.dataDir);
    if (!data.error.empty()) {
        std::cerr << "burrowfig reminders: error: " << data.error << "\n";
        return 1;
    }
    engine::StoredNotificationSchedule schedule(engine::ShowDesktopNotification);
    const auto now = std::chrono::floor<std::chrono::seconds>(engine::Clock::NowTimePoint().time_since_epoch()).count();
    schedule.ShowDue(now);
    if (!engine::Prefs::Store().FlushError().empty()) {
        std::cerr << "burrowfig reminders: error: " << engine::Prefs::Store().FlushError() << "\n";
        return 1;
    }
    return 0;
}
#endif  // BURROWFIG_HAS_DESKTOP

void Setup(CLI::App& root, app::Runner& run) {
    auto options = std::make_shared<RemindersOptions>();
    CLI::App* cmd = root.add_subcommand("reminders", "Show the daily reminders that have fallen due, then exit.");
    cmd->add_option("--data-dir", options->dataDir, "where progress, settings and the log live");
#if BURROWFIG_HAS_DESKTOP
    cmd->callback([options, &run] { run = [options] { return ShowDueReminders(*options); }; });
#else
    // libnotify lives with the desktop host, in the desktop module. The options stay alive with
    // the callback: the parser writes into them.
    cmd->callback([options, &run] { run = [] { return app::RunInDesktopModule(); }; });
#endif
}

const app::CommandRegistration kReminders{Setup};

}  // namespace

#endif  // BURROWFIG_HAS_DESKTOP || BURROWFIG_DESKTOP_MODULE
