/*
 * Moves the object once, at start, to its cell's anchor; without a grid layout it stays put.
 */
#include "game/world/SnapGrid.h"

#include "engine/core/SceneObject.h"
#include "game/world/CellAnchor.h"

namespace game {

void SnapGrid::Start() {
    const engine::GridLayout* layout = grid.Get();
    if (!layout) return;
    engine::Transform& t = GetTransform();
    t.SetPosition(CellAnchor(*layout, t.Position()));
}

}  // namespace game
