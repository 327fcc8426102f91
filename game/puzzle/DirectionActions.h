#pragma once
// The four class-wide direction actions of the pad. A snake connects its move handlers while it is
// active and drops them when it is destroyed; the gameplay screen copies each action, as it is at
// that moment, into its pad button. Empty at program start.
#include <functional>

#include "engine/core/Signal.h"
#include "game/world/MoveDirection.h"

namespace game {

class DirectionActions {
public:
    DirectionActions() = delete;

    /// The connect-only view of the action for `direction`; None has an action nobody emits.
    static engine::SignalSink<> Of(MoveDirection direction);
    /// The action as it is now, as one call (later connections do not reach it), or an empty
    /// function while nothing is connected.
    static std::function<void()> Snapshot(MoveDirection direction);

private:
    static engine::Signal<>& Action(MoveDirection direction);
};

}  // namespace game
