/*
 * Checks how level items behave once placed: snapping to the grid, traps marking snake segments
 * through physics triggers, endless rotation and sorting layers. The ItemsTest fixture adds the
 * physics and tween subsystems and a level object whose GridLayout is handed to the items. Its
 * helpers build objects with the template's collider sizes. Fields are set right after a component
 * is added, and frames are run afterwards so that the components can act on them.
 */
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/GridLayout.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "game/assets/LevelTemplate.h"
#include "game/assets/SnakeTemplate.h"
#include "game/world/BodyPartInfo.h"
#include "game/world/Apple.h"
#include "game/world/CellAnchor.h"
#include "game/world/ChangeSortingLayer.h"
#include "game/world/Portal.h"
#include "game/world/PortalRotate.h"
#include "game/world/SawRotate.h"
#include "game/world/SnapGrid.h"
#include "game/world/Trap.h"
#include "tests/support/EngineFixture.h"

using engine::LogLevel;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// x and y carry float rounding from the thirds, so they get a tolerance. Depth is compared exactly
// because the expected z is a plain 0.
void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_EQ(actual.z, expected.z);
}

/// Long enough for a few fixed physics steps (0.02 s each) and their trigger hooks.
constexpr double kPhysicsSteps = 0.05;

class ItemsTest : public testing_support::EngineTest {
protected:
    // Subsystems go in before the first object is created. The layout keeps its default cell size,
    // which the expected positions take as 1 by 1; a test that wants another size sets it before
    // running a frame.
    ItemsTest() {
        engine.AddSubsystem<engine::PhysicsWorld>();
        engine.AddSubsystem<engine::TweenManager>();
        level = &SceneObject::Create("Level");
        layout = &level->AddComponent<engine::GridLayout>();
    }

    SceneObject& Make(const char* name, Vec3 at) {
        SceneObject& o = SceneObject::Create(name, level);
        o.GetTransform().SetPosition(at);
        return o;
    }

    /// A snake segment as the snake's template makes it: at the anchor, kinematic body.
    SceneObject& Segment(const char* name, const char* tag, Vec2 cell) {
        // The casts drop any fraction, so segments stand on whole cells only, whereas MakeTrap
        // keeps a fractional cell.
        SceneObject& o = Make(name, game::CellAnchor(static_cast<int>(cell.x), static_cast<int>(cell.y)));
        o.SetTag(tag);
        o.AddComponent<game::BodyPartInfo>();
        auto& box = o.AddComponent<engine::BoxCollider2D>();
        box.offset = game::SnakeTemplate::kColliderOffset;
        box.size = game::SnakeTemplate::kColliderSize;
        o.AddComponent<engine::Rigidbody2D>().bodyType = engine::RigidbodyType2D::Kinematic;
        return o;
    }

    /// A trap as the level's template makes it.
    game::Trap& MakeTrap(Vec2 cell) {
        // The anchor is one third across and two thirds up the cell: {2, 0} puts the trap at about
        // (2.333, 0.667), the same point as a segment of that cell.
        SceneObject& o = Make("trap", {cell.x + 1.f / 3, cell.y + 2.f / 3, 0});
        o.SetLayer(engine::Layers::kIgnoreRaycast);
        auto& box = o.AddComponent<engine::BoxCollider2D>();
        box.isTrigger = true;
        box.offset = game::LevelTemplate::kColliderOffset;
        box.size = {game::LevelTemplate::kTrapSize, game::LevelTemplate::kTrapSize};
        game::Trap& trap = o.AddComponent<game::Trap>();
        trap.grid = layout;
        return trap;
    }

    /// An apple given the level's grid, as the level's template gives it.
    game::Apple& MakeApple(Vec3 at, bool hovering = false) {
        game::Apple& apple = Make("apple", at).AddComponent<game::Apple>();
        apple.isHovering = hovering;
        apple.grid = layout;
        return apple;
    }

    SceneObject* level = nullptr;
    engine::GridLayout* layout = nullptr;
};

