/*
 * Stores cells by column and then row, with reads and writes both passing through the same bounds
 * check.
 */
#include "game/world/WorldGrid.h"

#include <algorithm>

namespace game {

// Sizes are clamped before the cast, since -1 as size_t would be enormous. The grid member is
// declared after width and height, so it sees the clamped values.
WorldGrid::WorldGrid(int w, int h)
    : width(std::max(w, 0)),
      height(std::max(h, 0)),
      grid(static_cast<size_t>(width), std::vector<CellType>(static_cast<size_t>(height), CellType::Empty)) {}

bool WorldGrid::InBounds(GridCoord pos) const { return pos.x >= 0 && pos.x < width && pos.y >= 0 && pos.y < height; }

CellType WorldGrid::GetCell(GridCoord pos) const {
    if (!InBounds(pos)) return CellType::Wall;
    return grid[static_cast<size_t>(pos.x)][static_cast<size_t>(pos.y)];
}

void WorldGrid::SetCell(GridCoord pos, CellType type) {
    if (!InBounds(pos)) return;
    grid[static_cast<size_t>(pos.x)][static_cast<size_t>(pos.y)] = type;
}

}  // namespace game
