// `burrowfig check FILE|DIR...` and `burrowfig check-levels`: findings of two kinds. Errors say a
// level is broken (it does not parse, an exit is open, it cannot be won, its `solution` does not
// win in the rule model or through the real game on the headless host) and fail it. Advice says it
// could be tighter (a piece or hazard doing no work, cells past a short row) and fails it only
// with --strict. The campaign's checks (a hint, no walk padding the solution, few shortest ways,
// few lone blocks, decisions on the way) run under --strict too, and check-levels adds the ones
// across the campaign (no solution or layout twice, states that rise in each chapter).
// check-levels is check --strict over the campaign, where every level must carry a solution and
// (after the first five) take at least eight moves. Prints a table and exits non-zero on any
// failure.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/Cli.h"
#include "app/LevelCheck.h"
#include "engine/core/Log.h"
#include "engine/core/TextEscape.h"
#include "game/assets/LevelResources.h"
#include "game/flow/GamePlayController.h"
#include "game/flow/GameRuntime.h"
#include "game/flow/HeadlessPlay.h"
#include "tools/levelquality/CampaignChecks.h"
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
    /// The level's place for the checks that depend on it: the campaign's number, or N for a file
    /// named Level_N.txt.
    std::optional<int> number;
    bool campaignChecks = false;  ///< run the campaign's checks on it
    std::string name;  ///< the table's first column
    bool parsed = false;  ///< false: `problems` are the reader's errors, which name the file
    game::LevelFile level;
    tools::SimulationResult model;  ///< the file's solution in the rule model
    tools::SolveResult shortest;
    std::set<game::LevelPos> reached;  ///< every cell the snake can reach (within the search limit)
    std::optional<tools::StateSpace> space;  ///< the design tests' exploration, once they ran

    std::string game = "-";
    std::string removableGround = "-";
    std::string deadEnds = "-";
    std::vector<std::string> problems;  ///< errors: the level is broken, and fails
    std::vector<std::string> advice;  ///< it could be tighter: shown, fails only under --strict
    std::vector<std::string> campaign;  ///< the campaign's checks: as advice
};

// ---- The per-level checks, in the order they run ----

void ExitPassages(CheckedLevel& c) {
    for (const std::string& p : tools::CheckExitPassages(c.level)) c.problems.push_back(p);
}

