#pragma once
// A rectangular cell raster in its object's space: cell (0, 0) has its lower-left corner at the
// object's origin, and cells are `cellSize` apart (the object's rotation and scale apply).
#include <ostream>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// Integer cell coordinates.
struct CellPos {
    int x = 0, y = 0, z = 0;
    constexpr bool operator==(const CellPos&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, CellPos c) {
    return os << "(" << c.x << ", " << c.y << ", " << c.z << ")";
}

class GridLayout : public Component {
public:
    /// A zero depth (the default) puts every point in depth cell 0.
    Vec3 cellSize{1, 1, 0};

    /// The cell that contains a world point. A point within 1e-4 of a cell of a border counts as in
    /// the cell above it, so that a cell's own corner maps back to it despite rounding.
    CellPos WorldToCell(Vec3 world) const;
    /// World position of the cell's origin (its lower-left corner).
    Vec3 CellToWorld(CellPos cell) const;
    Vec3 GetCellCenterWorld(CellPos cell) const;

    /// The same in the grid object's own space.
    CellPos LocalToCell(Vec3 local) const;
    Vec3 CellToLocal(CellPos cell) const;
};

}  // namespace engine
