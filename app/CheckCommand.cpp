// `burrowfig check FILE|DIR...` and `burrowfig check-levels`: every level must parse, have sound
// exits, win with its `solution` in the rule model and through the real game on the headless host,
// be solvable for the solver and pass the level-quality checks. check-levels is check over the campaign, where every level must
// carry a solution and (after the first five) take at least eight moves. Prints a table and exits
// non-zero on any failure.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/Cli.h"
#include "engine/core/Log.h"
#include "engine/core/TextEscape.h"
#include "game/assets/LevelResources.h"
#include "game/flow/GamePlayController.h"
#include "game/flow/GameRuntime.h"
#include "game/flow/HeadlessPlay.h"
#include "tools/levelquality/LevelQuality.h"
#include "tools/solver/ExitPassageCheck.h"
#include "tools/solver/LevelMechanics.h"
#include "tools/solver/RuleModel.h"
#include "tools/solver/Simulation.h"
#include "tools/solver/Solver.h"

namespace {

constexpr int kCampaignLevels = game::GamePlayController::TOTAL_LEVEL;
constexpr int kTutorialLevels = 5;
constexpr size_t kMinimumMoves = 8;

/// One level under check and what the checks found.
struct CheckedLevel {
    std::filesystem::path file;
    std::optional<int> campaignNumber;  ///< set for the campaign's own levels
    std::string name;                   ///< the table's first column
    game::LevelFile level;
    tools::SimulationResult model;  ///< the file's solution in the rule model
    tools::SolveResult shortest;
    std::set<game::LevelPos> reached;  ///< every cell the snake can reach (within the search limit)

