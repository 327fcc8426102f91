// Queries through the grid and the change checks must answer exactly as trying every collider
// would: each query here is compared with a reference that tries them all, from the transforms and
// fields as they are at the moment of the query.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/physics/BroadPhaseGrid.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

/// Every enabled collider in creation order, as queries must consider them.
std::vector<Collider*> Colliders(Engine& engine, LayerMask mask) {
    std::vector<Collider*> out;
    // Objects pending destruction still turn up in the search and are dropped here. Masking the
    // layer with 31 keeps the shift between 0 and 31; layer 2, for example, passes when bit 2 of
    // the mask is set.
    for (Collider* c : engine.FindAll<Collider>())
        if (c->IsActiveAndEnabled() && !c->IsPendingDestroy() && ((mask >> (c->Object().Layer() & 31)) & 1u))
            out.push_back(c);
    // Expected and actual lists are compared element by element, so the order must come from the
    // creation index and not from the order of the search.
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->CreationIndex() < b->CreationIndex(); });
    return out;
}

// Asks each collider for its world shape on every call and keeps nothing between calls, so a stale
// grid cannot have a matching stale reference. The bounds test comes first, then the exact one.
std::vector<Collider*> ReferenceOverlaps(Engine& engine, const Shape2D& q, LayerMask mask) {
    std::vector<Collider*> out;
    for (Collider* c : Colliders(engine, mask)) {
        const Shape2D s = c->WorldShape();
        if (s.BoundsOverlap(q.boundsMin, q.boundsMax) && Shape2D::Overlap(s, q)) out.push_back(c);
    }
    return out;
}

// The part of a ray hit that is compared. The distance is matched exactly, without a tolerance, so
// the grid must lead to the same calculation as the reference and not just a close one.
struct Hit {
    Collider* collider;
    float distance;
    bool operator==(const Hit&) const = default;
};

std::vector<Hit> ReferenceRay(Engine& engine, Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
    // The direction may have any length; once normalized, the distance counts in world units.
    const Vec2 dir = direction.Normalized();
    const Vec2 end = origin + dir * distance;
    // The ray's bounding box, with min and max sorted because the ray may point left or down. A
    // ray along x gives a box of zero height, which still overlaps what it crosses.
    const Vec2 min{std::min(origin.x, end.x), std::min(origin.y, end.y)};
    const Vec2 max{std::max(origin.x, end.x), std::max(origin.y, end.y)};
    std::vector<Hit> out;
    for (Collider* c : Colliders(engine, mask)) {
        const Shape2D s = c->WorldShape();
        if (!s.BoundsOverlap(min, max)) continue;
        if (auto entry = s.Raycast(origin, dir, distance)) out.push_back({c, entry->distance});
    }
    // Hits were collected in creation order, and a stable sort keeps that order among equal
    // distances. A plain sort could swap ties and fail the comparison at random.
    std::stable_sort(out.begin(), out.end(), [](const Hit& a, const Hit& b) { return a.distance < b.distance; });
    return out;
}

std::vector<Hit> Hits(const std::vector<RaycastHit2D>& hits) {
    std::vector<Hit> out;
    for (const RaycastHit2D& h : hits) out.push_back({h.collider, h.distance});
    return out;
}

