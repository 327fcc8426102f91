/*
 * Rounds its object's x and y to multiples of gridSize on each update while editing is on. The
 * switch is a subsystem of the engine, so all snappers in one engine share it.
 */
#include "game/puzzle/GridSnapper.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace game {

namespace {
struct LevelEditing : engine::Subsystem {
    bool on = false;
};
}  // namespace

void GridSnapper::SetEditing(bool editing) { engine::Engine::Current().GetOrAddSubsystem<LevelEditing>().on = editing; }

bool GridSnapper::IsEditing() {
    // Asking does not create the subsystem; a missing one counts as off.
    const LevelEditing* editing = engine::Engine::Current().GetSubsystem<LevelEditing>();
    return editing && editing->on;
}

void GridSnapper::Update() {
    if (!IsEditing() || gridSize <= 0) return;
    engine::Transform& t = GetTransform();
    const engine::Vec3 p = t.Position();
    // nearbyint rounds halves to the even multiple.
    const engine::Vec3 snapped{std::nearbyint(p.x / gridSize) * gridSize, std::nearbyint(p.y / gridSize) * gridSize, p.z};
    // An object already on the raster is not written again.
    if (snapped.x != p.x || snapped.y != p.y) t.SetPosition(snapped);
}

}  // namespace game
