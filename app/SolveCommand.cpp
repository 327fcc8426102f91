// `burrowfig solve`: a shortest solution of a level by the rule model's breadth-first search.
#include "app/Command.h"
#include "game/assets/LevelFile.h"
#include "tools/solver/Solver.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace {

bool ParseCount(const std::string& text, std::int64_t& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && value > 0;
}

std::filesystem::path AssetsDir() {
    if (const char* env = std::getenv("BURROWFIG_ASSETS_DIR"); env && *env) return env;
    return BURROWFIG_ASSETS_DIR;
}

int RunSolve(const app::CommandArgs& args) {
    const char* usage = "usage: burrowfig solve (--level N | --level-file PATH) [--max-states N]";
    std::filesystem::path file;
    tools::SolveOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool hasValue = i + 1 < args.size();
        if (a == "--level" && hasValue && file.empty()) {
            std::int64_t n = 0;
            if (!ParseCount(args[i + 1], n)) {
                std::cerr << "burrowfig solve: bad level number '" << args[i + 1] << "'\n" << usage << "\n";
                return 2;
            }
            file = AssetsDir() / "levels" / ("Level_" + std::to_string(n) + ".txt");
            ++i;
        } else if (a == "--level-file" && hasValue && file.empty()) {
            file = args[++i];
        } else if (a == "--max-states" && hasValue) {
            if (!ParseCount(args[i + 1], options.maxStates)) {
                std::cerr << "burrowfig solve: bad state limit '" << args[i + 1] << "'\n" << usage << "\n";
                return 2;
            }
            ++i;
        } else {
            std::cerr << "burrowfig solve: unexpected argument '" << a << "'\n" << usage << "\n";
            return 2;
        }
    }
    if (file.empty()) {
        std::cerr << usage << "\n";
        return 2;
    }
    game::LevelParseResult parsed = game::LoadLevelFile(file);
    if (!parsed) {
        std::cerr << parsed.error << "\n";
        return 2;
    }
    tools::SolveResult result = tools::Solve(*parsed.level, options);
    if (!result.error.empty()) {
        std::cerr << file.string() << ": error: " << result.error << "\n";
        return 2;
    }
    if (result.solved) {
        std::cout << result.moves << "\n";
        std::cerr << result.moves.size() << " moves, " << result.states << " states explored\n";
        return 0;
    }
    if (result.exhausted)
        std::cout << "no solution: all " << result.states << " reachable states explored\n";
    else
        std::cout << "no solution within the limit of " << options.maxStates << " states\n";
    return 1;
}

app::CommandRegistration reg{{"solve", "solve (--level N | --level-file PATH) [--max-states N]", RunSolve}};

}  // namespace