class BroadPhaseTest : public PhysicsTest {
protected:
    /// A level of unit cells (floor, walls, ledges) plus loose boxes and circles of assorted sizes,
    /// turns and scales, some below a shared parent.
    void BuildScene() {
        for (int x = 0; x < 30; ++x) Box("floor", {x + 0.5f, 0.5f});
        // The comma makes both walls the body of one loop. Cells are centred on halves, so their
        // edges fall on whole numbers and neighbours share an edge exactly.
        for (int y = 1; y < 20; ++y) Box("wall", {0.5f, y + 0.5f}), Box("wall", {29.5f, y + 0.5f});
        for (int x = 3; x < 27; ++x) Box("ledge", {x + 0.5f, 8.5f});
        group = &Object("group", {10, 12});
        std::uniform_real_distribution<float> px(1, 29), py(1, 19), size(0.1f, 3), turn(0, 90);
        for (int i = 0; i < 60; ++i) {
            SceneObject* parent = i % 3 == 0 ? group : nullptr;
            // A child's position is relative to the group at (10, 12). Local x from -14 to 14
            // becomes -4 to 24 in the world, so some children stick out of the level.
            const Vec2 at = parent ? Vec2{px(rng) - 15, py(rng) - 10} : Vec2{px(rng), py(rng)};
            if (i % 2 == 0) {
                // Even numbers are boxes and odd ones circles, so the parity of an index into the
                // loose list tells the shape. The braces also fix the order of the two random
                // draws.
                auto& box = Box("box" + std::to_string(i), at, {size(rng), size(rng)}, parent);
                box.GetTransform().SetLocalRotationZ(turn(rng));
                loose.push_back(&box);
            } else {
                // The circle is made without a parent and attached afterwards. Passing false keeps
                // the numbers as local ones, matching how its position was chosen above.
                auto& circle = Circle("circle" + std::to_string(i), at, size(rng) * 0.5f);
                if (parent) circle.Object().SetParent(parent, false);
                loose.push_back(&circle);
            }
            // Triggers and the ignored layer follow different divisors, so they occur both apart
            // and together, as on item 0 and item 35.
            if (i % 7 == 0) loose.back()->isTrigger = true;
            if (i % 5 == 0) loose.back()->Object().SetLayer(Layers::kIgnoreRaycast);
        }
    }

    /// A burst of random rays (short and long, any direction) and overlaps, each checked against
    /// the reference.
    void ExpectQueriesMatch(const std::string& when) {
        // Names the stage in each failure. A failed ASSERT below leaves only this helper, so the
        // calling test goes on to its next stage.
        SCOPED_TRACE(when);
        // Positions run 2 units past the level on each side, so that some queries start outside
        // it.
        std::uniform_real_distribution<float> px(-2, 32), py(-2, 22), angle(0, 6.2831853f), len(0, 40), r(0, 2);
        const LayerMask masks[] = {Layers::kDefaultRaycast, Layers::kAll, 1u << Layers::kIgnoreRaycast};
        for (int i = 0; i < 200; ++i) {
            // Masks rotate by 3 and long rays by 4. With no common factor, each mask meets both
            // long and short rays.
            const LayerMask mask = masks[i % 3];
            const Vec2 at{px(rng), py(rng)};
            const float a = angle(rng);
            const Vec2 dir{std::cos(a), std::sin(a)};
            // One ray in four may be up to 40 long and cross the level; the others are at most 40
            // * 0.05 = 2 and stay within a few cells.
            const float length = i % 4 == 0 ? len(rng) : len(rng) * 0.05f;
            ASSERT_EQ(Hits(Physics2D::RaycastAll(at, dir, length, mask)), ReferenceRay(engine, at, dir, length, mask))
                << "ray " << i;
            const float radius = r(rng);
            const auto circles = ReferenceOverlaps(engine, Shape2D::Circle(at, radius), mask);
            ASSERT_EQ(Physics2D::OverlapCircleAll(at, radius, mask), circles) << "circle " << i;
            // The single-result query must give the first collider in creation order, not
            // whichever cell is looked at first, and null when there is none.
            ASSERT_EQ(Physics2D::OverlapCircle(at, radius, mask), circles.empty() ? nullptr : circles.front());
            const Vec2 size{r(rng) * 2, r(rng)};
            // Radians to degrees: an angle of 3.14159 becomes 180.
            const float degrees = a * 57.29578f;
            // The query takes the full size while the reference shape takes half extents, hence
            // the factor 0.5 there.
            ASSERT_EQ(Physics2D::OverlapBoxAll(at, size, degrees, mask),
                      ReferenceOverlaps(engine, Shape2D::Box(at, size * 0.5f, degrees), mask))
                << "box " << i;
        }
    }

    // A fixed seed makes failures repeatable. The scene, the changes and the queries all draw from
    // this one generator, so one extra draw anywhere alters everything after it.
    std::mt19937 rng{20261223};
    SceneObject* group = nullptr;
    // Colliders in the order they were made. The pointers do not own anything, so an entry must
    // not be used once its object is really destroyed.
    std::vector<Collider*> loose;
};

