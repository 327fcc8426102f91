// The default command: the game in a window. With --screenshot it plays at the fixed frame time,
// optionally a string of moves, and writes the last frame as a PNG (SDL's offscreen driver needs
// no display for that).
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "app/Cli.h"
#include "engine/core/Log.h"
#include "game/assets/LevelFile.h"
#include "game/flow/GameRuntime.h"
#include "game/services/HouseConsent.h"

#if BURROWFIG_HAS_DESKTOP
#include "app/DesktopGame.h"
#include "engine/host/desktop/DesktopDevice.h"
#endif

namespace {

struct RunOptions {
    app::LevelRequest level;
    std::optional<std::string> dataDir;
    std::optional<std::string> screenshot;
    std::optional<double> after;
    std::string moves;
    bool verbose = false;
    std::optional<std::string> region;
    std::string network = "auto";
};

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(name); v && *v) return true;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && *driver;
}

int Run(const RunOptions& options) {
    // The game's own info lines go to the log file; the terminal gets warnings and errors.
    engine::Log::SetEchoLevel(options.verbose ? engine::LogLevel::Info : engine::LogLevel::Warning);
    if (options.screenshot.has_value() != options.after.has_value())
        return app::UsageError("", "--screenshot and --after go together");
    if (!options.moves.empty() && !options.screenshot) return app::UsageError("", "--moves needs --screenshot");
    if (std::string error = app::CheckMoves(options.moves, "--moves"); !error.empty())
        return app::UsageError("", error);
    if (!HasDisplay()) {
        std::cerr << "burrowfig: no display to open the game window on (set DISPLAY, or SDL_VIDEODRIVER=offscreen "
                     "with --screenshot, or run a headless command such as 'burrowfig play --headless --level 1')\n";
        return 1;
    }
    // A level that cannot be read is named before any window opens.
    if (options.level.Given())
        if (game::LevelParseResult parsed = options.level.Load(); !parsed) {
            std::cerr << parsed.error << "\n";
            return app::kUsageStatus;
        }
#if BURROWFIG_HAS_DESKTOP
    engine::DesktopOptions desktop;
    desktop.fitToDisplay = true;
    if (options.screenshot) {
        desktop.fitToDisplay = false;
        // Screenshots are drawn at the layout's own size by the software renderer, the same on
        // every machine.
        desktop.windowWidth = 720;
        desktop.windowHeight = 1600;
        desktop.softwareRenderer = true;
    }
    // The preferences store and the resources belong to the game's engine: it comes first.
    app::DesktopGame desktopGame(desktop);
    if (std::string error = desktopGame.Error(); !error.empty()) {
        std::cerr << "burrowfig: " << error << "\n";
        return 1;
    }
    game::DataDirectoryResult data = game::OpenDataDirectory(options.dataDir);
    if (!data.error.empty()) {
        std::cerr << "burrowfig: " << data.error << "\n";
        return 1;
    }
    // The machine's own network unless told otherwise; screenshots play online, the same everywhere.
    std::optional<bool> forcedOnline;
    if (options.network != "auto") forcedOnline = options.network == "online";
    else if (options.screenshot) forcedOnline = true;
    engine::InstallDesktopDeviceServices(forcedOnline);
    struct RemoveDeviceServices {
        ~RemoveDeviceServices() { engine::RemoveDesktopDeviceServices(); }
    } removeDeviceServices;
    struct CloseServices {
        ~CloseServices() { game::CloseServices(); }
    } closeServices;
    game::RegisterGameResources();
    if (std::string error = desktopGame.Start({options.level.number, options.level.file}); !error.empty()) {
        std::cerr << "burrowfig: " << error << "\n";
        return 1;
    }
    if (options.screenshot) return desktopGame.RunScripted(options.moves, *options.after, *options.screenshot);
    return desktopGame.Run();
#elif BURROWFIG_DESKTOP_MODULE
    return app::RunInDesktopModule();
#else
    std::cerr << "burrowfig: this build has no desktop window (configured with BURROWFIG_DESKTOP=OFF)\n";
    return 1;
#endif
}

/// The window is the root command's own: its options go on the root.
void Setup(CLI::App& root, app::Runner& run) {
    auto options = std::make_shared<RunOptions>();
    options->level.AddOptions(root);
    root.add_option("--data-dir", options->dataDir, "where progress, settings and the log live");
    root.add_option("--screenshot", options->screenshot,
                    "play at the fixed frame time and write the last frame here (PNG)");
    root.add_option("--after", options->after, "seconds after the last move to take the screenshot")
        ->check(CLI::Range(0.0, 3600.0));
    root.add_option("--moves", options->moves, "moves (U, D, L, R) to play before the screenshot");
    root.add_option("--network", options->network,
                    "auto (the machine's own connection), online or offline (default auto; online with --screenshot)")
        ->check(CLI::IsMember({"auto", "online", "offline"}));
    root.add_flag("--verbose", options->verbose, "echo every log line to the terminal, not only warnings and errors");
    root.add_option("--region", options->region,
                    "the device's region for the consent step (EEA asks for consent, US does not)");
    root.callback([options, &run] {
        game::HouseConsent::OverrideRegion(options->region);
        if (!run) run = [options] { return Run(*options); };
    });
}

const app::CommandRegistration kRun{Setup};

}  // namespace
