// `burrowfig solve`: a shortest solution of a level by the rule model's breadth-first search.
#include "app/Command.h"
#include "engine/core/TextEscape.h"
#include "game/assets/LevelFile.h"
#include "game/flow/GameRuntime.h"
#include "tools/solver/LevelMechanics.h"
#include "tools/solver/Simulation.h"
#include "tools/solver/Solver.h"

#include <nlohmann/json.hpp>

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

int RunSolve(const app::CommandArgs& args) {
    const char* usage = "usage: burrowfig solve (--level N | --level-file PATH) [--max-states N] [--json]";
    std::filesystem::path file;
    tools::SolveOptions options;
    bool json = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool hasValue = i + 1 < args.size();
        if (a == "--level" && hasValue && file.empty()) {
            std::int64_t n = 0;
            if (!ParseCount(args[i + 1], n)) {
                std::cerr << "burrowfig solve: bad level number '" << args[i + 1] << "'\n" << usage << "\n";
                return 2;
            }
            file = game::LevelsDirectory() / ("Level_" + std::to_string(n) + ".txt");
            ++i;
        } else if (a == "--json") {
            json = true;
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
        std::cerr << engine::EscapeText(file.string()) << ": error: " << result.error << "\n";
        return 2;
    }
    if (json) {
        // One object for level tables: the file's own solution played in the model, the search's result.
        const game::LevelFile& level = *parsed.level;
        nlohmann::json out;
        out["level"] = file.string();
        out["title"] = level.title;
        out["solution"] = level.solution;
        tools::SimulationResult run = tools::Simulate(level, level.solution.empty() ? result.moves : level.solution);
        out["solution_outcome"] = tools::SimulationOutcomeName(run.outcome);
        out["solved"] = result.solved;
        out["exhausted"] = result.exhausted;
        out["shortest"] = result.moves;
        out["states"] = result.states;
        out["mechanics"] = tools::LevelMechanics(level, run);
        // A title or file name that is not UTF-8 is written with U+FFFD in its place.
        std::cout << out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        return result.solved ? 0 : 1;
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

app::CommandRegistration reg{{"solve", "solve (--level N | --level-file PATH) [--max-states N] [--json]", RunSolve}};

}  // namespace
