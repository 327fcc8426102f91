// `burrowfig solve`: a shortest solution of a level by the rule model's breadth-first search, how
// many shortest ones there are, and whether the file's own `solution:` line wins.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/Cli.h"
#include "engine/core/TextEscape.h"
#include "tools/solver/LevelMechanics.h"
#include "tools/solver/Simulation.h"
#include "tools/solver/Solver.h"

namespace {

// The option parser writes into these fields, and the run that follows reads them. RunSolve takes
// the set by non-const reference because it hooks its progress callback into extras for the length
// of the search.
struct SolveCommandOptions {
    app::LevelRequest level;
    tools::SolveOptions search;
    tools::SolveExtras extras;
    bool json = false;
};

/// A bar on stderr for searches that take longer than a second, when stderr is a terminal: the
/// states stored against the state limit, and the depth reached.
class ProgressBar {
public:
    // The limit must not be zero, since Update divides by it; the check on --max-states covers
    // this. Redirected stderr leaves the bar disabled, so logs get no carriage returns.
    explicit ProgressBar(std::int64_t limit) : limit_(limit), enabled_(isatty(STDERR_FILENO) == 1) {}
    ~ProgressBar() {
        if (shown_) std::fprintf(stderr, "\r%*s\r", 72, "");
    }
    void Update(std::int64_t states, int depth) {
        // Time counts from the bar's construction, just before the search, so a search that ends
        // within a second draws nothing.
        if (!enabled_ || std::chrono::steady_clock::now() - started_ < std::chrono::seconds(1)) return;
        constexpr int kWidth = 30;
        // The cap at 1 keeps kWidth - filled from going negative; printf ignores a negative
        // precision and would print the whole dotted string. The cast rounds down: 250 of 1000
        // states gives 7.5, so 7 hashes and 23 dots.
        const int filled = static_cast<int>(kWidth * std::min<double>(1, static_cast<double>(states) / limit_));
        std::fprintf(stderr, "\r[%.*s%.*s] %lld of %lld states, depth %d", filled, "##############################",
                     kWidth - filled, "..............................", static_cast<long long>(states),
                     static_cast<long long>(limit_), depth);
        std::fflush(stderr);
        shown_ = true;
    }

private:
    std::int64_t limit_;
    bool enabled_;
    bool shown_ = false;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

// A capped count is only a lower bound: 500 with the cap reached reads "at least 500 shortest
// solutions", while an uncapped 1 reads "1 shortest solution".
std::string CountText(const tools::SolveResult& r) {
    return (r.countCapped ? "at least " : "") + std::to_string(r.shortestCount) + " shortest solution" +
           (r.shortestCount == 1 ? "" : "s");
}

// An exhausted search proves that no solution exists. A search stopped by the limit proves
// nothing, so that text names the option to raise.
std::string StopText(const tools::SolveResult& r, std::int64_t limit) {
    if (r.exhausted) return "no solution: all " + std::to_string(r.states) + " reachable states explored";
    return "no solution within the limit of " + std::to_string(limit) + " states (" + std::to_string(r.states) +
           " stored; raise --max-states)";
}

// Bad arguments, an unreadable level and a solver error return kUsageStatus. A search without a
// solution, or a file whose own solution loses, returns 1.
int RunSolve(SolveCommandOptions& o) {
    if (std::string missing = o.level.Missing(); !missing.empty()) return app::UsageError("solve", missing);
    if (std::string bad = app::CheckMoves(o.extras.from, "--from"); !bad.empty()) return app::UsageError("solve", bad);
    game::LevelParseResult parsed = o.level.LoadForModel();
    if (!parsed) {
        std::cerr << parsed.error << "\n";
        return app::kUsageStatus;
    }
    const game::LevelFile& level = *parsed.level;
    const std::string name = engine::EscapeText(o.level.Path().string());

    ProgressBar bar(o.search.maxStates);
    // The callback holds a reference to the local bar, while the options outlive this call. It is
    // therefore cleared right after the search, before the reference can dangle.
    o.extras.progress = [&bar](std::int64_t states, int depth) { bar.Update(states, depth); };
    const tools::SolveResult result = tools::Solve(level, o.search, o.extras);
    o.extras.progress = nullptr;
    if (!result.error.empty()) {
        std::cerr << name << ": error: " << result.error << "\n";
        return app::kUsageStatus;
    }
    // The file's own solution, played in the model from the start.
    const tools::SimulationResult own = tools::Simulate(level, level.solution);
    // A file without a solution line has nothing to disprove, so it passes.
    const bool ownWins = level.solution.empty() || own.outcome == tools::SimulationOutcome::Won;
    const bool ok = result.solved && ownWins;

    if (o.json) {
        nlohmann::json out;
        out["level"] = name;
        out["title"] = level.title;
        out["solution"] = level.solution;
        if (!level.solution.empty()) out["solution_outcome"] = tools::SimulationOutcomeName(own.outcome);
        out["from"] = o.extras.from;
        if (!result.fromEnded.empty()) out["from_outcome"] = result.fromEnded;
        out["solved"] = result.solved;
        out["exhausted"] = result.exhausted;
        out["shortest"] = result.moves;
        out["shortest_count"] = result.shortestCount;
        out["shortest_count_capped"] = result.countCapped;
        out["states"] = result.states;
        // Mechanics are taken from the file's own solution when it has one, otherwise from playing
        // the moves the search found.
        out["mechanics"] =
            tools::LevelMechanics(level, level.solution.empty() ? tools::Simulate(level, result.moves) : own);
        // A title or file name that is not UTF-8 is written with U+FFFD in its place.
        std::cout << out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        return ok ? 0 : 1;
    }
    if (!level.solution.empty()) {
        if (ownWins) std::cerr << "the file's solution wins in " << level.solution.size() << " moves\n";
        else
            std::cerr << name << ": error: the file's solution does not win: the game is "
                      << tools::SimulationOutcomeName(own.outcome) << " after " << own.movesSent << " of "
                      << level.solution.size() << " moves\n";
    }
    // Tested before the solved and stop texts, because a game already over after --from has its
    // own message. Text mode returns 1 here whatever the ending was.
    if (!result.fromEnded.empty()) {
        std::cout << "the level is already " << result.fromEnded << " after --from\n";
        return 1;
    }
    if (result.solved) {
        // Only the moves go to stdout, so a script can capture them; the statistics go to stderr.
        std::cout << result.moves << "\n";
        std::cerr << result.moves.size() << " moves, " << CountText(result) << ", " << result.states
                  << " states explored\n";
        return ok ? 0 : 1;
    }
    std::cout << StopText(result, o.search.maxStates) << "\n";
    return 1;
}

void Setup(CLI::App& root, app::Runner& run) {
    // Shared ownership keeps the options alive after Setup returns, since the parser and the
    // stored run both use them later.
    auto options = std::make_shared<SolveCommandOptions>();
    CLI::App* cmd =
        root.add_subcommand("solve", "A shortest solution by the rule model; checks the file's own solution line.");
    options->level.AddOptions(*cmd);
    cmd->add_option("--from", options->extras.from, "start after these moves (U, D, L, R)");
    cmd->add_option("--max-states", options->search.maxStates, "give up after storing this many states")
        ->check(app::Positive());
    cmd->add_option("--count-cap", options->extras.countCap, "count shortest solutions up to this many")
        ->check(app::Positive());
    cmd->add_flag("--json", options->json, "one JSON object instead of text");
    // Parsing only stores the run. The assignment is unconditional, whereas the root command's
    // callback sets its own only when none is stored, so solve wins in either order.
    cmd->callback([options, &run] { run = [options] { return RunSolve(*options); }; });
}

const app::CommandRegistration kSolve{Setup};

}  // namespace
