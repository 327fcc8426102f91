/*
 * Converts points to cells and back in the grid's own space, with the world versions going through
 * the object's transform.
 */
#include "engine/render/GridLayout.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

namespace {
constexpr double kBorderTolerance = 1e-4;  // in cells

int ToCell(float local, float size) {
    if (size == 0) return 0;
    // Floor keeps negatives right: -0.5 falls in cell -1, where a plain cast would give 0. With
    // size 1, 2.99995 becomes 3.00005 and so cell 3.
    return static_cast<int>(std::floor(static_cast<double>(local) / size + kBorderTolerance));
}
}  // namespace

CellPos GridLayout::LocalToCell(Vec3 local) const {
    return {ToCell(local.x, cellSize.x), ToCell(local.y, cellSize.y), ToCell(local.z, cellSize.z)};
}

Vec3 GridLayout::CellToLocal(CellPos cell) const {
    return {static_cast<float>(cell.x) * cellSize.x, static_cast<float>(cell.y) * cellSize.y,
            static_cast<float>(cell.z) * cellSize.z};
}

CellPos GridLayout::WorldToCell(Vec3 world) const { return LocalToCell(GetTransform().InverseTransformPoint(world)); }

Vec3 GridLayout::CellToWorld(CellPos cell) const { return GetTransform().TransformPoint(CellToLocal(cell)); }

Vec3 GridLayout::GetCellCenterWorld(CellPos cell) const {
    return GetTransform().TransformPoint(CellToLocal(cell) + cellSize * 0.5f);
}

}  // namespace engine
