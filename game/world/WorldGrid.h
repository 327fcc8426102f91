#pragma once
// A plain rectangular array of cell kinds. Out-of-bounds reads answer `Wall`, so a caller that
// walks off the edge meets a wall rather than undefined data.
#include <vector>

#include "game/world/GridCoord.h"

namespace game {

enum class CellType : int { Empty = 0, Wall = 1, Apple = 2, Exit = 3 };

class WorldGrid {
public:
    /// A grid of w × h cells, all `Empty`. Negative sizes count as 0.
    WorldGrid(int w, int h);

    int width = 0;
    int height = 0;
    /// grid[x][y], x in 0..width-1, y in 0..height-1.
    std::vector<std::vector<CellType>> grid;

    bool InBounds(GridCoord pos) const;
    /// The cell's kind; `Wall` outside the grid.
    CellType GetCell(GridCoord pos) const;
    /// Ignored outside the grid.
    void SetCell(GridCoord pos, CellType type);
};

}  // namespace game