TEST_F(ItemsTest, ApplesSnapToTheAnchorOrWhenHoveringToTheCentreAtDepthZero) {
    struct Case {
        Vec3 placed;
        bool hovering;
        Vec3 expected;
    };
    // The cell is found by rounding down, so 2.05 and 2.95 both belong to cell 2. Truncation would
    // fail the negative case: -0.25 lies in cell -1, whose anchor is -0.667. A hovering apple
    // takes the cell's middle instead, 4.99 becoming 4.5.
    const Case cases[] = {
        {{2.05f, 1.02f, 3.f}, false, {2 + 1.f / 3, 1 + 2.f / 3, 0}},
        {{2.95f, 1.98f, -1.f}, false, {2 + 1.f / 3, 1 + 2.f / 3, 0}},
        {{0.5f, 0.5f, 0}, false, {1.f / 3, 2.f / 3, 0}},
        {{-0.25f, 3.9f, 2.f}, false, {-1 + 1.f / 3, 3 + 2.f / 3, 0}},
        {{2.05f, 1.02f, 3.f}, true, {2.5f, 1.5f, 0}},
        {{4.99f, 0.01f, 0}, true, {4.5f, 0.5f, 0}},
    };
    // Apples are stored in the order of the cases, so one frame snaps them together and index i
    // pairs each with its expected position.
    std::vector<SceneObject*> apples;
    for (const Case& c : cases) {
        apples.push_back(&MakeApple(c.placed, c.hovering).Object());
    }
    host.RunFrame();
    for (size_t i = 0; i < apples.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectNear(apples[i]->GetTransform().Position(), cases[i].expected);
    }
}

TEST_F(ItemsTest, SnappingFollowsTheLayoutsCellSize) {
    // The anchor scales with the cell. With size 2, x = 3.9 lies in the cell from 2 to 4 and snaps
    // to 2 + 2/3; the grass at 5.5 lies in the cell from 4 to 6 and snaps to 4 + 2/3.
    layout->cellSize = {2, 2, 0};
    SceneObject& apple = MakeApple({3.9f, 0.1f, 0}).Object();
    SceneObject& hovering = MakeApple({3.9f, 0.1f, 0}, true).Object();
    SceneObject& grass = Make("grass", {5.5f, 2.5f, 4});
    grass.AddComponent<game::SnapGrid>().grid = layout;
    host.RunFrame();
    ExpectNear(apple.GetTransform().Position(), {2 + 2.f / 3, 4.f / 3, 0});
    ExpectNear(hovering.GetTransform().Position(), {3, 1, 0});
    ExpectNear(grass.GetTransform().Position(), {4 + 2.f / 3, 2 + 4.f / 3, 0});
}

TEST_F(ItemsTest, TrapsAndPortalsKeepTheirTemplatePosition) {
    // Deliberately off the anchor: a snap would move the portal to about (1.333, 2.667), so an
    // unchanged position proves that none happened, although the grid is set.
    SceneObject& portal = Make("portal", {1.5f, 2.25f, 0});
    portal.AddComponent<game::Portal>().grid = layout;
    game::Trap& trap = MakeTrap({3.5f, 0.75f});
    host.RunFrames(3);
    ExpectNear(portal.GetTransform().Position(), {1.5f, 2.25f, 0});
    ExpectNear(trap.GetTransform().Position(), {3.5f + 1.f / 3, 0.75f + 2.f / 3, 0});
}

TEST_F(ItemsTest, TrapMarksSegmentsAndClearsOnlyTheOneThatLeaves) {
    MakeTrap({2, 0});
    // Two segments share the trap's cell so that one can leave while the other stays. The mark
    // must be cleared on the one that left, not on whichever the trap met last.
    SceneObject& a = Segment("body_1", "Wall", {2, 0});
    SceneObject& b = Segment("body_2", "Wall", {2, 0});
    SceneObject& neighbour = Segment("body_3", "Wall", {3, 0});
    Run(kPhysicsSteps);
    EXPECT_TRUE(a.GetComponent<game::BodyPartInfo>()->isDeath);
    EXPECT_TRUE(b.GetComponent<game::BodyPartInfo>()->isDeath);
    EXPECT_FALSE(neighbour.GetComponent<game::BodyPartInfo>()->isDeath);

    // This is the anchor of cell 1, clear of the trap. The steps run next let physics notice the
    // exit.
    a.GetTransform().SetPosition({1 + 1.f / 3, 2.f / 3, 0});
    Run(kPhysicsSteps);
    EXPECT_FALSE(a.GetComponent<game::BodyPartInfo>()->isDeath);
    EXPECT_TRUE(b.GetComponent<game::BodyPartInfo>()->isDeath);
}

