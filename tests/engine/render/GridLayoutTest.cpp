/*
 * Checks the conversion between world positions and grid cells in both directions. A helper puts a
 * GridLayout on a new object at a chosen origin; the tests compare its answers with worked
 * numbers, then send corners and centres through both conversions and expect the same cell back.
 * The last test places the grid through a parent and a scale, so the object's whole transform has
 * to count.
 */
#include <gtest/gtest.h>

#include "engine/render/GridLayout.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class GridLayoutTest : public testing_support::EngineTest {
protected:
    GridLayout& MakeGrid(Vec3 origin, Vec3 cellSize) {
        auto& o = SceneObject::Create("Grid");
        o.GetTransform().SetPosition(origin);
        auto& grid = o.AddComponent<GridLayout>();
        grid.cellSize = cellSize;
        return grid;
    }
};

TEST_F(GridLayoutTest, WorldToCellFloorsRelativeToOriginAndCellSize) {
    struct Case {
        Vec3 origin, cellSize, world;
        CellPos cell;
    };
    // Fifth row: (10.74 - 10) / 0.5 = 1.48 floors to 1, and (-4.1 + 4) / 2 = -0.05 floors to -1. A
    // cell depth of 0 gives cell z 0 even at world z 7; with depth 1, in the last row, z -0.5
    // floors to -1.
    const Case cases[] = {
        {{0, 0}, {1, 1, 0}, {0.5f, 0.5f}, {0, 0, 0}},
        {{0, 0}, {1, 1, 0}, {3, 0, 7}, {3, 0, 0}},  // on a border: the cell above; depth ignored
        {{0, 0}, {1, 1, 0}, {-0.5f, -0.01f}, {-1, -1, 0}},  // negative: floor, not truncation
        {{0, 0}, {1, 1, 0}, {-1, -2.99f}, {-1, -3, 0}},
        {{10, -4}, {0.5f, 2, 0}, {10.74f, -4.1f}, {1, -1, 0}},
        {{10, -4}, {0.5f, 2, 0}, {9.9f, 0.5f}, {-1, 2, 0}},
        {{0, 0}, {0.32f, 0.32f, 1}, {-0.33f, 0.95f, -0.5f}, {-2, 2, -1}},
    };
    for (const Case& c : cases) {
        GridLayout& grid = MakeGrid(c.origin, c.cellSize);
        EXPECT_EQ(grid.WorldToCell(c.world), c.cell) << "world " << c.world << " origin " << c.origin;
    }
}

TEST_F(GridLayoutTest, CellToWorldGivesLowerLeftCornerAndCenter) {
    GridLayout& grid = MakeGrid({10, -4}, {0.5f, 2, 0});
    EXPECT_EQ(grid.CellToWorld({1, -1, 0}), Vec3(10.5f, -6));
    EXPECT_EQ(grid.CellToWorld({-3, 2, 0}), Vec3(8.5f, 0));
    EXPECT_EQ(grid.GetCellCenterWorld({1, -1, 0}), Vec3(10.75f, -5));
}

TEST_F(GridLayoutTest, CellOriginsAndCentersMapBackToTheirCells) {
    // Cell sizes that are not exact in binary: the corner must not fall into the cell below.
    for (Vec3 size : {Vec3{1, 1, 0}, Vec3{0.32f, 0.7f, 0}, Vec3{0.1f, 0.3f, 0}}) {
        GridLayout& grid = MakeGrid({-1.3f, 2.6f}, size);
        for (int x = -20; x <= 20; ++x)
            for (int y = -20; y <= 20; ++y) {
                const CellPos cell{x, y, 0};
                ASSERT_EQ(grid.WorldToCell(grid.CellToWorld(cell)), cell) << "size " << size;
                ASSERT_EQ(grid.WorldToCell(grid.GetCellCenterWorld(cell)), cell) << "size " << size;
            }
    }
}

TEST_F(GridLayoutTest, FollowsTheGridObjectsScaleAndParent) {
    auto& level = SceneObject::Create("Level");
    level.GetTransform().SetPosition({5, 5});
    auto& o = SceneObject::Create("Grid", &level);
    o.GetTransform().SetLocalPosition({1, 0});
    o.GetTransform().SetLocalScale({2, 2, 1});
    auto& grid = o.AddComponent<GridLayout>();
    EXPECT_EQ(grid.WorldToCell({6.5f, 5.5f}), (CellPos{0, 0, 0}));
    // The grid's world origin is (5 + 1, 5 + 0) and a cell spans 2 units: 2.5 / 2 = 1.25 floors to
    // 1, -0.5 / 2 floors to -1.
    EXPECT_EQ(grid.WorldToCell({8.5f, 4.5f}), (CellPos{1, -1, 0}));
    EXPECT_EQ(grid.CellToWorld({1, -1, 0}), Vec3(8, 3));
}

}  // namespace