TEST_F(BroadPhaseTest, QueriesMatchTryingEveryColliderAsThingsChangeBetweenThem) {
    BuildScene();
    // No frame has run yet, so the query itself has to bring the grid up to date.
    ExpectQueriesMatch("first queries");
    host.RunFrames(1);
    ExpectQueriesMatch("after a step");

    std::uniform_real_distribution<float> step(-3, 3);
    for (int round = 0; round < 3; ++round) {
        // No frame in between: moves, turns, a parent's move and scale.
        for (size_t i = 0; i < loose.size(); i += 3) {
            // Every third item is a child of the group, so these move once by themselves and again
            // with their parent below.
            Transform& t = loose[i]->GetTransform();
            t.SetLocalPosition(t.LocalPosition() + Vec3{step(rng), step(rng), 0});
            t.SetLocalRotationZ(t.LocalRotationZ() + step(rng) * 10);
        }
        group->GetTransform().SetLocalPosition(group->GetTransform().LocalPosition() + Vec3{step(rng), 0, 0});
        // The scale in x goes 1, 1.5, 2 over the rounds. It changes the children's world shapes
        // without touching their own transforms.
        group->GetTransform().SetLocalScale({1 + round * 0.5f, 1, 1});
        ExpectQueriesMatch("after moves, round " + std::to_string(round));
    }

    // Only the colliders' own fields change: grown, shrunk, shifted far out of their old bounds.
    for (size_t i = 0; i < loose.size(); i += 4) {
        if (auto* box = dynamic_cast<BoxCollider2D*>(loose[i])) box->size = {box->size.x * 3, box->size.y * 0.5f};
        else static_cast<CircleCollider2D*>(loose[i])->radius *= 4;
        // An offset shifts the shape while the transform stays put, so a check that watched
        // transforms alone would miss it.
        if (i % 8 == 0) loose[i]->offset = {5, -2};
    }
    ExpectQueriesMatch("after field changes");

    // Layers, parents and activity.
    loose[2]->Object().SetLayer(Layers::kIgnoreRaycast);
    // Item 5 was put on the ignored layer when the scene was built, so this brings it back into
    // default queries.
    loose[5]->Object().SetLayer(0);
    loose[4]->Object().SetParent(group);
    // Item 6 leaves the group keeping its local numbers, so its place in the world jumps.
    loose[6]->Object().SetParent(nullptr, false);
    loose[8]->Object().SetActive(false);
    // Hides the children through their parent while their own enabled flags stay as they are.
    group->SetActive(false);
    ExpectQueriesMatch("after layer, parent and activity changes");
    group->SetActive(true);
    loose[10]->SetEnabled(false);
    ExpectQueriesMatch("after reactivation and a disabled collider");

    // Far outside the area the grid was laid out over, and new colliders.
    loose[12]->GetTransform().SetPosition({500, -300, 0});
    Box("late", {15, 15}, {2, 2});
    Circle("far", {-400, 900}, 3);
    ExpectQueriesMatch("after leaving the grid and adding colliders");
    // Item 12 was widened above but got no offset, since 12 is not a multiple of 8. Its centre is
    // therefore exactly at the position just set.
    EXPECT_EQ(Physics2D::OverlapPoint({500, -300}, Layers::kAll), loose[12]);
    EXPECT_EQ(Physics2D::OverlapPoint({-400, 900}, Layers::kAll)->Object().Name(), "far");

    // Destruction is deferred: until the next frames the collider still exists, yet queries must
    // already leave it out.
    SceneObject::Destroy(&loose[14]->Object());
    ExpectQueriesMatch("with a collider pending destruction");
    host.RunFrames(2);
    ExpectQueriesMatch("after steps");
}

TEST_F(BroadPhaseTest, WithoutAutoSyncTheGridFollowsTheLastSync) {
    BuildScene();
    auto& mover = Box("mover", {5, 15});
    // The mover is the newest collider, and point queries return the oldest match. This holds only
    // while no random item covers (5, 15), so a change to the scene or its seed may break it.
    EXPECT_EQ(Physics2D::OverlapPoint({5, 15}), &mover);
    Physics2D::autoSyncTransforms = false;
    // Both the place and a field change, because the last sync must hold for the size as well as
    // for the transform.
    mover.GetTransform().SetPosition({200, 15, 0});
    mover.size = {4, 4};
    EXPECT_EQ(Physics2D::OverlapPoint({5, 15}), &mover);  // as of the last sync
    EXPECT_EQ(Physics2D::OverlapPoint({200, 15}), nullptr);
    Physics2D::SyncTransforms();
    EXPECT_EQ(Physics2D::OverlapPoint({5, 15}), nullptr);
    // At 4 by 4 the mover spans 198 to 202 and 13 to 17. The point lies outside a unit box at the
    // same centre, so the new size must have arrived too.
    EXPECT_EQ(Physics2D::OverlapPoint({201.5f, 16.5f}), &mover);
    ExpectQueriesMatch("after the sync");
}