TEST_F(ItemsTest, HeadStaysMarkedAfterLeavingATrap) {
    MakeTrap({1, 1});
    SceneObject& head = Segment("head", "Player", {1, 1});
    Run(kPhysicsSteps);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "IsPlayer"));
    EXPECT_TRUE(head.GetComponent<game::BodyPartInfo>()->isDeath);
    head.GetTransform().SetPosition({2 + 1.f / 3, 1 + 2.f / 3, 0});
    Run(kPhysicsSteps);
    // Unlike a segment tagged "Wall", the one tagged "Player" keeps its mark after the exit.
    EXPECT_TRUE(head.GetComponent<game::BodyPartInfo>()->isDeath);
}

TEST_F(ItemsTest, WallWithoutBodyPartInATrapOnlyLogs) {
    game::Trap& trap = MakeTrap({0, 0});
    SceneObject& wall = Make("wall", {1.f / 3, 2.f / 3, 0});
    wall.SetTag("Wall");
    wall.AddComponent<engine::BoxCollider2D>().size = {0.98f, 0.98f};
    wall.AddComponent<engine::Rigidbody2D>().bodyType = engine::RigidbodyType2D::Kinematic;
    Run(kPhysicsSteps);
    // A count of one shows that the message comes on entering, not on each step of the overlap.
    EXPECT_EQ(log.Count("Bodypart null bodypartInfo"), 1);
    EXPECT_FALSE(trap.bodyPart);
    // Leaving adds no message, and coming back adds one, which makes two.
    wall.GetTransform().SetPosition({5.5f, 0.5f, 0});
    Run(kPhysicsSteps);
    wall.GetTransform().SetPosition({0.5f, 0.5f, 0});
    Run(kPhysicsSteps);
    EXPECT_EQ(log.Count("Bodypart null bodypartInfo"), 2);
}

TEST_F(ItemsTest, PortalAndSawSpinEndlesslyAtTheirOwnSpeed) {
    SceneObject& portal = Make("portal", {});
    portal.AddComponent<game::PortalRotate>();
    SceneObject& saw = Make("saw", {});
    saw.AddComponent<game::SawRotate>();
    // Whole frames of 1/60 s: 15 frames are a quarter second.
    host.RunFrames(15);
    // The portal turns -720 degrees a second and the saw 180, so a quarter second gives -180 and
    // 45.
    EXPECT_NEAR(portal.GetTransform().RotationZ(), -180.f, 0.5f);
    EXPECT_NEAR(saw.GetTransform().RotationZ(), 45.f, 0.5f);
    // In all 45 frames have run: the portal has turned -540, which reads as -180 after one full
    // turn, and the saw 135.
    host.RunFrames(30);  // 0.75 s: the portal is half-way through its second turn
    EXPECT_NEAR(portal.GetTransform().RotationZ(), -180.f, 0.5f);
    EXPECT_NEAR(saw.GetTransform().RotationZ(), 135.f, 0.5f);
    // 135 frames in all: 180 degrees a second for 2.25 s is 405, one full turn plus 45.
    host.RunFrames(90);  // 2.25 s: the saw has restarted from 0
    EXPECT_NEAR(saw.GetTransform().RotationZ(), 45.f, 0.5f);
}

TEST_F(ItemsTest, ChangeSortingLayerSetsItsRendererFromTemplateValues) {
    engine::SortingLayers::Define("Items");
    engine::ObjectTemplate flag{"Flag", [](SceneObject& root) {
                                    root.AddComponent<engine::SpriteRenderer>();
                                    auto& change = root.AddComponent<game::ChangeSortingLayer>();
                                    // These values arrive after AddComponent has returned, and no
                                    // frame is run before the checks. The component therefore has
                                    // to pass them to the renderer between this callback and the
                                    // return of Instantiate.
                                    change.sortingLayerName = "Items";
                                    change.orderInLayer = 7;
                                }};
    SceneObject* o = engine::Resources::Instantiate(flag, level);
    ASSERT_NE(o, nullptr);
    auto* renderer = o->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(renderer->sortingLayerName, "Items");
    EXPECT_EQ(renderer->sortingOrder, 7);
}

}  // namespace
