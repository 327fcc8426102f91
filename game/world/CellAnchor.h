#pragma once
// Where level objects sit inside a cell of the level's grid layout. The anchor is a third of a cell
// right of the cell's lower-left corner and two thirds up (not the centre); depth is always 0.
#include "engine/core/Math.h"
#include "engine/render/GridLayout.h"

namespace game {

/// The anchor of the cell containing `position`.
inline engine::Vec3 CellAnchor(const engine::GridLayout& grid, engine::Vec3 position) {
    engine::Vec3 corner = grid.CellToWorld(grid.WorldToCell(position));
    return {corner.x + grid.cellSize.x / 3.f, corner.y + grid.cellSize.y / 1.5f, 0};
}

/// The centre of the cell containing `position`, at depth 0.
inline engine::Vec3 CellCentre(const engine::GridLayout& grid, engine::Vec3 position) {
    engine::Vec3 corner = grid.CellToWorld(grid.WorldToCell(position));
    return {corner.x + grid.cellSize.x * 0.5f, corner.y + grid.cellSize.y * 0.5f, 0};
}

}  // namespace game