TEST_F(BroadPhaseTest, ManyCollidersInOneCellComeInCreationOrder) {
    std::vector<Collider*> stack;
    for (int i = 0; i < 80; ++i) {
        // The cast gives both branches one type; pointers to two different collider classes have
        // no common type by themselves.
        stack.push_back(i % 2 ? static_cast<Collider*>(&Circle("c" + std::to_string(i), {0.5f, 0.5f}, 0.3f))
                              : &Box("b" + std::to_string(i), {0.5f, 0.5f}, {0.6f, 0.6f}));
    }
    // A collider that none of the queries below may return.
    Box("elsewhere", {10, 10});
    EXPECT_EQ(Physics2D::OverlapCircleAll({0.5f, 0.5f}, 0.1f), stack);
    EXPECT_EQ(Physics2D::OverlapCircle({0.5f, 0.5f}, 0.1f), stack.front());
    EXPECT_EQ(Physics2D::OverlapPointAll({0.5f, 0.5f}), stack);
    // A ray from outside: the boxes' faces are nearer than the circles', ties in creation order.
    const auto hits = Physics2D::RaycastAll({-5, 0.5f}, {1, 0}, 10);
    // Stops on a wrong count, because taking the front or back of an empty list is undefined.
    ASSERT_EQ(hits.size(), stack.size());
    // Written as i + 1 < size because size - 1 would wrap round to a huge number for an empty
    // list.
    for (size_t i = 0; i + 1 < hits.size(); ++i) {
        EXPECT_LE(hits[i].distance, hits[i + 1].distance);
        if (hits[i].distance == hits[i + 1].distance) {
            EXPECT_LT(hits[i].collider->CreationIndex(), hits[i + 1].collider->CreationIndex());
        }
    }
    EXPECT_EQ(hits.front().collider, stack[0]);
    EXPECT_EQ(hits.back().collider->ShapeKind(), Shape2D::Kind::Circle);
}

TEST_F(BroadPhaseTest, ALongRayAcrossManyCellsKeepsDistanceOrder) {
    // A diagonal row of unit boxes, created far end first, and a ray along it.
    std::vector<Collider*> row;
    // Creation runs from far to near, the reverse of the expected result, so creation order can
    // never pass for distance order.
    for (int i = 40; i >= 0; --i) row.push_back(&Box("step" + std::to_string(i), {i * 1.5f, i * 1.5f}, {1, 1}));
    std::reverse(row.begin(), row.end());
    // The last box's near corner is at (59.5, 59.5), which is 62.5 * 1.414 = 88.4 away, so a
    // length of 100 reaches all 41.
    const auto hits = Physics2D::RaycastAll({-3, -3}, {1, 1}, 100);
    ASSERT_EQ(hits.size(), row.size());
    for (size_t i = 0; i < row.size(); ++i) EXPECT_EQ(hits[i].collider, row[i]) << i;
    // Endless and very long rays see the same.
    EXPECT_EQ(Hits(Physics2D::RaycastAll({-3, -3}, {1, 1}, std::numeric_limits<float>::infinity())), Hits(hits));
    // The end point lies near 2.1e7, where neighbouring floats are 2 apart, wider than the boxes.
    // The distances must still equal those of the short ray exactly.
    EXPECT_EQ(Hits(Physics2D::RaycastAll({-3, -3}, {1, 1}, 3e7f)), Hits(hits));
}