std::string Cell(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

/// Why the solution did not win, after "...ends 'lost' with the solution": the move that ended it
/// (its number, and its letter's line:col in the file), the cause and the cell; or that every move
/// was played without reaching the exit.
std::string WhyTheSolutionFails(const game::LevelFile& level, int dyingMove, const std::string& cause, int x, int y) {
    const std::string total = std::to_string(level.solution.size());
    if (dyingMove <= 0) return ": all " + total + " moves played, the exit not reached";
    std::string letter = "'" + std::string(1, level.solution[static_cast<std::size_t>(dyingMove - 1)]) + "'";
    if (level.solutionLine > 0)
        letter +=
            " at " + std::to_string(level.solutionLine) + ":" + std::to_string(level.solutionColumn + dyingMove - 1);
    return ": move " + std::to_string(dyingMove) + " of " + total + " (" + letter + ") dies (" + cause + ") at " +
           Cell(x, y);
}

void SolutionInTheModel(CheckedLevel& c) {
    if (c.level.solution.empty()) {
        if (c.campaignNumber) c.problems.push_back("no solution line");
        return;
    }
    if (c.model.outcome == tools::SimulationOutcome::Won) return;
    const bool died = c.model.outcome == tools::SimulationOutcome::Lost;
    c.problems.push_back(
        std::string("the rule model ends '") + tools::SimulationOutcomeName(c.model.outcome) + "' with the solution" +
        WhyTheSolutionFails(c.level, died ? c.model.movesSent : 0, tools::DeathCauseName(c.model.death),
                            c.model.deathCell.x, c.model.deathCell.y));
}

void SolverFindsAWay(CheckedLevel& c) {
    if (!c.shortest.error.empty()) {
        c.problems.push_back(c.shortest.error);
    } else if (!c.shortest.solved) {
        c.problems.push_back(c.shortest.exhausted ? "the solver finds no solution (all states explored)"
                                                  : "the solver finds no solution within its state limit");
    } else if (c.campaignNumber && *c.campaignNumber > kTutorialLevels && c.shortest.moves.size() < kMinimumMoves) {
        c.problems.push_back("solvable in " + std::to_string(c.shortest.moves.size()) + " moves (" + c.shortest.moves +
                             ")");
    }
}

/// The level's solution played through the real game; without one, the solver's shortest, so
/// that the solver and the game are held to agree on every level.
void SolutionInTheGame(CheckedLevel& c) {
    const bool own = !c.level.solution.empty();
    if (!own && !c.shortest.solved) return;
    const std::string& moves = own ? c.level.solution : c.shortest.moves;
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
    const game::PlayReport report = session.Play(moves);
    c.game = game::PlayOutcomeName(report.outcome);
    if (report.outcome == game::PlayOutcome::Won) return;
    std::string why;
    if (own) {
        int dyingMove = 0;
        for (std::size_t i = 0; i < report.sent.size(); ++i)
            if (report.sent[i].result.starts_with("died")) dyingMove = static_cast<int>(i) + 1;
        const game::PlayReport::Death death = report.death.value_or(game::PlayReport::Death{});
        why = WhyTheSolutionFails(c.level, report.death ? dyingMove : 0, death.cause, death.cell.x, death.cell.y);
    }
    c.problems.push_back("the game ends '" + c.game + "' with " +
                         (own ? std::string("the solution") : "the solver's shortest (" + moves + ")") + why);
}

/// Rows may be shorter than the grid: the cells past their end are empty space. Worth a word when
/// the snake can get there, since it is easy to mean a wall.
void ReachPastShortRows(CheckedLevel& c) {
    std::vector<std::string> cells;
    for (game::LevelPos p : c.reached) {
        if (p.y < 0 || p.y >= c.level.Height() || p.x < 0 || p.x >= c.level.Width()) continue;
        const auto& row = c.level.rows[static_cast<std::size_t>(p.y)];
        if (p.x >= static_cast<int>(row.size()))
            cells.push_back("(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")");
    }
    if (cells.empty()) return;
    std::string list;
    for (std::size_t i = 0; i < cells.size() && i < 6; ++i) list += (i ? " " : "") + cells[i];
    if (cells.size() > 6) list += " ...";
    c.advice.push_back("the snake can reach " + std::to_string(cells.size()) +
                       " cell(s) past the end of a short row: " + list);
}

/// What makes a level good: the frame, the exit's entries, every apple, stone and hazard needed; the
/// figures for the level docs.
void LevelQualityChecks(CheckedLevel& c) {
    if (!c.shortest.solved) return;  // the solver has said why; the design tests need a win
    tools::LevelQuality quality = tools::AssessLevel(c.level);
    c.problems.insert(c.problems.end(), quality.errors.begin(), quality.errors.end());
    c.advice.insert(c.advice.end(), quality.advice.begin(), quality.advice.end());
    c.removableGround = std::to_string(quality.removableGround.size());
    if (quality.space.complete) c.deadEnds = std::to_string(quality.space.deadEnds);
    c.space = std::move(quality.space);
}

/// The campaign's checks that read one level alone.
void CampaignLevelChecks(CheckedLevel& c) {
    if (!c.campaignChecks) return;
    const std::string shortest = c.shortest.solved ? c.shortest.moves : "";
    for (const tools::Problems& found :
         {tools::CheckHasHint(c.level), tools::CheckStraightWalk(c.level, shortest, c.number),
          c.shortest.solved ? tools::CheckShortestWays(c.level, c.shortest.shortestCount, c.shortest.countCapped)
                            : tools::Problems{},
          tools::CheckIsolatedBlocks(c.level),
          c.space ? tools::CheckDecisionSteps(*c.space, c.number) : tools::Problems{}})
        c.campaign.insert(c.campaign.end(), found.begin(), found.end());
}

using LevelCheck = void (*)(CheckedLevel&);
/// Every check a level goes through; a new check joins here.
const LevelCheck kLevelChecks[] = {ExitPassages,      SolutionInTheModel, SolverFindsAWay,    LevelQualityChecks,
                                   SolutionInTheGame, ReachPastShortRows, CampaignLevelChecks};

/// N for a file named Level_N.txt (N from 1), as the campaign names its levels.
std::optional<int> NumberFromName(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    if (!name.starts_with("Level_") || !name.ends_with(".txt")) return std::nullopt;
    const std::string digits = name.substr(6, name.size() - 10);
    if (digits.empty() || digits.size() > 4 || digits[0] == '0' ||
        !std::all_of(digits.begin(), digits.end(), [](char d) { return d >= '0' && d <= '9'; }))
        return std::nullopt;
    return std::stoi(digits);
}

CheckedLevel Check(const std::filesystem::path& file, std::optional<int> campaignNumber, bool campaignChecks) {
    CheckedLevel c;
    c.file = file;
    c.campaignNumber = campaignNumber;
    c.number = campaignNumber ? campaignNumber : NumberFromName(file);
    c.campaignChecks = campaignChecks;
    c.name = campaignNumber ? std::to_string(*campaignNumber) : file.string();
    game::LevelParseOptions options;
    options.requireSolution = campaignNumber.has_value();
    game::LevelParseResult parsed = game::LoadLevelFile(file, options);
    if (!parsed) {
        c.problems = parsed.errors;
        c.level.title = parsed.title;
        return c;
    }
    c.parsed = true;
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

/// How a level is shown: one table row, or one JSON object.
struct Shown {
    const CheckedLevel& c;
    bool failed;

    bool Solved() const { return c.shortest.solved; }
    /// The mechanics the level's solution uses, or without one the solver's shortest.
    std::string Mechanics() const {
        if (!c.level.solution.empty() || !Solved())
            return tools::JoinMechanics(tools::LevelMechanics(c.level, c.model));
        return tools::JoinMechanics(tools::LevelMechanics(c.level, tools::Simulate(c.level, c.shortest.moves)));
    }
    /// The errors as the row shows them: the reader's without the file's path, which the row
    /// names already ("2:1: unknown key 'x'").
    std::vector<std::string> Errors() const {
        if (c.parsed) return c.problems;
        const std::string path = engine::EscapeText(c.file.string());
        std::vector<std::string> errors;
        for (const std::string& e : c.problems) {
            std::string rest = e.starts_with(path) ? e.substr(path.size()) : e;
            if (rest.starts_with(": error: ")) rest = rest.substr(9);
            else if (const std::size_t at = rest.find(": error: "); rest.starts_with(':') && at != std::string::npos)
                rest = rest.substr(1, at - 1) + ": " + rest.substr(at + 9);
            errors.push_back(rest);
        }
        return errors;
    }
    std::string Count() const {
        return Solved() ? (c.shortest.countCapped ? ">=" : "") + std::to_string(c.shortest.shortestCount) : "-";
    }
};

void PrintRow(const Shown& s) {
    const CheckedLevel& c = s.c;
    std::string result = s.failed ? "FAIL" : "ok";
    for (const std::string& e : s.Errors()) result += "; error: " + e;
    for (const std::string& a : c.advice) result += "; advice: " + a;
    for (const std::string& a : c.campaign) result += "; campaign: " + a;
    const std::string moves = c.level.solution.empty() ? "-" : std::to_string(c.level.solution.size());
    const std::string shortest = s.Solved() ? std::to_string(c.shortest.moves.size()) : "-";
    // As `solve` counts them: the states stored by the time the shortest way was found.
    const std::string states = c.shortest.states ? std::to_string(c.shortest.statesToShortest) : "-";
    std::printf("| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n", engine::EscapeText(c.name).c_str(),
                engine::EscapeText(c.level.title).c_str(), moves.c_str(), shortest.c_str(), s.Count().c_str(),
                states.c_str(), s.Mechanics().c_str(), c.removableGround.c_str(), c.deadEnds.c_str(), c.game.c_str(),
                result.c_str());
}

nlohmann::ordered_json RowJson(const Shown& s) {
    const CheckedLevel& c = s.c;
    auto numberOrNull = [](const std::string& figure) {
        return figure == "-" ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(std::stoll(figure));
    };
    nlohmann::ordered_json out;
    out["level"] = c.name;
    out["title"] = c.level.title;
    out["moves"] =
        c.level.solution.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(c.level.solution.size());
    out["shortest"] = s.Solved() ? nlohmann::ordered_json(c.shortest.moves) : nlohmann::ordered_json(nullptr);
    out["shortest_solutions"] =
        s.Solved() ? nlohmann::ordered_json(c.shortest.shortestCount) : nlohmann::ordered_json(nullptr);
    out["shortest_solutions_capped"] = c.shortest.countCapped;
    out["states"] = c.shortest.statesToShortest;
    out["mechanics"] = s.Mechanics();
    out["removable_ground"] = numberOrNull(c.removableGround);
    out["dead_ends"] = numberOrNull(c.deadEnds);
    out["game"] = c.game == "-" ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(c.game);
    out["result"] = s.failed ? "fail" : "ok";
    out["errors"] = s.Errors();
    out["advice"] = c.advice;
    out["campaign"] = c.campaign;
    return out;
}

/// The campaign-wide checks over the checked levels, their findings added to each level's.
void CampaignChecks(std::vector<CheckedLevel>& checked) {
    std::vector<tools::CampaignLevel> levels;
    for (const CheckedLevel& c : checked)
        levels.push_back({.number = c.number.value_or(0),
                          .level = &c.level,
                          .shortest = c.shortest.solved ? c.shortest.moves : "",
                          .states = c.shortest.statesToShortest,
                          .layout = c.space ? tools::LayoutOf(c.level, *c.space) : tools::Layout{}});
    const tools::CampaignFindings findings = tools::CheckCampaign(levels);
    for (std::size_t i = 0; i < checked.size(); ++i)
        checked[i].campaign.insert(checked[i].campaign.end(), findings[i].begin(), findings[i].end());
}

/// What a run checks besides each level's errors.
struct CheckMode {
    bool strict = false;  ///< advice and the campaign's findings fail a level
    bool campaignChecks = false;  ///< the campaign's per-level checks
    bool campaignWide = false;  ///< and those across the levels (the levels are the campaign)
};

/// Prints the table (or with `json` one JSON object); returns the exit status. Errors fail a
/// level; advice and the campaign's findings fail it when `strict`.
int Report(const std::vector<std::pair<std::filesystem::path, std::optional<int>>>& levels, CheckMode mode, bool json) {
    engine::Log::SetEcho(false);
    const auto started = std::chrono::steady_clock::now();
    if (!json) {
        std::printf(
            "| Level | Title | Moves | Solver's shortest | Shortest solutions | States explored | Mechanics | "
            "Removable ground | Dead ends | Game | Result |\n");
        std::printf("|---|---|---:|---:|---:|---:|---|---:|---:|---|---|\n");
    }
    int failures = 0;
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    std::vector<CheckedLevel> checked;
    for (const auto& [file, number] : levels) checked.push_back(Check(file, number, mode.campaignChecks));
    if (mode.campaignWide) CampaignChecks(checked);
    for (const CheckedLevel& c : checked) {
        const Shown shown{c, !c.problems.empty() || (mode.strict && (!c.advice.empty() || !c.campaign.empty()))};
        failures += shown.failed ? 1 : 0;
        if (json) rows.push_back(RowJson(shown));
        else PrintRow(shown);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const int total = static_cast<int>(levels.size());
    if (json) {
        nlohmann::ordered_json out;
        out["levels"] = rows;
        out["passed"] = total - failures;
        out["total"] = total;
        out["strict"] = mode.strict;
        out["campaign_checks"] = mode.campaignChecks;
        std::cout << out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << std::endl;
    } else {
        std::printf("\n%d of %d levels pass; checked in %.1f s\n", total - failures, total, seconds);
    }
    return failures == 0 ? 0 : 1;
}

int RunCheck(const std::vector<std::filesystem::path>& paths, bool strict, bool json) {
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
    return Report(levels, {.strict = strict, .campaignChecks = strict}, json);
}

int RunCheckLevels(bool json) {
    std::vector<std::pair<std::filesystem::path, std::optional<int>>> levels;
    for (int level = 1; level <= kCampaignLevels; ++level) levels.emplace_back(game::CampaignLevelFile(level), level);
    return Report(levels, {.strict = true, .campaignChecks = true, .campaignWide = true}, json);
}

void Setup(CLI::App& root, app::Runner& run) {
    auto paths = std::make_shared<std::vector<std::filesystem::path>>();
    CLI::App* check =
        root.add_subcommand("check", "Check level files: parse, exits, solution in the model and the game, solver.");
    auto strict = std::make_shared<bool>(false);
    auto json = std::make_shared<bool>(false);
    check->add_option("paths", *paths, "level files, or folders of them")->required();
    check->add_flag("--strict", *strict, "fail a level on design advice too, as check-levels does");
    check->add_flag("--json", *json, "print one JSON object instead of the table");
    check->callback(
        [paths, strict, json, &run] { run = [paths, strict, json] { return RunCheck(*paths, *strict, *json); }; });

    CLI::App* campaign = root.add_subcommand("check-levels", "Check every campaign level (as check --strict).");
    auto campaignJson = std::make_shared<bool>(false);
    campaign->add_flag("--json", *campaignJson, "print one JSON object instead of the table");
    campaign->callback([campaignJson, &run] { run = [campaignJson] { return RunCheckLevels(*campaignJson); }; });
}

const app::CommandRegistration kCheck{Setup};

}  // namespace

std::vector<std::string> app::LevelCheckErrors(const std::filesystem::path& file) {
    engine::Log::SetEcho(false);
    const CheckedLevel c = Check(file, std::nullopt, false);
    if (!c.parsed) return c.problems;
    std::vector<std::string> errors;
    for (const std::string& e : c.problems) errors.push_back(engine::EscapeText(file.string()) + ": error: " + e);
    return errors;
}
