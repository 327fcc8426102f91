/*
 * Turns a solver run into a short verdict and filters played moves against a changed level. The
 * two functions do not depend on each other; a level over the model's limits leaves no moves that
 * fit.
 */
#include "tools/solver/LevelVerdict.h"

#include "tools/solver/RuleModel.h"
#include "tools/solver/Simulation.h"
#include "tools/solver/Solver.h"

namespace tools {

std::string LevelVerdict(const game::LevelFile& level, std::int64_t maxStates) {
    std::string verdict;
    if (!level.solution.empty() && Simulate(level, level.solution).outcome != SimulationOutcome::Won)
        verdict = "the solution line no longer wins; ";
    SolveExtras extras;
    extras.countCap = 1;
    const SolveResult r = Solve(level, {.maxStates = maxStates}, extras);
    if (!r.error.empty()) return verdict + r.error;
    if (r.solved) return verdict + "won in " + std::to_string(r.moves.size()) + " at best";
    if (r.exhausted) return verdict + "this level cannot be won";
    return verdict + "no win found within " + std::to_string(maxStates) + " states";
}

std::string MovesThatStillFit(const game::LevelFile& level, std::string_view moves) {
    const RuleModel model(level);
    if (!model.LimitError().empty()) return {};
    ModelState state = model.Initial();
    std::string fit;
    for (char letter : moves) {
        Move m;
        if (!MoveFromLetter(letter, m)) continue;
        // Step can alter its argument even when the snake dies, so it works on a copy and only a
        // Moved result is taken over. Later letters are thus tried from the last accepted state.
        ModelState next = state;
        const StepOutcome outcome = model.Step(next, m);
        if (outcome == StepOutcome::Died || outcome == StepOutcome::Won) break;
        if (outcome != StepOutcome::Moved) continue;
        state = std::move(next);
        fit += letter;
    }
    return fit;
}

}  // namespace tools
