/*
 * Searches breadth first for a shortest win, and counts how many shortest wins there are. States
 * are packed by StateCodec and kept in StateStore in the order they are found, so the store
 * doubles as the queue and a depth is a range of its indices. The paths vector runs parallel to
 * the store and must grow with it. Winning moves are not stored as states; they only add to the
 * count.
 */
#include "tools/solver/Solver.h"

#include "tools/solver/RuleModel.h"
#include "tools/solver/StateStore.h"

#include <algorithm>
#include <vector>

namespace tools {

SolveResult Solve(const game::LevelFile& level, const SolveOptions& options, const SolveExtras& extras) {
    SolveResult result;
    RuleModel model(level);
    if (!model.LimitError().empty()) {
        result.error = model.LimitError();
        return result;
    }
    ModelState current = model.Initial();
    for (std::size_t i = 0; extras.starts.empty() && i < extras.from.size(); ++i) {
        Move m;
        if (!MoveFromLetter(extras.from[i], m)) {
            result.error = "bad move '" + std::string(1, extras.from[i]) + "' at position " + std::to_string(i + 1);
            return result;
        }
        const StepOutcome outcome = model.Step(current, m);
        if (outcome == StepOutcome::Won || outcome == StepOutcome::Died) {
            result.fromEnded = outcome == StepOutcome::Won ? "won" : "lost";
            return result;
        }
    }
    StateCodec codec(model);
    StateStore store(codec.Size());
    std::vector<std::uint8_t> key(codec.Size());
    // Shortest paths from the start into each state, saturating at the count cap.
    std::vector<std::int64_t> paths;
    for (const ModelState& start : extras.starts.empty() ? std::vector<ModelState>{current} : extras.starts) {
        codec.Encode(start, key.data());
        // Equal starts are stored once. The parent 0 and Move::Up are placeholders: PathTo stops
        // at an index below roots and does not read them.
        if (store.Insert(key.data(), 0, Move::Up)) paths.push_back(1);
    }
    const std::size_t roots = store.Count();
    ModelState next;
    constexpr Move kMoves[] = {Move::Up, Move::Down, Move::Left, Move::Right};
    const auto cap = [&](std::int64_t n) { return std::min(n, extras.countCap); };
    bool limitHit = false;
    int winDepth = -1;
    // Breadth first, a whole depth at a time, so that every shortest path into a state is counted
    // before the state is expanded, and the winning depth is finished before counting stops.
    std::size_t layerBegin = 0;
    for (int depth = 0; layerBegin < store.Count() && !limitHit; ++depth) {
        const std::size_t layerEnd = store.Count();
        for (std::size_t i = layerBegin; i < layerEnd; ++i) {
            // Unpacked into its own state because Insert may reallocate the arena that Key points
            // into.
            codec.Decode(store.Key(i), current);
            if (extras.visit) extras.visit(current);
            for (Move m : kMoves) {
                next = current;
                const StepOutcome outcome = model.Step(next, m);
                if (outcome == StepOutcome::Won) {
                    // Depths are searched in order, so the first win found is a shortest one.
                    // Later wins at the same depth add to the count; deeper ones, met with
                    // exploreAll, do not.
                    if (!result.solved) {
                        result.moves = store.PathTo(i, roots) + MoveLetter(m);
                        result.solved = true;
                        result.statesToShortest = static_cast<std::int64_t>(store.Count());
                        winDepth = depth;
                    }
                    // Each winning move adds all shortest paths into its state: two states with 2
                    // and 3 paths and one winning move each give 5.
                    if (depth == winDepth) result.shortestCount = cap(result.shortestCount + paths[i]);
                    continue;
                }
                // Once solved without exploreAll, the rest of this depth is tried only for further
                // wins and stores nothing.
                if (outcome != StepOutcome::Moved || (result.solved && !extras.exploreAll)) continue;
                codec.Encode(next, key.data());
                const bool added = store.Insert(key.data(), static_cast<std::uint32_t>(i), m);
                const std::size_t index = added ? store.Count() - 1 : static_cast<std::size_t>(store.Find(key.data()));
                if (added) paths.push_back(0);
                // Only states of the next depth gain paths. With layerEnd 8, reaching state 5
                // again is a detour and adds nothing, while state 9 gets the paths of state i
                // added.
                if (index >= layerEnd && !result.solved) paths[index] = cap(paths[index] + paths[i]);
                // Reaching the limit ends the search even if this was the last new state, so
                // exhausted then stays false.
                if (added && static_cast<std::int64_t>(store.Count()) >= options.maxStates) {
                    limitHit = true;
                    break;
                }
            }
            if (limitHit) break;
            if (extras.progress && (i & 0xFFFF) == 0) extras.progress(static_cast<std::int64_t>(store.Count()), depth);
        }
        if (result.solved && !extras.exploreAll) break;
        layerBegin = layerEnd;
    }
    result.states = static_cast<std::int64_t>(store.Count());
    if (!result.solved) result.statesToShortest = result.states;
    result.countCapped = result.solved && result.shortestCount >= extras.countCap;
    result.exhausted = !result.solved && !limitHit;
    return result;
}

}  // namespace tools
