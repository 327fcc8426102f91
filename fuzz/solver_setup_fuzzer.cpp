// The solver's set-up on any level the reader accepts: the limits are checked before the model is
// built, the model is built and stepped without a fault, and a short search ends within its
// state limit. The input's first bytes choose the moves stepped, the rest is the level.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "game/assets/LevelFile.h"
#include "tools/solver/RuleModel.h"
#include "tools/solver/Solver.h"

namespace {

constexpr std::size_t kMoveBytes = 8;  // four moves per byte

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kMoveBytes) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + kMoveBytes, size - kMoveBytes);
    const game::LevelParseResult parsed = game::ParseLevelText(text, "fuzz.txt");
    if (!parsed) return 0;
    const game::LevelFile& level = *parsed.level;

    const std::string limit = tools::RuleModel::LimitError(level);
    const tools::RuleModel model(level);
    CHECK(model.LimitError() == limit);
    if (!limit.empty()) {
        CHECK(!tools::Solve(level).error.empty());
        return 0;
    }
    CHECK(model.CellCount() <= tools::RuleModel::kMaxCells);
    tools::ModelState state = model.Initial();
    for (std::size_t i = 0; i < kMoveBytes * 4; ++i) {
        const auto move = static_cast<tools::Move>(data[i / 4] >> (2 * (i % 4)) & 3);
        const tools::StepOutcome outcome = model.Step(state, move);
        if (outcome == tools::StepOutcome::Died || outcome == tools::StepOutcome::Won) break;
        CHECK(state.snake.size() >= static_cast<std::size_t>(game::kLevelStartLength));
        CHECK(state.snake.size() <= static_cast<std::size_t>(model.MaxLength()));
    }
    const tools::SolveResult result = tools::Solve(level, {.maxStates = 2000});
    CHECK(result.error.empty());
    CHECK(result.states <= 2000);
    CHECK(!result.solved || !result.moves.empty());
    return 0;
}
