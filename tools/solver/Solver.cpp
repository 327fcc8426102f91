#include "tools/solver/Solver.h"

#include "tools/solver/RuleModel.h"
#include "tools/solver/StateStore.h"

#include <vector>

namespace tools {

SolveResult Solve(const game::LevelFile& level, const SolveOptions& options) {
    SolveResult result;
    RuleModel model(level);
    if (!model.LimitError().empty()) {
        result.error = model.LimitError();
        return result;
    }
    StateCodec codec(model);
    StateStore store(codec.Size());
    std::vector<std::uint8_t> key(codec.Size());
    ModelState current = model.Initial();
    codec.Encode(current, key.data());
    store.Insert(key.data(), 0, Move::Up);
    ModelState next;
    constexpr Move kMoves[] = {Move::Up, Move::Down, Move::Left, Move::Right};
    for (std::size_t i = 0; i < store.Count(); ++i) {
        codec.Decode(store.Key(i), current);
        for (Move m : kMoves) {
            next = current;
            StepOutcome outcome = model.Step(next, m);
            if (outcome == StepOutcome::Won) {
                result.solved = true;
                result.moves = store.PathTo(i) + MoveLetter(m);
                result.states = static_cast<std::int64_t>(store.Count());
                return result;
            }
            if (outcome != StepOutcome::Moved) continue;
            codec.Encode(next, key.data());
            if (store.Insert(key.data(), static_cast<std::uint32_t>(i), m) &&
                static_cast<std::int64_t>(store.Count()) >= options.maxStates) {
                result.states = static_cast<std::int64_t>(store.Count());
                return result;
            }
        }
    }
    result.exhausted = true;
    result.states = static_cast<std::int64_t>(store.Count());
    return result;
}

}  // namespace tools
