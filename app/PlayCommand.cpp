// `burrowfig play --headless`: plays a level's gameplay scene on the headless host, pressing the pad
// buttons for a string of moves, and prints what became of the level as one JSON object: the
// game's own report, what each move did and what killed the snake and where (read from the game's
// world), and whether the level can still be won from where it stopped (asked of the solver).
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/Cli.h"
#include "engine/core/Log.h"
#include "game/flow/HeadlessPlay.h"
#include "tools/solver/RuleModel.h"
#include "tools/solver/Solver.h"

namespace {

/// States the winnable test may store: enough for the campaign's levels from any position.
constexpr std::int64_t kWinnableStates = 500'000;

struct PlayOptions {
    bool headless = false;
    app::LevelRequest level;
    std::string moves;
    std::optional<std::string> dataDir;
};

int RunPlay(const PlayOptions& options) {
    if (!options.headless) return app::UsageError("play", "only --headless play is available");
    if (std::string missing = options.level.Missing(); !missing.empty()) return app::UsageError("play", missing);
    if (std::string bad = app::CheckMoves(options.moves, "--moves"); !bad.empty()) return app::UsageError("play", bad);
    game::LevelParseResult parsed = options.level.LoadForModel();
    if (!parsed) {
        std::cerr << parsed.error << "\n";
        return app::kUsageStatus;
    }
    const game::LevelFile& level = *parsed.level;

    // The game's log goes to the data directory's log file; stdout carries only the report. Without
    // --data-dir the run has a store of its own, so nothing of the player's is read or changed.
    engine::Log::SetEcho(false);
    app::ScratchDirectory scratch;
    const game::HeadlessPlayResult played = game::PlayHeadless(
        {options.level.number, options.level.file, options.moves, options.dataDir ? *options.dataDir : scratch.Path(),
         options.dataDir ? engine::StoreDurability::Synced : engine::StoreDurability::Scratch});
    if (!played.error.empty()) return app::UsageError("play", played.error);
    const game::PlayReport& report = played.report;

    // What each move did and how the snake died, as the game's world tells it; moves after the
    // level ended were never pressed.
    nlohmann::ordered_json moves = nlohmann::ordered_json::array();
    std::string sent;
    for (const game::PlayReport::SentMove& move : report.sent) {
        sent += move.move;
        moves.push_back({{"move", std::string(1, move.move)}, {"result", move.result}});
    }
    for (std::size_t i = report.sent.size(); i < options.moves.size(); ++i)
        moves.push_back({{"move", std::string(1, options.moves[i])}, {"result", "not played"}});
    nlohmann::ordered_json death = nullptr;
    if (report.death) {
        death = {{"cause", report.death->cause}, {"cell", {report.death->cell.x, report.death->cell.y}}};
        // The game ends a fall too deep in mid-air: `snake` is where it stopped, above the cell
        // where the head would have landed.
        if (report.death->cause == "fall" && !report.snake.empty())
            death["cut_short_at"] = {report.snake.front().x, report.snake.front().y};
    }

    // The moves given beside the game's count of those pressed (none after the level ended).
    const nlohmann::ordered_json reported = report.ToJson();
    nlohmann::ordered_json out;
    for (const auto& [key, value] : reported.items()) {
        if (key == "moves_sent") out["moves_given"] = options.moves.size();
        out[key] = value;
    }
    out["moves"] = moves;
    out["death"] = death;
    if (report.outcome == game::PlayOutcome::Playing) {
        tools::SolveExtras from;
        from.from = sent;
        from.countCap = 1;
        const tools::SolveResult r = tools::Solve(level, {.maxStates = kWinnableStates}, from);
        out["winnable"] = r.solved      ? nlohmann::ordered_json(true)
                          : r.exhausted ? nlohmann::ordered_json(false)
                                        : nullptr;
        if (r.solved) out["winning_moves"] = r.moves;
    } else {
        out["winnable"] = report.outcome == game::PlayOutcome::Won;
    }
    std::cout << out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << std::endl;
    if (!report.saved) {
        std::cerr << "burrowfig play: progress not saved: " << played.saveError << "\n";
        return 1;
    }
    return 0;
}

void Setup(CLI::App& root, app::Runner& run) {
    auto options = std::make_shared<PlayOptions>();
    CLI::App* cmd = root.add_subcommand(
        "play",
        "Play a level on the headless host and print a JSON report. Without --data-dir the run uses a "
        "scratch store of its own: the player's progress and settings are never read or changed.");
    cmd->add_flag("--headless", options->headless, "run without a window (required)");
    options->level.AddOptions(*cmd);
    cmd->add_option("--moves", options->moves, "moves to press: U, D, L, R");
    cmd->add_option("--data-dir", options->dataDir, "a data directory to use instead of the scratch store");
    cmd->callback([options, &run] { run = [options] { return RunPlay(*options); }; });
}

const app::CommandRegistration kPlay{Setup};

}  // namespace
