#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "game/world/GridEntity.h"
#include "game/world/GridManager.h"
#include "game/world/WorldGrid.h"
#include "tests/support/EngineFixture.h"

using engine::LogLevel;
using engine::SceneObject;
using engine::Vec3;
using game::CellType;
using game::GridCoord;
using game::GridEntity;
using game::GridManager;
using game::WorldGrid;

namespace {

TEST(WorldGridTest, BoundsAndOutsideCellsReadAsWall) {
    WorldGrid grid(4, 3);
    struct Case {
        GridCoord pos;
        bool inBounds;
    };
    const Case cases[] = {{{0, 0}, true},   {{3, 2}, true},  {{-1, 0}, false}, {{4, 0}, false},
                          {{0, -1}, false}, {{0, 3}, false}, {{3, 3}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pos);
        EXPECT_EQ(grid.InBounds(c.pos), c.inBounds);
        EXPECT_EQ(grid.GetCell(c.pos), c.inBounds ? CellType::Empty : CellType::Wall);
        grid.SetCell(c.pos, CellType::Apple);
        EXPECT_EQ(grid.GetCell(c.pos), c.inBounds ? CellType::Apple : CellType::Wall);
    }
}

TEST(WorldGridTest, CellsAreIndexedByXThenY) {
    WorldGrid grid(2, 5);
    grid.SetCell({1, 4}, CellType::Exit);
    EXPECT_EQ(grid.grid[1][4], CellType::Exit);
    EXPECT_EQ(grid.GetCell({1, 3}), CellType::Empty);
    EXPECT_EQ(grid.GetCell({0, 4}), CellType::Empty);
}

class GridManagerTest : public testing_support::EngineTest {
protected:
    // Only sets the position. The tests call RegisterEntity themselves, after this, because the
    // entity is filed under the cell it reports at that moment.
    GridEntity& MakeEntity(const char* name, GridCoord at) {
        auto& e = SceneObject::Create(name).AddComponent<GridEntity>();
        e.SetGridPosition(at);
        return e;
    }
};

TEST_F(GridManagerTest, WorldToGridPosRoundsHalvesToEven) {
    auto& registry = SceneObject::Create("Level").AddComponent<GridManager>();
    struct Case {
        Vec3 world;
        GridCoord cell;
    };
    const Case cases[] = {{{2.5f, -0.5f, 7}, {2, 0}},
                          {{3.5f, 1.49f, 0}, {4, 1}},
                          {{-2.5f, 0.51f, 0}, {-2, 1}},
                          {{-3.5f, -1.5f, 0}, {-4, -2}}};
    for (const Case& c : cases) EXPECT_EQ(registry.WorldToGridPos(c.world), c.cell) << c.world;
    registry.gridSize = 2;
    EXPECT_EQ(registry.WorldToGridPos({5, 3, 0}), (GridCoord{2, 2}));  // 2.5 → 2, 1.5 → 2
}

TEST_F(GridManagerTest, SamePositionKeepsTheLaterEntityAndUnregisteringTheFirstLeavesIt) {
    auto& registry = SceneObject::Create("Level").AddComponent<GridManager>();
    GridEntity& first = MakeEntity("first", {1, 2});
    GridEntity& second = MakeEntity("second", {1, 2});
    registry.RegisterEntity(&first);
    registry.RegisterEntity(&second);
    EXPECT_EQ(registry.GetEntityAt({1, 2}), &second);
    // The first entity still reports {1, 2}, so removal has to compare the stored pointer; erasing
    // by position alone would drop the second one.
    registry.UnregisterEntity(&first);
    EXPECT_EQ(registry.GetEntityAt({1, 2}), &second);
    EXPECT_FALSE(registry.IsCellEmpty({1, 2}));
    registry.UnregisterEntity(&second);
    EXPECT_TRUE(registry.IsCellEmpty({1, 2}));
    EXPECT_EQ(registry.GetEntityAt({1, 2}), nullptr);
}

TEST_F(GridManagerTest, MoveEntityReRegistersUnderTheNewCell) {
    auto& registry = SceneObject::Create("Level").AddComponent<GridManager>();
    GridEntity& e = MakeEntity("stone", {0, 0});
    registry.RegisterEntity(&e);
    registry.MoveEntity(&e, {3, 1});
    EXPECT_TRUE(registry.IsCellEmpty({0, 0}));
    EXPECT_EQ(registry.GetEntityAt({3, 1}), &e);
    EXPECT_EQ(e.GridPosition(), (GridCoord{3, 1}));
}

TEST_F(GridManagerTest, NullEntitiesWarnAndChangeNothing) {
    auto& registry = SceneObject::Create("Level").AddComponent<GridManager>();
    registry.RegisterEntity(nullptr);
    registry.MoveEntity(nullptr, {1, 1});
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Attempted to register a null GridEntity."));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Attempted to move a null GridEntity."));
    EXPECT_TRUE(registry.gridObjects.empty());
}

TEST_F(GridManagerTest, ResetLogsAndEmptiesTheMap) {
    auto& registry = SceneObject::Create("Level").AddComponent<GridManager>();
    GridEntity& e = MakeEntity("apple", {2, 2});
    registry.RegisterEntity(&e);
    registry.ResetGridData();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "GridManager: Resetting grid data explicitly."));
    EXPECT_TRUE(registry.IsCellEmpty({2, 2}));
}

TEST_F(GridManagerTest, DestroyedEntityLeavesTheRegistry) {
    auto& registry = SceneObject::Create("Level").AddComponent<GridManager>();
    GridEntity& e = MakeEntity("apple", {2, 2});
    registry.RegisterEntity(&e);
    // Nothing calls UnregisterEntity here. Destruction itself has to clear the cell, or the map
    // would keep a pointer to a dead entity.
    SceneObject::Destroy(&e.Object());
    host.RunFrame();
    EXPECT_TRUE(registry.IsCellEmpty({2, 2}));
}

TEST_F(GridManagerTest, SecondRegistryDestroysItsOwnObject) {
    auto& firstObject = SceneObject::Create("Level_1");
    auto& first = firstObject.AddComponent<GridManager>();
    // Held through a handle because the object goes away during the test; the handle then tests
    // false, where a reference would dangle.
    engine::Handle<SceneObject> secondObject(&SceneObject::Create("Level_2"));
    secondObject->AddComponent<GridManager>();
    EXPECT_TRUE(secondObject->IsPendingDestroy());
    EXPECT_EQ(GridManager::Instance(), &first);
    host.RunFrame();
    EXPECT_FALSE(secondObject);
    // The second registry's teardown must leave the instance alone, since it belongs to the first.
    // Only the first one's end clears it, after which a third can take its place.
    EXPECT_EQ(GridManager::Instance(), &first);

    SceneObject::Destroy(&firstObject);
    host.RunFrame();
    EXPECT_EQ(GridManager::Instance(), nullptr);
    auto& third = SceneObject::Create("Level_3").AddComponent<GridManager>();
    EXPECT_EQ(GridManager::Instance(), &third);
}

}  // namespace
