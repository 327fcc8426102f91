/*
 * Moves the apple once, at start, into the cell it stands in. With cell size 1 and origin (0, 0),
 * an apple at (4.8, 2.1) goes to about (4.33, 2.67), or to (4.5, 2.5) when hovering.
 */
#include "game/world/Apple.h"

#include "engine/core/SceneObject.h"
#include "game/world/CellAnchor.h"

namespace game {

void Apple::Start() {
    engine::Transform& t = GetTransform();
    t.SetPosition(isHovering ? SnapToGridY(t.Position()) : SnapToGrid(t.Position()));
}

engine::Vec3 Apple::SnapToGrid(engine::Vec3 position) const {
    // Without a raster the apple stays where it is.
    const engine::GridLayout* layout = grid.Get();
    return layout ? CellAnchor(*layout, position) : position;
}

engine::Vec3 Apple::SnapToGridY(engine::Vec3 position) const {
    const engine::GridLayout* layout = grid.Get();
    return layout ? CellCentre(*layout, position) : position;
}

}  // namespace game
