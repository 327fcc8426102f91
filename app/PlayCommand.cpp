// `burrowfig play --headless`: plays a level's gameplay scene on the headless host, pressing the pad
// buttons for a string of moves, and prints what became of the level as one JSON object.
#include <charconv>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "app/Command.h"
#include "engine/core/Log.h"
#include "game/assets/LevelFile.h"
#include "game/flow/HeadlessPlay.h"

namespace {

constexpr const char* kUsage =
    "usage: burrowfig play --headless (--level N | --level-file PATH) [--moves MOVES] [--data-dir DIR]";
struct PlayOptions {
    bool headless = false;
    std::optional<int> level;
    std::optional<std::filesystem::path> levelFile;
    std::string moves;
    std::optional<std::string> dataDir;
};

int Fail(const std::string& message) {
    std::cerr << "burrowfig play: " << message << "\n" << kUsage << "\n";
    return 2;
}

bool ParseLevelNumber(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && value > 0;
}

/// Fills `options`; returns an error message, empty when the arguments are good.
std::string ParseArgs(const app::CommandArgs& args, PlayOptions& options) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--headless") {
            options.headless = true;
        } else if (a == "--level" && hasValue) {
            int n = 0;
            if (!ParseLevelNumber(args[++i], n)) return "bad level number '" + args[i] + "'";
            options.level = n;
        } else if (a == "--level-file" && hasValue) {
            options.levelFile = args[++i];
        } else if (a == "--moves" && hasValue) {
            options.moves = args[++i];
        } else if (a == "--data-dir" && hasValue) {
            options.dataDir = args[++i];
        } else {
            return "unexpected argument '" + a + "'";
        }
    }
    if (!options.headless) return "only --headless play is available";
    if (options.level.has_value() == options.levelFile.has_value()) return "give exactly one of --level and --level-file";
    for (size_t i = 0; i < options.moves.size(); ++i)
        if (!game::IsMoveLetter(options.moves[i]))
            return "bad move letter '" + std::string(1, options.moves[i]) + "' at position " + std::to_string(i + 1) +
                   " of --moves (use U, D, L, R)";
    return {};
}

int RunPlay(const app::CommandArgs& args) {
    PlayOptions options;
    if (std::string error = ParseArgs(args, options); !error.empty()) return Fail(error);

    // The game's log goes to the data directory's log file; stdout carries only the report.
    engine::Log::SetEcho(false);
    const game::PlayOutcome played =
        game::PlayHeadless({options.level, options.levelFile, options.moves, options.dataDir});
    if (!played.error.empty()) return Fail(played.error);
    std::cout << played.report.ToJson() << std::endl;
    if (!played.report.saved) {
        std::cerr << "burrowfig play: progress not saved: " << played.saveError << "\n";
        return 1;
    }
    return 0;
}

const app::CommandRegistration kPlay{
    {"play", "play --headless (--level N | --level-file PATH) [--moves MOVES] [--data-dir DIR]", RunPlay}};

}  // namespace
