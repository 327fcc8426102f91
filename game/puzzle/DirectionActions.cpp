#include "game/puzzle/DirectionActions.h"

#include <cstddef>
#include <memory>

namespace game {

namespace {
/// One action per direction, None included.
constexpr size_t kActions = static_cast<size_t>(MoveDirection::None) + 1;
}  // namespace

engine::Signal<>& DirectionActions::Action(MoveDirection direction) {
    // Function-local, so that views taken while other statics are initialised find them made.
    static engine::Signal<> actions[kActions];
    const auto index = static_cast<size_t>(direction);
    return actions[index < kActions ? index : static_cast<size_t>(MoveDirection::None)];
}

engine::SignalSink<> DirectionActions::Of(MoveDirection direction) { return Action(direction); }

std::function<void()> DirectionActions::Snapshot(MoveDirection direction) {
    const engine::Signal<>& action = Action(direction);
    if (action.ConnectionCount() == 0) return {};
    auto copy = std::make_shared<engine::Signal<>>(action);
    return [copy] { copy->Emit(); };
}

}  // namespace game
