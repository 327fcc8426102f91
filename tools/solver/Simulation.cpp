/*
 * Checks a string of move letters, then plays it through RuleModel one command at a time and
 * gathers the steps' events into a single result. The state is changed in place by Step, and play
 * stops at the first win or death. The final cells are turned back into level positions at the
 * end, whether or not the run was decided.
 */
#include "tools/solver/Simulation.h"

#include <algorithm>
#include <bit>

namespace tools {

const char* SimulationOutcomeName(SimulationOutcome o) {
    switch (o) {
        case SimulationOutcome::Won: return "won";
        case SimulationOutcome::Lost: return "lost";
        case SimulationOutcome::Playing: return "playing";
    }
    return "playing";
}

SimulationResult Simulate(const game::LevelFile& level, std::string_view moves) {
    SimulationResult r;
    // A pass of its own, so that a bad letter stops the run before any move is played: "UUx" gives
    // only an error naming position 3.
    for (std::size_t i = 0; i < moves.size(); ++i) {
        Move m;
        if (!MoveFromLetter(moves[i], m)) {
            r.error = "bad move '" + std::string(1, moves[i]) + "' at position " + std::to_string(i + 1);
            return r;
        }
    }
    RuleModel model(level);
    if (!model.LimitError().empty()) {
        r.error = model.LimitError();
        return r;
    }
    ModelState s = model.Initial();
    r.stats.maxLength = static_cast<int>(s.snake.size());
    for (char c : moves) {
        if (r.outcome != SimulationOutcome::Playing) break;
        ++r.movesSent;
        Move m;
        MoveFromLetter(c, m);
        StepEvents ev;
        StepOutcome outcome = model.Step(s, m, &ev);
        if (outcome == StepOutcome::Refused) ++r.stats.refusedClimbs;
        // These outcomes leave the world as it was, so the move counts as sent but not as taken.
        if (outcome == StepOutcome::Ignored || outcome == StepOutcome::Refused || outcome == StepOutcome::Blocked)
            continue;
        ++r.movesTaken;
        if (ev.ate) ++r.stats.applesEaten;
        if (ev.pushedStones == 1) ++r.stats.singlePushes;
        if (ev.pushedStones == 2) ++r.stats.doublePushes;
        if (ev.snakeFall > 0) ++r.stats.falls;
        r.stats.longestFall = std::max(r.stats.longestFall, ev.snakeFall);
        r.stats.stonesDropped += ev.stonesDropped;
        r.stats.stoneOnSnake = r.stats.stoneOnSnake || ev.stoneOnSnake;
        r.stats.maxLength = std::max(r.stats.maxLength, static_cast<int>(s.snake.size()));
        if (outcome == StepOutcome::Won) r.outcome = SimulationOutcome::Won;
        if (outcome == StepOutcome::Died) {
            r.outcome = SimulationOutcome::Lost;
            r.death = ev.death;
            // Converted only on a death, since deathCell is -1 otherwise.
            r.deathCell = model.Pos(ev.deathCell);
        }
    }
    for (int c : s.snake) r.snake.push_back(model.Pos(c));
    for (int c : s.stones) r.stones.push_back(model.Pos(c));
    // Larger y is higher up: (4,1), (2,3), (1,1) become (2,3), (1,1), (4,1).
    std::sort(r.stones.begin(), r.stones.end(),
              [](game::LevelPos a, game::LevelPos b) { return a.y != b.y ? a.y > b.y : a.x < b.x; });
    r.applesLeft = std::popcount(s.apples);
    return r;
}

}  // namespace tools
