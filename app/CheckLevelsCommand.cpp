// `burrowfig check-levels`: every campaign level must parse, win when its `solution` is played
// through the real game on the headless host, be solvable for the solver, (after the first five)
// take at least eight moves, and pass the level-quality checks. Prints a table and exits non-zero
// on any failure.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/Command.h"
#include "engine/core/Log.h"
#include "engine/core/TextEscape.h"
#include "game/assets/LevelFile.h"
#include "game/assets/LevelResources.h"
#include "game/flow/GamePlayController.h"
#include "game/flow/GameRuntime.h"
#include "game/flow/HeadlessPlay.h"
#include "tools/levelquality/LevelQuality.h"
#include "tools/solver/LevelMechanics.h"
#include "tools/solver/Simulation.h"
#include "tools/solver/Solver.h"

namespace {

// Checks each campaign level in turn and prints one table row for it. Check loads the level file,
// tries its solution in the rule model, asks the solver for a shortest way, assesses quality and
// finally plays the solution through the real game. Findings collect in the row's problems instead
// of stopping the run, so one pass reports them all. RunCheckLevels counts a level as failed when
// that list is not empty and turns the count into the exit status.
constexpr int kCampaignLevels = game::GamePlayController::TOTAL_LEVEL;
constexpr int kTutorialLevels = 5;
constexpr size_t kMinimumMoves = 8;

// One table line. Columns that start as "-" keep it when their check was not reached or gave no
// figure; an empty problems list means the level passed.
struct Row {
    int level = 0;
    std::string title;
    size_t moves = 0;
    std::string shortest = "-";
    std::string states = "-";
    std::string mechanics;
    std::string engine = "-";
    std::string removableGround = "-";
    std::string deadEnds = "-";
    std::vector<std::string> problems;
};

// Later checks still run after an earlier one fails. Only a file that does not parse or a game
// session that does not start returns early, because nothing could follow.
Row Check(int level) {
    Row row;
    row.level = level;
    const auto file = game::LevelsDirectory() / ("Level_" + std::to_string(level) + ".txt");
    game::LevelParseOptions campaign;
    // A missing solution is reported as a parse error, so the steps below can count on having one
    // to play.
    campaign.requireSolution = true;
    game::LevelParseResult parsed = game::LoadLevelFile(file, campaign);
    if (!parsed) {
        row.problems.push_back(parsed.error);
        return row;
    }
    // Refers into parsed, which has to stay alive until the function returns.
    const game::LevelFile& data = *parsed.level;
    row.title = engine::EscapeText(data.title);
    row.moves = data.solution.size();

    const tools::SimulationResult model = tools::Simulate(data, data.solution);
    row.mechanics = tools::JoinMechanics(tools::LevelMechanics(data, model));
    if (model.outcome != tools::SimulationOutcome::Won) row.problems.push_back("the rule model does not win with the solution");

    const tools::SolveResult solved = tools::Solve(data);
    // Filled in whether or not a solution was found, so the table shows how far the search went.
    row.states = std::to_string(solved.states);
    if (solved.solved) {
        row.shortest = std::to_string(solved.moves.size());
        // Tutorial levels may be short: a 7-move solution fails level 6 but not level 5, and 8
        // moves pass for both.
        if (level > kTutorialLevels && solved.moves.size() < kMinimumMoves)
            row.problems.push_back("solvable in " + row.shortest + " moves (" + solved.moves + ")");
    } else {
        // The solver's own error, if it gave one, takes the place of the general message.
        row.problems.push_back(solved.error.empty() ? "the solver finds no solution" : solved.error);
    }

    const tools::LevelQuality quality = tools::AssessLevel(data);
    row.problems.insert(row.problems.end(), quality.problems.begin(), quality.problems.end());
    row.removableGround = std::to_string(quality.removableGround.size());
    // The count of dead ends is shown only when the exploration was complete; otherwise the column
    // keeps its dash.
    if (quality.space.complete) row.deadEnds = std::to_string(quality.space.deadEnds);

    // A fresh engine for each level, with a store of its own: checking must not touch the
    // player's progress.
    game::PlaySession session;
    game::RegisterGameResources();
    const std::string path = game::LevelResources::kLevelPrefix + std::to_string(level);
    if (!session.Start(path)) {
        row.problems.push_back("no level template at " + path);
        return row;
    }
    const game::PlayReport report = session.Play(data.solution);
    row.engine = report.outcome;
    if (report.outcome != "won") row.problems.push_back("the game ends '" + report.outcome + "' with the solution");
    return row;
}

// Returns 2 for a stray argument, 1 if a level failed and 0 if all passed.
int RunCheckLevels(const app::CommandArgs& args) {
    if (!args.empty()) {
        std::cerr << "burrowfig check-levels: unexpected argument '" << args[0] << "'\nusage: burrowfig check-levels\n";
        return 2;
    }
    // Switched off before the first row, so log output is not echoed into the table.
    engine::Log::SetEcho(false);
    const auto started = std::chrono::steady_clock::now();
    std::printf("| Level | Title | Moves | Solver's shortest | States explored | Mechanics | Removable ground | "
                "Dead ends | Game | Result |\n");
    std::printf("|---:|---|---:|---:|---:|---|---:|---:|---|---|\n");
    int failures = 0;
    for (int level = 1; level <= kCampaignLevels; ++level) {
        const Row row = Check(level);
        std::string result = row.problems.empty() ? "ok" : "FAIL: ";
        // The separator goes before each problem but the first, so two problems read "FAIL: a; b".
        for (size_t i = 0; i < row.problems.size(); ++i) result += (i ? "; " : "") + row.problems[i];
        // Counts levels, not problems: a level with three problems adds one.
        failures += row.problems.empty() ? 0 : 1;
        std::printf("| %d | %s | %zu | %s | %s | %s | %s | %s | %s | %s |\n", row.level, row.title.c_str(), row.moves,
                    row.shortest.c_str(), row.states.c_str(), row.mechanics.c_str(), row.removableGround.c_str(),
                    row.deadEnds.c_str(), row.engine.c_str(), result.c_str());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("\n%d of %d levels pass; checked in %.1f s\n", kCampaignLevels - failures, kCampaignLevels, seconds);
    return failures == 0 ? 0 : 1;
}

const app::CommandRegistration kCheckLevels{{"check-levels", "check-levels", RunCheckLevels}};

}  // namespace
