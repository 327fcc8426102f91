// `burrowfig play --headless`: plays a level's gameplay scene on the headless host, pressing the pad
// buttons for a string of moves, and prints what became of the level as one JSON object: the
// game's own report, what each move did, what killed the snake and where, and whether the level
// can still be won from where it stopped.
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

/// What one command did, in the words of the report.
std::string MoveResult(tools::StepOutcome outcome, const tools::StepEvents& ev) {
    switch (outcome) {
        case tools::StepOutcome::Ignored: return "ignored reverse";
        case tools::StepOutcome::Refused: return "refused climb";
        case tools::StepOutcome::Blocked: return std::string("blocked by ") + tools::BlockedByName(ev.blockedBy);
        case tools::StepOutcome::Won: return "entered the exit";
        case tools::StepOutcome::Died: return std::string("died (") + tools::DeathCauseName(ev.death) + ")";
        case tools::StepOutcome::Moved: break;
    }
    if (ev.ate) return "ate";
    if (ev.pushedStones > 0) return ev.pushedStones == 1 ? "pushed a stone" : "pushed two stones";
    return "moved";
}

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

    // What each move sent did, in the rule model's words (it plays as the game does).
    const tools::RuleModel model(level);
    tools::ModelState state = model.Initial();
    nlohmann::ordered_json moves = nlohmann::ordered_json::array();
    nlohmann::ordered_json death = nullptr;
    std::string sent;
    for (const game::PlayReport::SentMove& move : report.sent) {
        tools::Move m;
        tools::MoveFromLetter(move.move, m);
        tools::StepEvents ev;
        const tools::StepOutcome outcome = model.Step(state, m, &ev);
        sent += move.move;
        moves.push_back({{"move", std::string(1, move.move)},
                         {"result", move.locked ? "ignored while locked" : MoveResult(outcome, ev)}});
        if (outcome == tools::StepOutcome::Died) {
            const game::LevelPos cell = model.Pos(ev.deathCell);
            death = {{"cause", tools::DeathCauseName(ev.death)}, {"cell", {cell.x, cell.y}}};
        }
    }

    nlohmann::ordered_json out = report.ToJson();
    out["moves"] = moves;
    out["death"] = death;
    if (report.outcome == game::PlayOutcome::Playing) {
        tools::SolveExtras from;
        from.from = sent;
        from.countCap = 1;
        const tools::SolveResult r = tools::Solve(level, {.maxStates = kWinnableStates}, from);
        out["winnable"] = r.solved ? nlohmann::ordered_json(true) : r.exhausted ? nlohmann::ordered_json(false) : nullptr;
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
