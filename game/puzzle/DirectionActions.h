#pragma once
// The four direction actions of the pad, class-wide within the current engine. A snake connects its
// move handlers while it is active and drops them when it is destroyed; the gameplay screen copies
// each action, as it is at that moment, into its pad button. Empty in a new engine.
#include <cstddef>
#include <functional>

#include "engine/core/Signal.h"
#include "game/world/MoveDirection.h"

namespace game {

class DirectionActions {
public:
    DirectionActions() = delete;

    /// The connect-only view of the current engine's action for `direction`; None has an action
    /// nobody emits.
    static engine::SignalSink<> Of(MoveDirection direction);
    /// The action as it is now, as one call (later connections do not reach it), or an empty
    /// function while nothing is connected.
    static std::function<void()> Snapshot(MoveDirection direction);

private:
    static engine::Signal<>& Action(MoveDirection direction);
};

/// A connect-only view of one direction's action that can be named before any engine runs (a
/// class constant): each call reaches the current engine's action.
class DirectionAction {
public:
    constexpr explicit DirectionAction(MoveDirection direction) : direction_(direction) {}

    engine::Connection Connect(std::function<void()> callback) const {
        return DirectionActions::Of(direction_).Connect(std::move(callback));
    }
    size_t ConnectionCount() const { return DirectionActions::Of(direction_).ConnectionCount(); }

private:
    MoveDirection direction_;
};

}  // namespace game
