#pragma once
// Where level objects sit inside a cell of the level's grid layout. The anchor is a third of a cell
// right of the cell's lower-left corner and two thirds up (not the centre); depth is always 0.
// Everything that places objects on the raster (the snake, stones, apples, scenery, the level
// template and the tests) goes through these.
#include "engine/core/Math.h"
#include "engine/render/GridLayout.h"

namespace game {

/// The lower-left corner of the cell containing `position`.
inline engine::Vec3 CellCorner(const engine::GridLayout& grid, engine::Vec3 position) {
    return grid.CellToWorld(grid.WorldToCell(position));
}

/// The anchor of the cell whose lower-left corner is `corner`.
inline engine::Vec3 AnchorInCell(engine::Vec3 corner, engine::Vec3 cellSize) {
    return {corner.x + cellSize.x / 3.f, corner.y + cellSize.y / 1.5f, 0};
}

/// The anchor of the cell containing `position`.
inline engine::Vec3 CellAnchor(const engine::GridLayout& grid, engine::Vec3 position) {
    return AnchorInCell(CellCorner(grid, position), grid.cellSize);
}

/// The centre of the cell containing `position`, at depth 0.
inline engine::Vec3 CellCentre(const engine::GridLayout& grid, engine::Vec3 position) {
    const engine::Vec3 corner = CellCorner(grid, position);
    return {corner.x + grid.cellSize.x * 0.5f, corner.y + grid.cellSize.y * 0.5f, 0};
}

/// The anchor of cell (x, y) of a level's own raster: cell size 1, origin at (0, 0).
inline engine::Vec3 CellAnchor(int x, int y) {
    return AnchorInCell({static_cast<float>(x), static_cast<float>(y), 0}, {1, 1, 1});
}

/// The centre of cell (x, y) of a level's own raster.
inline engine::Vec3 CellCentre(int x, int y) { return {x + 0.5f, y + 0.5f, 0}; }

}  // namespace game
