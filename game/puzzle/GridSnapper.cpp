/*
 * Rounds an object's x and y to the grid on each update while editing; z is kept.
 */
#include "game/puzzle/GridSnapper.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace game {

void GridSnapper::Update() {
    if (!IsEditing() || gridSize <= 0) return;
    engine::Transform& t = GetTransform();
    const engine::Vec3 p = t.Position();
    // nearbyint rounds halves to the even multiple.
    const engine::Vec3 snapped{std::nearbyint(p.x / gridSize) * gridSize, std::nearbyint(p.y / gridSize) * gridSize, p.z};
    // An object already in place is not written again.
    if (snapped.x != p.x || snapped.y != p.y) t.SetPosition(snapped);
}

}  // namespace game
