#include "game/puzzle/DirectionActions.h"

#include <memory>

namespace game {

engine::Signal<>& DirectionActions::Action(MoveDirection direction) {
    // Function-local, so that views taken while other statics are initialised see them.
    static engine::Signal<> actions[static_cast<int>(MoveDirection::None) + 1];
    const int index = static_cast<int>(direction);
    return actions[index >= 0 && index <= static_cast<int>(MoveDirection::None) ? index
                                                                                  : static_cast<int>(MoveDirection::None)];
}

engine::SignalSink<> DirectionActions::Of(MoveDirection direction) { return Action(direction); }

std::function<void()> DirectionActions::Snapshot(MoveDirection direction) {
    const engine::Signal<>& action = Action(direction);
    if (action.ConnectionCount() == 0) return {};
    auto copy = std::make_shared<engine::Signal<>>(action);
    return [copy] { copy->Emit(); };
}

}  // namespace game
