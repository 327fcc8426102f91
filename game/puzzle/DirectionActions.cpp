/*
 * Keeps one signal per move direction in a subsystem of the current engine. The connect view and
 * the snapshot share one lookup, which creates that subsystem on first use.
 */
#include "game/puzzle/DirectionActions.h"

#include <cstddef>
#include <memory>

#include "engine/core/Engine.h"

namespace game {

namespace {
/// One action per direction, None included.
constexpr size_t kActions = static_cast<size_t>(MoveDirection::None) + 1;

struct PadActions : engine::Subsystem {
    engine::Signal<> actions[kActions];
};
}  // namespace

engine::Signal<>& DirectionActions::Action(MoveDirection direction) {
    auto& actions = engine::Engine::Current().GetOrAddSubsystem<PadActions>().actions;
    const auto index = static_cast<size_t>(direction);
    // A value beyond None would index past the array, so it gets None's slot.
    return actions[index < kActions ? index : static_cast<size_t>(MoveDirection::None)];
}

engine::SignalSink<> DirectionActions::Of(MoveDirection direction) { return Action(direction); }

std::function<void()> DirectionActions::Snapshot(MoveDirection direction) {
    const engine::Signal<>& action = Action(direction);
    if (action.ConnectionCount() == 0) return {};
    // The closure shares ownership of the signal copy, so it stays alive as long as some copy of
    // the function does.
    auto copy = std::make_shared<engine::Signal<>>(action);
    return [copy] { copy->Emit(); };
}

}  // namespace game