TEST_F(BroadPhaseTest, UnboundedAndBrokenQueryShapesTryEveryCollider) {
    BuildScene();
    const float inf = std::numeric_limits<float>::infinity();
    // An infinite radius gives infinite bounds, which cannot be turned into a range of cells.
    EXPECT_EQ(Physics2D::OverlapCircleAll({3, 3}, inf, Layers::kAll),
              ReferenceOverlaps(engine, Shape2D::Circle({3, 3}, inf), Layers::kAll));
    // Comparisons with NaN are false, so such bounds can be neither ordered nor clamped to the
    // grid. The expected list comes from the reference, which defines the answer here.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Physics2D::OverlapCircleAll({nan, 3}, 1, Layers::kAll),
              ReferenceOverlaps(engine, Shape2D::Circle({nan, 3}, 1), Layers::kAll));
}

TEST(BroadPhaseGridTest, VisitsEveryItemWhoseBoundsShareAPointWithTheRegion) {
    // Items on a lattice of exact cell edges, and random ones; regions touching them at edges.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> at(-20, 20), extent(0, 3);
    std::vector<Bounds2D> items;
    for (int i = 0; i < 50; ++i) {
        // Ten columns by five rows: item 23 has its corner at (3, 2) and shares edges with its
        // neighbours.
        const Vec2 corner{static_cast<float>(i % 10), static_cast<float>(i / 10)};
        items.push_back({corner, corner + Vec2{1, 1}});
    }
    for (int i = 0; i < 150; ++i) {
        const Vec2 min{at(rng), at(rng)};
        items.push_back({min, min + Vec2{extent(rng), extent(rng)}});
    }
    items.push_back({{-20, -20}, {20, 20}});  // spans too many cells
    BroadPhaseGrid grid;
    grid.Rebuild(items);
    // Captures by reference, so later calls compare against the moved items. The list and the grid
    // must be changed together for that to mean anything.
    auto check = [&](const std::string& when) {
        SCOPED_TRACE(when);
        for (int q = 0; q < 300; ++q) {
            Vec2 min{at(rng), at(rng)};
            if (q % 3 == 0) min = {std::round(min.x), std::round(min.y)};  // on cell edges
            // Every fifth region has no width and every seventh no height, so queries 0 and 35,
            // for example, are single points.
            const Vec2 max = min + Vec2{q % 5 ? extent(rng) : 0.f, q % 7 ? extent(rng) : 0.f};
            std::vector<bool> seen(items.size());
            grid.Visit(min, max, [&](uint32_t i) {
                // An item listed in several cells of the region must still be reported once.
                EXPECT_FALSE(seen[i]) << "visited twice: " << i;
                seen[i] = true;
            });
            for (size_t i = 0; i < items.size(); ++i) {
                const Bounds2D& b = items[i];
                // Inclusive comparisons: bounds that share only an edge or a corner count as
                // touching.
                const bool touches = b.min.x <= max.x && min.x <= b.max.x && b.min.y <= max.y && min.y <= b.max.y;
                // Checked one way only. The grid may offer items that do not touch, since exact
                // tests follow in real queries, but it may not miss one that does.
                if (touches) {
                    ASSERT_TRUE(seen[i]) << "missed item " << i << " for query " << q;
                }
            }
        }
    };
    check("as built");
    // Move half of them, some out of the grid's area.
    for (size_t i = 0; i < items.size(); i += 2) {
        // Items divisible by 10 can shift by up to 20 * 40 = 800 in x, far outside the grid, and
        // the rest by at most 4.
        const Vec2 d{at(rng) * (i % 10 == 0 ? 40.f : 0.2f), at(rng) * 0.2f};
        items[i] = {items[i].min + d, items[i].max + d};
        grid.Move(static_cast<uint32_t>(i), items[i].min, items[i].max);
    }
    ASSERT_TRUE(grid.NeedsRebuild());
    // Lays the grid out again over the items' present places, including the distant ones.
    grid.Rebuild(items);
    check("after moves and a rebuild");
    for (size_t i = 1; i < items.size(); i += 2) {
        const Vec2 d{at(rng) * 0.1f, at(rng) * 0.1f};
        items[i] = {items[i].min + d, items[i].max + d};
        grid.Move(static_cast<uint32_t>(i), items[i].min, items[i].max);
    }
    // No rebuild follows, so the last check runs on cells kept up to date by Move alone.
    ASSERT_FALSE(grid.NeedsRebuild());
    check("after moves within the area");
}

}  // namespace