    std::string game = "-";
    std::string removableGround = "-";
    std::string deadEnds = "-";
    std::vector<std::string> problems;  ///< fail the level
    std::vector<std::string> warnings;  ///< shown, do not fail
};

// ---- The per-level checks, in the order they run ----

void ExitPassages(CheckedLevel& c) {
    for (const std::string& p : tools::CheckExitPassages(c.level)) c.problems.push_back(p);
}

void SolutionInTheModel(CheckedLevel& c) {
    if (c.level.solution.empty()) {
        if (c.campaignNumber) c.problems.push_back("no solution line");
        return;
    }
    if (c.model.outcome != tools::SimulationOutcome::Won)
        c.problems.push_back(std::string("the rule model ends '") + tools::SimulationOutcomeName(c.model.outcome) +
                             "' with the solution");
}

void SolverFindsAWay(CheckedLevel& c) {
    if (!c.shortest.error.empty()) {
        c.problems.push_back(c.shortest.error);
    } else if (!c.shortest.solved) {
        c.problems.push_back(c.shortest.exhausted ? "the solver finds no solution (all states explored)"
                                                  : "the solver finds no solution within its state limit");
    } else if (c.campaignNumber && *c.campaignNumber > kTutorialLevels && c.shortest.moves.size() < kMinimumMoves) {
        c.problems.push_back("solvable in " + std::to_string(c.shortest.moves.size()) + " moves (" + c.shortest.moves + ")");
    }
}

void SolutionInTheGame(CheckedLevel& c) {
    if (c.level.solution.empty()) return;
    // A fresh engine for each level, with a store of its own: checking never touches the player's
    // progress.
    game::PlaySession session;
    game::RegisterGameResources();
    const std::string path = c.campaignNumber ? game::LevelResources::kLevelPrefix + std::to_string(*c.campaignNumber)
                                              : game::LevelResources::RegisterLevel(c.level, c.file.string());
    if (!session.Start(path)) {
        c.problems.push_back("no level template at " + path);
        return;
    }
    const game::PlayReport report = session.Play(c.level.solution);
    c.game = game::PlayOutcomeName(report.outcome);
    if (report.outcome != game::PlayOutcome::Won) c.problems.push_back("the game ends '" + c.game + "' with the solution");
}

/// Rows may be shorter than the grid: the cells past their end are empty space. Worth a word when
/// the snake can get there, since it is easy to mean a wall.
void ReachPastShortRows(CheckedLevel& c) {
    std::vector<std::string> cells;
    for (game::LevelPos p : c.reached) {
        if (p.y < 0 || p.y >= c.level.Height() || p.x < 0 || p.x >= c.level.Width()) continue;
        const auto& row = c.level.rows[static_cast<std::size_t>(p.y)];
        if (p.x >= static_cast<int>(row.size())) cells.push_back("(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")");
    }
    if (cells.empty()) return;
    std::string list;
    for (std::size_t i = 0; i < cells.size() && i < 6; ++i) list += (i ? " " : "") + cells[i];
    if (cells.size() > 6) list += " ...";
    c.warnings.push_back("the snake can reach " + std::to_string(cells.size()) +
                         " cell(s) past the end of a short row: " + list);
}

/// What makes a level good: the frame, the exit's entries, every apple, stone and hazard needed; the
/// figures for the level docs.
void LevelQualityChecks(CheckedLevel& c) {
    const tools::LevelQuality quality = tools::AssessLevel(c.level);
    c.problems.insert(c.problems.end(), quality.problems.begin(), quality.problems.end());
    c.removableGround = std::to_string(quality.removableGround.size());
    if (quality.space.complete) c.deadEnds = std::to_string(quality.space.deadEnds);
}

using LevelCheck = void (*)(CheckedLevel&);
/// Every check a level goes through; a new check joins here.
const LevelCheck kLevelChecks[] = {ExitPassages,      SolutionInTheModel, SolverFindsAWay,
                                   LevelQualityChecks, SolutionInTheGame,  ReachPastShortRows};

CheckedLevel Check(const std::filesystem::path& file, std::optional<int> campaignNumber) {
    CheckedLevel c;
    c.file = file;
    c.campaignNumber = campaignNumber;
    c.name = campaignNumber ? std::to_string(*campaignNumber) : file.string();
    game::LevelParseOptions options;
    options.requireSolution = campaignNumber.has_value();
    game::LevelParseResult parsed = game::LoadLevelFile(file, options);
    if (!parsed) {
        c.problems.push_back(parsed.error);
        return c;
    }
    c.level = std::move(*parsed.level);
    // A level the rule model cannot hold fails here, as a broken file does: every check below plays it.
    if (std::string limit = tools::RuleModel::LimitError(c.level); !limit.empty()) {
        c.problems.push_back(limit);
        return c;
    }
    c.model = tools::Simulate(c.level, c.level.solution);
    tools::SolveExtras extras;
    extras.exploreAll = true;
    const tools::RuleModel model(c.level);
    extras.visit = [&](const tools::ModelState& s) {
        for (int cell : s.snake) c.reached.insert(model.Pos(cell));
    };
    c.shortest = tools::Solve(c.level, {}, extras);
    for (LevelCheck check : kLevelChecks) check(c);
    return c;
}

/// Prints the table; returns the exit status.
int Report(const std::vector<std::pair<std::filesystem::path, std::optional<int>>>& levels) {
    engine::Log::SetEcho(false);
    const auto started = std::chrono::steady_clock::now();
    std::printf("| Level | Title | Moves | Solver's shortest | Shortest solutions | States explored | Mechanics | "
                "Removable ground | Dead ends | Game | Result |\n");
    std::printf("|---|---|---:|---:|---:|---:|---|---:|---:|---|---|\n");
    int failures = 0;
    for (const auto& [file, number] : levels) {
        const CheckedLevel c = Check(file, number);
        std::string result = c.problems.empty() ? "ok" : "FAIL: ";
        for (size_t i = 0; i < c.problems.size(); ++i) result += (i ? "; " : "") + c.problems[i];
        for (const std::string& w : c.warnings) result += "; warning: " + w;
        failures += c.problems.empty() ? 0 : 1;
        const bool solved = c.shortest.solved;
        const std::string count = solved ? (c.shortest.countCapped ? ">=" : "") + std::to_string(c.shortest.shortestCount) : "-";
        const std::string shortest = solved ? std::to_string(c.shortest.moves.size()) : "-";
        const std::string states = c.shortest.states ? std::to_string(c.shortest.states) : "-";
        std::printf("| %s | %s | %zu | %s | %s | %s | %s | %s | %s | %s | %s |\n", engine::EscapeText(c.name).c_str(),
                    engine::EscapeText(c.level.title).c_str(), c.level.solution.size(), shortest.c_str(), count.c_str(),
                    states.c_str(), tools::JoinMechanics(tools::LevelMechanics(c.level, c.model)).c_str(),
                    c.removableGround.c_str(), c.deadEnds.c_str(), c.game.c_str(), result.c_str());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const int total = static_cast<int>(levels.size());
    std::printf("\n%d of %d levels pass; checked in %.1f s\n", total - failures, total, seconds);
    return failures == 0 ? 0 : 1;
}

int RunCheck(const std::vector<std::filesystem::path>& paths) {
    std::vector<std::pair<std::filesystem::path, std::optional<int>>> levels;
    for (const auto& path : paths) {
        std::error_code ec;
        if (std::filesystem::is_directory(path, ec)) {
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::directory_iterator(path, ec))
                if (entry.is_regular_file() && entry.path().extension() == ".txt") files.push_back(entry.path());
            std::sort(files.begin(), files.end());
            if (files.empty()) return app::UsageError("check", "no level files (*.txt) in " + path.string());
            for (auto& f : files) levels.emplace_back(f, std::nullopt);
        } else if (std::filesystem::exists(path, ec)) {
            levels.emplace_back(path, std::nullopt);
        } else {
            return app::UsageError("check", "no such file or folder: " + path.string());
        }
    }
    return Report(levels);
}

int RunCheckLevels() {
    std::vector<std::pair<std::filesystem::path, std::optional<int>>> levels;
    for (int level = 1; level <= kCampaignLevels; ++level) levels.emplace_back(game::CampaignLevelFile(level), level);
    return Report(levels);
}

void Setup(CLI::App& root, app::Runner& run) {
    auto paths = std::make_shared<std::vector<std::filesystem::path>>();
    CLI::App* check = root.add_subcommand("check", "Check level files: parse, exits, solution in the model and the game, solver.");
    check->add_option("paths", *paths, "level files, or folders of them")->required();
    check->callback([paths, &run] { run = [paths] { return RunCheck(*paths); }; });

    CLI::App* campaign = root.add_subcommand("check-levels", "Check every campaign level (as check, and stricter).");
    campaign->callback([&run] { run = [] { return RunCheckLevels(); }; });
}

const app::CommandRegistration kCheck{Setup};

}  // namespace
