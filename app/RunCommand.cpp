// The default command: the game in a window. With --screenshot it plays at the fixed frame time,
// optionally a string of moves, and writes the last frame as a PNG (SDL's offscreen driver needs
// no display for that).
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "app/Command.h"
#include "game/assets/LevelFile.h"
#include "game/flow/GameRuntime.h"

#if BURROWFIG_HAS_DESKTOP
#include "app/DesktopGame.h"
#endif

namespace {

constexpr const char* kUsage =
    "usage: burrowfig [--level N | --level-file PATH] [--data-dir DIR] [--screenshot FILE --after SECONDS "
    "[--moves MOVES]]";

struct RunOptions {
    std::optional<int> level;
    std::optional<std::filesystem::path> levelFile;
    std::optional<std::string> dataDir;
    std::optional<std::string> screenshot;
    std::optional<double> after;
    std::string moves;
};

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(name); v && *v) return true;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && *driver;
}

int Fail(const std::string& message) {
    std::cerr << "burrowfig: " << message << "\n" << kUsage << "\n";
    return 2;
}

/// Fills `options`; returns an error message, empty when the arguments are good.
std::string ParseArgs(const app::CommandArgs& args, RunOptions& options) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--level" && hasValue) {
            const std::string& text = args[++i];
            int n = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
            if (ec != std::errc() || end != text.data() + text.size() || n < 1) return "bad level number '" + text + "'";
            options.level = n;
        } else if (a == "--level-file" && hasValue) {
            options.levelFile = args[++i];
        } else if (a == "--data-dir" && hasValue) {
            options.dataDir = args[++i];
        } else if (a == "--screenshot" && hasValue) {
            options.screenshot = args[++i];
        } else if (a == "--after" && hasValue) {
            const std::string& text = args[++i];
            char* end = nullptr;
            const double seconds = std::strtod(text.c_str(), &end);
            if (text.empty() || *end != '\0' || !(seconds >= 0) || seconds > 3600) return "bad number of seconds '" + text + "'";
            options.after = seconds;
        } else if (a == "--moves" && hasValue) {
            options.moves = args[++i];
        } else {
            return "unexpected argument '" + a + "'";
        }
    }
    if (options.level && options.levelFile) return "give at most one of --level and --level-file";
    if (options.screenshot.has_value() != options.after.has_value()) return "--screenshot and --after go together";
    if (!options.moves.empty() && !options.screenshot) return "--moves needs --screenshot";
    for (size_t i = 0; i < options.moves.size(); ++i)
        if (!game::IsMoveLetter(options.moves[i]))
            return "bad move letter '" + std::string(1, options.moves[i]) + "' at position " + std::to_string(i + 1) +
                   " of --moves (use U, D, L, R)";
    return {};
}

int Run(const app::CommandArgs& args) {
    RunOptions options;
    if (std::string error = ParseArgs(args, options); !error.empty()) return Fail(error);
    if (!HasDisplay()) {
        std::cerr << "burrowfig: no display to open the game window on (set DISPLAY, or SDL_VIDEODRIVER=offscreen "
                     "with --screenshot, or run a headless command such as 'burrowfig play --headless --level 1')\n";
        return 1;
    }
    // A level that cannot be read is named before any window opens.
    if (options.levelFile) {
        if (game::LevelParseResult parsed = game::LoadLevelFile(*options.levelFile); !parsed) {
            std::cerr << parsed.error << "\n";
            return 1;
        }
    } else if (options.level) {
        const auto file = game::LevelsDirectory() / ("Level_" + std::to_string(*options.level) + ".txt");
        game::LevelParseOptions campaign;
        campaign.requireSolution = true;
        if (game::LevelParseResult parsed = game::LoadLevelFile(file, campaign); !parsed) {
            std::cerr << parsed.error << "\n";
            return 1;
        }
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
    game::RegisterGameResources();
    if (std::string error = desktopGame.Start({options.level, options.levelFile}); !error.empty()) {
        std::cerr << "burrowfig: " << error << "\n";
        return 1;
    }
    if (options.screenshot) return desktopGame.RunScripted(options.moves, *options.after, *options.screenshot);
    return desktopGame.Run();
#else
    std::cerr << "burrowfig: this build has no desktop window (configured with BURROWFIG_DESKTOP=OFF)\n";
    return 1;
#endif
}

const app::CommandRegistration kRun{
    {"", "[--level N | --level-file PATH] [--data-dir DIR] [--screenshot FILE --after SECONDS [--moves MOVES]]"
         "   open the game window (--after counts from the last move)",
     Run}};

}  // namespace
