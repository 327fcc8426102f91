/*
 * Checks the Physics2D queries (rays, points, circles and boxes) against small scenes and compares
 * the names of the objects found, in order. Scenes come from the fixture's Box and Circle, and the
 * Names and Name helpers turn hits or colliders into text, so a failed comparison prints which
 * objects were found. Tests query straight after building or changing a scene, and run frames only
 * where a physics step or the end-of-frame removal matters. The last two tests build their own
 * Engine, because they are about a missing world and one added late.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

using QueryTest = PhysicsTest;

std::vector<std::string> Names(const std::vector<RaycastHit2D>& hits) {
    std::vector<std::string> out;
    for (auto& h : hits) out.push_back(h.Object()->Name());
    return out;
}
std::vector<std::string> Names(const std::vector<Collider*>& found) {
    std::vector<std::string> out;
    for (auto* c : found) out.push_back(c->Object().Name());
    return out;
}
// A null collider becomes "none", so a miss can be compared as text like a hit.
std::string Name(const Collider* c) { return c ? c->Object().Name() : "none"; }

TEST_F(QueryTest, RaycastAllReportsEveryHitNearestFirst) {
    Box("far", {6, 0});
    Box("near", {2, 0});
    Circle("middle", {4, 0}, 0.5f);
    Box("beyond", {9, 0});
    Box("aside", {4, 3});
    // The ray stops at x 7, short of "beyond", whose near face is at 8.5. "aside" covers y 2.5 to
    // 3.5 and is never crossed. The boxes are created out of order, so the expected list shows
    // sorting by distance.
    const auto hits = Physics2D::RaycastAll({0, 0}, {1, 0}, 7);
    ASSERT_EQ(Names(hits), (std::vector<std::string>{"near", "middle", "far"}));
    EXPECT_FLOAT_EQ(hits[0].distance, 1.5f);
    EXPECT_FLOAT_EQ(hits[1].distance, 3.5f);
    EXPECT_FLOAT_EQ(hits[2].distance, 5.5f);
    // The fraction is the distance divided by the length of the ray, here 5.5 of 7.
    EXPECT_FLOAT_EQ(hits[2].fraction, 5.5f / 7);
    EXPECT_EQ(hits[0].point, Vec2(1.5f, 0));
    EXPECT_EQ(hits[0].normal, Vec2(-1, 0));
    EXPECT_EQ(hits[1].normal, Vec2(-1, 0));
    EXPECT_EQ(hits[0].GetTransform(), &hits[0].collider->GetTransform());
    // The direction need not be of unit length; Raycast is the first hit.
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {5, 0}, 7).Object()->Name(), "near");
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}, 7));
}

// All three boxes have their left face at x 1.5 and cross y 0, so each hit has distance 1.5 and
// only the creation order can separate them.
TEST_F(QueryTest, EqualDistancesComeInCreationOrder) {
    auto& first = Box("first", {2, 0});
    Box("second", {2, 0.25f});
    Box("third", {2, -0.25f});
    EXPECT_EQ(Names(Physics2D::RaycastAll({0, 0}, {1, 0}, 5)), (std::vector<std::string>{"first", "second", "third"}));
    // Re-enabling does not change a collider's place in the order.
    first.SetEnabled(false);
    first.SetEnabled(true);
    EXPECT_EQ(Names(Physics2D::RaycastAll({0, 0}, {1, 0}, 5)), (std::vector<std::string>{"first", "second", "third"}));
    // A query with a single result uses the same order: the circle overlaps all three boxes and
    // the earliest created is returned.
    EXPECT_EQ(Name(Physics2D::OverlapCircle({2, 0}, 0.1f)), "first");
}

TEST_F(QueryTest, RayStartingInsideReportsThatColliderAtZero) {
    Box("head", {0, 0});
    Box("wall", {1, 0});
    Circle("ring", {0, 0}, 2).isTrigger = true;
    // The ray starts inside both "head" and "ring", so both are at distance 0 and creation order
    // puts "head" first. "wall" was created before "ring" but comes last, because distance is
    // compared before creation order.
    const auto hits = Physics2D::RaycastAll({0, 0}, {1, 0}, 1);
    ASSERT_EQ(Names(hits), (std::vector<std::string>{"head", "ring", "wall"}));
    EXPECT_EQ(hits[0].distance, 0.f);
    EXPECT_EQ(hits[0].point, Vec2(0, 0));
    // No face is crossed at the start, so the normal is the reverse of the ray's direction.
    EXPECT_EQ(hits[0].normal, Vec2(-1, 0));
    EXPECT_EQ(hits[1].distance, 0.f);
    EXPECT_FLOAT_EQ(hits[2].distance, 0.5f);
    // The snake's look-ahead over these hits is tested on the snake (LookAheadTest).
}

TEST_F(QueryTest, TriggersAreHitUnlessSwitchedOff) {
    Box("trap", {2, 0}).isTrigger = true;
    Box("wall", {4, 0});
    EXPECT_EQ(Names(Physics2D::RaycastAll({0, 0}, {1, 0}, 5)), (std::vector<std::string>{"trap", "wall"}));
    EXPECT_EQ(Name(Physics2D::OverlapCircle({2, 0}, 0.2f)), "trap");
    // The switch covers rays and overlaps alike. The trap drops out of the results without ending
    // the ray, which still reaches the wall behind it.
    Physics2D::queriesHitTriggers = false;
    EXPECT_EQ(Names(Physics2D::RaycastAll({0, 0}, {1, 0}, 5)), (std::vector<std::string>{"wall"}));
    EXPECT_EQ(Physics2D::OverlapCircle({2, 0}, 0.2f), nullptr);
}

TEST_F(QueryTest, IgnoreRaycastLayerIsLeftOutByDefault) {
    Box("hidden", {2, 0}).Object().SetLayer(Layers::kIgnoreRaycast);
    Box("seen", {4, 0});
    EXPECT_EQ(Names(Physics2D::RaycastAll({0, 0}, {1, 0}, 5)), (std::vector<std::string>{"seen"}));
    // An explicit mask replaces the default one, so kAll brings the hidden box back.
    EXPECT_EQ(Names(Physics2D::RaycastAll({0, 0}, {1, 0}, 5, Layers::kAll)),
              (std::vector<std::string>{"hidden", "seen"}));
    EXPECT_EQ(Physics2D::OverlapPoint({2, 0}), nullptr);
    // Masks hold one bit per layer while the layer constant is an index, hence the shift.
    EXPECT_EQ(Name(Physics2D::OverlapPoint({2, 0}, 1u << Layers::kIgnoreRaycast)), "hidden");
}

// One mask with its two answers: expected is the name OverlapCircle returns, and all is the full
// list from OverlapCircleAll in creation order. When nothing matches they are "none" and an empty
// list.
struct CircleCase {
    const char* name;
    std::vector<std::string> layers;  // mask from these names; empty: the default mask
    const char* expected;
    std::vector<std::string> all;
};

class CircleOverlapTest : public PhysicsTest, public testing::WithParamInterface<CircleCase> {};

TEST_P(CircleOverlapTest, MaskDecidesAndTheEarliestCreatedWins) {
    // The layers are defined first, because the loop below looks them up by name.
    const int ground = Layers::Define("Ground");
    const int stone = Layers::Define("Stone");
    const int body = Layers::Define("SnakeBody");
    // Under the probe at (0, 0): a segment, then ground, then a stone, all overlapping it.
    Box("segment", {0, 0.4f}).Object().SetLayer(body);
    // The floor covers y -0.95 to 0.05 and so contains the probe's center, yet the segment still
    // wins under the default mask: being earlier counts, not being nearer or deeper.
    Box("floor", {0, -0.45f}, {3, 1}).Object().SetLayer(ground);
    Box("stone", {0.5f, 0}).Object().SetLayer(stone);
    // The rock ends at x -0.05, inside the probe's radius of 0.1. The next box starts at x 4.5, so
    // it must stay out of every list.
    Box("rock", {-0.55f, 0}).Object().SetLayer(ground);
    Box("far ground", {5, 0}).Object().SetLayer(ground);
    const CircleCase& c = GetParam();
    LayerMask mask = Layers::kDefaultRaycast;
    // The mask is cleared before the named bits are added; otherwise the layers of the default
    // mask would remain in it.
    if (!c.layers.empty()) {
        mask = 0;
        for (auto& l : c.layers) mask |= 1u << Layers::NameToLayer(l);
    }
    EXPECT_EQ(Name(Physics2D::OverlapCircle({0, 0}, 0.1f, mask)), c.expected);
    EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, 0}, 0.1f, mask)), c.all);
}

// The generator at the end names each test after its case. GoogleTest needs these names to be
// unique and free of spaces. In StoneAndGround the mask names Stone first but the floor wins, so
// the order of names in the mask has no effect.
INSTANTIATE_TEST_SUITE_P(
    Masks, CircleOverlapTest,
    testing::Values(CircleCase{"Default", {}, "segment", {"segment", "floor", "stone", "rock"}},
                    CircleCase{"Ground", {"Ground"}, "floor", {"floor", "rock"}},
                    CircleCase{"StoneAndGround", {"Stone", "Ground"}, "floor", {"floor", "stone", "rock"}},
                    CircleCase{"Stone", {"Stone"}, "stone", {"stone"}}, CircleCase{"UI", {"UI"}, "none", {}}),
    [](const auto& param) { return std::string(param.param.name); });

struct TouchCase {
    const char* name;
    Vec2 position;  // of a unit box next to the unit box at the origin
    // In degrees. At 45 a unit box reaches sqrt(0.5), about 0.707, from its center along x.
    float angle;
    bool overlaps;
};

class TouchTest : public PhysicsTest, public testing::WithParamInterface<TouchCase> {};

// A shared edge or corner has no area and does not count as an overlap.
TEST_P(TouchTest, BoxesOverlapOnlyByArea) {
    Box("cell", {0, 0});
    const TouchCase& c = GetParam();
    EXPECT_EQ(Physics2D::OverlapBox(c.position, {1, 1}, c.angle) != nullptr, c.overlaps);
    // The same through a collider placed there (its own box is excluded by name).
    auto& other = Box("other", c.position);
    other.GetTransform().SetLocalRotationZ(c.angle);
    bool found = false;
    for (auto* hit : Physics2D::OverlapBoxAll(c.position, {1, 1}, c.angle)) found |= hit->Object().Name() == "cell";
    EXPECT_EQ(found, c.overlaps);
}

// SideBySide shares the edge at x 0.5, while SlightlyIn reaches 0.01 past it. For the turned box,
// a center at 0.5 + 0.707 = 1.207 puts its corner exactly on the edge, and 1.2 pushes the corner
// about 0.007 inside.
INSTANTIATE_TEST_SUITE_P(Edges, TouchTest,
                         testing::Values(TouchCase{"SideBySide", {1, 0}, 0, false},
                                         TouchCase{"Above", {0, 1}, 0, false},
                                         TouchCase{"CornerToCorner", {1, 1}, 0, false},
                                         TouchCase{"ThirdCellAnchors", {1.f / 3 + 1, 2.f / 3}, 0, false},
                                         TouchCase{"SlightlyIn", {0.99f, 0}, 0, true},
                                         TouchCase{"Inside", {0.25f, 0.25f}, 0, true},
                                         TouchCase{"TurnedCornerTouch", {0.5f + std::sqrt(0.5f), 0}, 45, false},
                                         TouchCase{"TurnedCornerIn", {1.2f, 0}, 45, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(QueryTest, CirclesTouchingDoNotOverlap) {
    Circle("ball", {0, 0}, 0.5f);
    Box("box", {3, 0});
    // The centers are 1 apart and the radii add up to 1, so the circles only touch. At 0.99 they
    // overlap.
    EXPECT_EQ(Physics2D::OverlapCircle({1, 0}, 0.5f), nullptr);
    EXPECT_EQ(Name(Physics2D::OverlapCircle({0.99f, 0}, 0.5f)), "ball");
    // The circle's right end and the box's left face are both at x 2.5.
    EXPECT_EQ(Physics2D::OverlapCircle({2, 0}, 0.5f), nullptr);
    // The corner is at (3.5, 0.5), about 0.707 from this center and so beyond the radius. From
    // (3.7, 0.7) it is about 0.283 away, which is within it.
    EXPECT_EQ(Physics2D::OverlapCircle({3.5f + 0.5f, 0.5f + 0.5f}, 0.5f), nullptr);  // off the corner
    EXPECT_EQ(Name(Physics2D::OverlapCircle({3.7f, 0.7f}, 0.5f)), "box");
}

TEST_F(QueryTest, QueriesSeeTransformsAsTheyAreNow) {
    auto& level = Object("level", {0, 0});
    auto& wall = Box("wall", {2, 0}, {1, 1}, &level);
    EXPECT_EQ(Name(Physics2D::OverlapPoint({2, 0})), "wall");
    wall.GetTransform().SetLocalPosition({3, 0});  // no frame in between
    EXPECT_EQ(Physics2D::OverlapPoint({2, 0}), nullptr);
    EXPECT_EQ(Name(Physics2D::OverlapPoint({3, 0})), "wall");
    level.GetTransform().SetLocalPosition({0, 10});  // a parent's move moves the child
    EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), nullptr);
    EXPECT_EQ(Name(Physics2D::OverlapPoint({3, 10})), "wall");
    level.GetTransform().SetLocalScale({2, 2, 1});  // and its scale scales it
    // The wall's local (3, 0) doubles to (6, 0) and the parent adds (0, 10). Its size doubles too,
    // so it covers x 5 to 7 and y 9 to 11.
    EXPECT_EQ(Name(Physics2D::OverlapPoint({6.9f, 10.9f})), "wall");
    // Half the size is 1 in the world, so the wall now ends at x 6.5 and misses the point.
    wall.size = {0.5f, 0.5f};
    EXPECT_EQ(Physics2D::OverlapPoint({6.9f, 10.9f}), nullptr);
    // The offset is scaled as well: 0.8 in the world moves the box to x 6.3 to 7.3.
    wall.offset = {0.4f, 0.4f};
    EXPECT_EQ(Name(Physics2D::OverlapPoint({6.9f, 10.9f})), "wall");
    wall.Object().SetParent(nullptr);  // world pose kept
    EXPECT_EQ(Name(Physics2D::OverlapPoint({6.9f, 10.9f})), "wall");
    // The former parent no longer carries the wall, so moving it changes nothing.
    level.GetTransform().SetLocalPosition({0, 0});
    EXPECT_EQ(Name(Physics2D::OverlapPoint({6.9f, 10.9f})), "wall");
}

TEST_F(QueryTest, WithoutAutoSyncQueriesSeeTheLastSync) {
    auto& wall = Box("wall", {2, 0});
    Physics2D::autoSyncTransforms = false;
    EXPECT_EQ(Name(Physics2D::OverlapPoint({2, 0})), "wall");  // a new collider is seen at once
    wall.GetTransform().SetLocalPosition({3, 0});
    // The layer is held back like the position: the default mask still finds the wall at its old
    // place until the sync.
    wall.Object().SetLayer(Layers::kIgnoreRaycast);
    EXPECT_EQ(Name(Physics2D::OverlapPoint({2, 0})), "wall");
    Physics2D::SyncTransforms();
    EXPECT_EQ(Physics2D::OverlapPoint({2, 0}), nullptr);
    // The wall is at x 3 now, but its new layer is outside the default mask. The next query, with
    // kAll, shows that it did move.
    EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), nullptr);
    EXPECT_EQ(Name(Physics2D::OverlapPoint({3, 0}, Layers::kAll)), "wall");
    wall.GetTransform().SetLocalPosition({5, 0});
    host.RunFrames(2);  // a physics step syncs too
    EXPECT_EQ(Name(Physics2D::OverlapPoint({5, 0}, Layers::kAll)), "wall");
}

TEST_F(QueryTest, TurnedAndScaledShapes) {
    auto& diamond = Box("diamond", {3, 0});
    diamond.GetTransform().SetLocalRotationZ(45);
    auto hit = Physics2D::Raycast({0, 0}, {1, 0}, 5);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.distance, 3 - std::sqrt(0.5f), 1e-5f);
    // The ray meets the corner where two faces join. Their normals share this x and differ in the
    // sign of y, so y is not checked.
    EXPECT_NEAR(hit.normal.x, -std::sqrt(0.5f), 1e-5f);
    auto& ball = Circle("ball", {0, 4}, 0.5f);
    ball.GetTransform().SetLocalScale({1, 3, 1});  // the larger scale scales the radius
    hit = Physics2D::Raycast({0, 0}, {0, 1}, 5);
    ASSERT_TRUE(hit);
    // The radius becomes 0.5 * 3 = 1.5, so the lowest point is at 4 - 1.5.
    EXPECT_FLOAT_EQ(hit.distance, 2.5f);
    EXPECT_EQ(hit.normal, Vec2(0, -1));
}

TEST_F(QueryTest, DestroyedAndDisabledCollidersAreNotHit) {
    auto& apple = Box("apple", {2, 0});
    auto& wall = Box("wall", {4, 0});
    SceneObject::Destroy(&apple.Object());
    // Destroy hides the collider from queries at once, before the frame that removes the object
    // has run.
    EXPECT_EQ(Names(Physics2D::RaycastAll({0, 0}, {1, 0}, 5)), (std::vector<std::string>{"wall"}));
    host.RunFrame();
    EXPECT_EQ(Names(Physics2D::RaycastAll({0, 0}, {1, 0}, 5)), (std::vector<std::string>{"wall"}));
    wall.SetEnabled(false);
    EXPECT_TRUE(Physics2D::RaycastAll({0, 0}, {1, 0}, 5).empty());
    wall.SetEnabled(true);
    // The collider itself stays enabled here; an inactive object is enough to hide it.
    wall.Object().SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint({4, 0}), nullptr);
    wall.Object().SetActive(true);
    EXPECT_EQ(Name(Physics2D::OverlapPoint({4, 0})), "wall");
    EXPECT_EQ(world.ColliderCount(), 1u);
}

TEST_F(QueryTest, BadRaysFindNothingAndSaySo) {
    Box("wall", {0, 0});
    EXPECT_TRUE(Physics2D::RaycastAll({0, 0}, {0, 0}, 5).empty());
    EXPECT_TRUE(Physics2D::RaycastAll({-3, 0}, {1, 0}, -1).empty());
    const auto lines = log.Lines();
    EXPECT_EQ(
        std::count_if(
            lines.begin(), lines.end(),
            [](const LogLine& line) {
                return line.level == LogLevel::Error &&
                       line.text.starts_with(
                           "Physics2D.RaycastAll: no hits for a ray without direction or with a negative length (");
            }),
        2);
    // An endless ray reaches everything ahead.
    EXPECT_EQ(Physics2D::RaycastAll({-1000, 0}, {1, 0}, std::numeric_limits<float>::infinity()).size(), 1u);
}

TEST(QueryWithoutWorldTest, LogsAndFindsNothing) {
    // Declared before the engine, so it is already capturing when the engine starts and outlives
    // it.
    LogCapture log;
    Engine engine;
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 1), nullptr);
    EXPECT_TRUE(log.ContainsFailure("Physics2D.OverlapCircle: the engine has no PhysicsWorld"));
}

TEST(QueryWorldTest, ALateWorldTakesInEnabledColliders) {
    Engine engine;
    auto& o = SceneObject::Create("wall");
    o.AddComponent<BoxCollider2D>();
    auto& off = SceneObject::Create("off");
    off.AddComponent<BoxCollider2D>().SetEnabled(false);
    // Both colliders exist before the world does. Adding it picks up the enabled one and leaves
    // out the disabled one, and the wall can be queried without running a frame.
    auto& world = engine.AddSubsystem<PhysicsWorld>();
    EXPECT_EQ(world.ColliderCount(), 1u);
    EXPECT_EQ(Name(Physics2D::OverlapPoint({0, 0})), "wall");
}

}  // namespace
