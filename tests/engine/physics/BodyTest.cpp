/*
 * Plays short scenes with one or a few bodies and compares where they end up with positions worked
 * out by hand from gravity of 9.81 and a step of 0.02 s. A test places colliders and bodies, lets
 * simulated time pass, then reads the result back from the transform and the body's fields. Many
 * tests change a transform, a field or a layer halfway, so the exchange is covered in both
 * directions: the scene must reach the simulation, and the simulation must be written back. The
 * last group counts simulation steps to show that a sleeping world costs none until something
 * disturbs it.
 */
#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

using BodyTest = PhysicsTest;

TEST_F(BodyTest, DynamicBoxFallsAndRestsOnStaticBox) {
    Box("ground", {0, 0}, {10, 1});
    auto& box = Body("box", {0.3f, 4}, RigidbodyType2D::Dynamic);
    // Half a second is checked in mid-air first, so a body that merely started in its resting
    // place could not pass.
    Run(0.5);
    EXPECT_LT(Position(box).y, 3.f);  // falling
    EXPECT_LT(box.velocity.y, -1.f);
    Run(2.5);
    // Resting: bottom on the ground's top at y 0.5, so the centre at 1.
    EXPECT_NEAR(Position(box).y, 1.f, 0.01f);
    // Landing straight must add no sideways drift or tilt, hence tighter bounds than a visual
    // check would need.
    EXPECT_NEAR(Position(box).x, 0.3f, 1e-3f);
    EXPECT_NEAR(box.GetTransform().RotationZ(), 0.f, 0.01f);
    EXPECT_NEAR(box.velocity.y, 0.f, 0.01f);
    // Resting boxes do not overlap by area what holds them.
    EXPECT_EQ(world.OverlapBox(Position(box), {1, 1}, 0, Layers::kAll), box.GetComponent<Collider>());
    // The ground touches the same box from below, so a count of 2 would mean that mere contact is
    // reported as overlap.
    EXPECT_EQ(world.OverlapBoxAll(Position(box), {1, 1}, 0).size(), 1u);
}

TEST_F(BodyTest, FallMatchesGravity) {
    auto& box = Body("box", {0, 0}, RigidbodyType2D::Dynamic);
    Run(1.0);
    // Box2D integrates velocity first: y after n steps is -g dt^2 n(n+1)/2.
    const int steps = 50;
    const float dt = 0.02f;
    // With n = 50 this is -9.81 * 0.0004 * 1275 = -5.003. The continuous formula gives -4.905,
    // outside the 0.01 tolerance, and one step more or less shifts the result by about 0.2, so the
    // step count is checked too.
    EXPECT_NEAR(Position(box).y, -9.81f * dt * dt * steps * (steps + 1) / 2, 0.01f);
    EXPECT_NEAR(box.velocity.y, -9.81f, 0.01f);
    EXPECT_EQ(world.Gravity(), Vec2(0, -9.81f));
}

// One set of frozen axes and which coordinates must then stand still; an axis that is not held
// must keep moving.
struct ConstraintCase {
    const char* name;
    RigidbodyConstraints2D constraints;
    bool holdsX, holdsY;
};

class ConstraintTest : public PhysicsTest, public testing::WithParamInterface<ConstraintCase> {};

// The stone is already moving on both axes when the constraint is set, so the freeze has to stop
// existing motion, not just prevent new motion.
TEST_P(ConstraintTest, SetMidFlightHoldsFrozenAxesAtOnce) {
    const ConstraintCase& c = GetParam();
    auto& rb = Body("stone", {0, 10}, RigidbodyType2D::Dynamic);
    rb.velocity = {2, 0};
    Run(0.3);
    const Vec2 at = Position(rb);
    ASSERT_LT(at.y, 10.f);
    // At 2 units a second, 0.3 s gives x = 0.6. Both checks make sure there is motion to stop
    // before the constraint is set.
    ASSERT_GT(at.x, 0.5f);
    rb.constraints = c.constraints;
    Run(0.5);
    const Vec2 now = Position(rb);
    // Exact equality is meant: a frozen axis may not creep by even one step. A free x covers 2 *
    // 0.5 = 1 unit, well past the 0.5 asked for.
    if (c.holdsX) EXPECT_EQ(now.x, at.x);
    else EXPECT_GT(now.x, at.x + 0.5f);
    if (c.holdsY) {
        EXPECT_EQ(now.y, at.y);
        // The velocity must be cleared as well as the position held, or the speed gained before
        // the freeze would return on release.
        EXPECT_EQ(rb.velocity.y, 0.f);
    } else {
        EXPECT_LT(now.y, at.y - 0.5f);
    }
    // Released, it moves again under gravity.
    rb.constraints = RigidbodyConstraints2D::FreezeRotation;
    // From rest, 15 steps fall 9.81 * 0.0004 * 120 = 0.47, comfortably more than the 0.1 required.
    Run(0.3);
    EXPECT_LT(Position(rb).y, now.y - 0.1f);
}

INSTANTIATE_TEST_SUITE_P(
    Constraints, ConstraintTest,
    testing::Values(ConstraintCase{"FreezeX", RigidbodyConstraints2D::FreezePositionX, true, false},
                    ConstraintCase{"FreezeY", RigidbodyConstraints2D::FreezePositionY, false, true},
                    ConstraintCase{"FreezeAll", RigidbodyConstraints2D::FreezeAll, true, true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(BodyTest, FreezeXFromTheStartHoldsXWhileFalling) {
    auto& rb = Body("stone", {1.25f, 5}, RigidbodyType2D::Dynamic);
    rb.constraints = RigidbodyConstraints2D::FreezePositionX | RigidbodyConstraints2D::FreezeRotation;
    rb.velocity = {3, 0};
    // Turned by 30 degrees, the 2 by 2 box reaches left to 2 - 1.37 = 0.63, so it lies under the
    // stone at x 1.25. Its tilted face pushes sideways, which the frozen axis must withstand along
    // with the initial velocity.
    Box("slope", {2, 0}, {2, 2}).GetTransform().SetLocalRotationZ(30);
    Run(2);
    EXPECT_EQ(Position(rb).x, 1.25f);
    EXPECT_LT(Position(rb).y, 3.f);
    EXPECT_EQ(rb.GetTransform().RotationZ(), 0.f);
}

TEST_F(BodyTest, RotationIsWrittenBackOnlyWhenTheBodyTurns) {
    auto& held = Body("held", {0, 0}, RigidbodyType2D::Dynamic);
    held.constraints = RigidbodyConstraints2D::FreezeRotation;
    // 720 degrees is the same pose as 0 to the simulation, so writing the angle back needlessly
    // would replace it with a different number.
    held.GetTransform().SetLocalRotationZ(720);
    auto& spinning = Body("spinning", {5, 0}, RigidbodyType2D::Dynamic);
    spinning.gravityScale = 0;
    spinning.angularVelocity = 90;
    spinning.GetTransform().SetLocalRotationZ(360);
    Run(1.0);
    EXPECT_LT(Position(held).y, -1.f);
    EXPECT_EQ(held.GetTransform().RotationZ(), 720.f);  // kept as set, not wrapped
    // Turning 90 degrees a second from 360 gives 450, not 90: full turns already in the transform
    // are kept when the body's rotation is added.
    EXPECT_NEAR(spinning.GetTransform().RotationZ(), 450.f, 0.5f);
    EXPECT_NEAR(spinning.angularVelocity, 90.f, 0.01f);
}

TEST_F(BodyTest, TemplateFieldsAreHonoured) {
    // The fields are set while the template is being built, before a simulation step can have seen
    // the body, so they must be picked up when it is created.
    Resources::RegisterTemplate("Test/Floating", "floating", [](SceneObject& root) {
        auto& rb = root.AddComponent<Rigidbody2D>();
        rb.gravityScale = 0;
        rb.velocity = {1, 0};
        rb.mass = 5;
        root.AddComponent<BoxCollider2D>();
        auto& child = SceneObject::Create("anchor", &root);
        child.GetTransform().SetLocalPosition({0, 3});
        auto& still = child.AddComponent<Rigidbody2D>();
        still.bodyType = RigidbodyType2D::Static;
        child.AddComponent<BoxCollider2D>();
    });
    SceneObject* o = Resources::Instantiate("Test/Floating");
    // Stops here on a failed instantiation, since the lines below dereference the object.
    ASSERT_NE(o, nullptr);
    Run(1.0);
    // The tolerance of 0.03 leaves room for one step of travel, 1 * 0.02.
    EXPECT_NEAR(o->GetTransform().Position().x, 1.f, 0.03f);
    EXPECT_FLOAT_EQ(o->GetTransform().Position().y, 0.f);
    EXPECT_EQ(o->GetComponent<Rigidbody2D>()->mass, 5.f);
    // The child's static body is its own (the nearest body wins) and follows its transform, which
    // moves with the parent.
    SceneObject* anchor = o->FindChild("anchor");
    EXPECT_NEAR(anchor->GetTransform().Position().x, o->GetTransform().Position().x, 1e-5f);
}

TEST_F(BodyTest, GameMovedTransformTeleportsADynamicBody) {
    Box("ground", {0, 0}, {20, 1});
    auto& rb = Body("box", {0, 1}, RigidbodyType2D::Dynamic);
    Run(1.0);
    // The box has to be asleep before the move, so that the teleport is also shown to wake it.
    ASSERT_TRUE(rb.IsSleeping());
    rb.GetTransform().SetPosition({5, 3, 0});
    Run(0.05);
    EXPECT_NEAR(Position(rb).x, 5.f, 1e-4f);
    // A few steps after the move it is already falling from 3. This rules out both a body that
    // kept its old place and one that stayed asleep in the air.
    EXPECT_LT(Position(rb).y, 3.f);
    Run(2.0);
    EXPECT_NEAR(Position(rb).y, 1.f, 0.01f);
    EXPECT_NEAR(Position(rb).x, 5.f, 1e-3f);
}

TEST_F(BodyTest, SleepingBoxWakesWhenWhatHoldsItMovesAway) {
    auto& ground = Box("ground", {0, 0}, {4, 1});
    auto& rb = Body("box", {0, 1}, RigidbodyType2D::Dynamic);
    Run(3.0);
    ASSERT_TRUE(rb.IsSleeping());
    ground.GetTransform().SetPosition({10, 0, 0});
    Run(0.5);
    EXPECT_FALSE(rb.IsSleeping());
    // Falling freely for 25 steps covers 1.28 units, from 1 to about -0.28, so the box must wake
    // almost at once to get below 0.
    EXPECT_LT(Position(rb).y, 0.f);
}

TEST_F(BodyTest, StoneOnAKinematicSegmentFallsWhenTheSegmentLeaves) {
    Box("ground", {0, -3}, {10, 1});
    auto& segment = Body("segment", {0, 0}, RigidbodyType2D::Kinematic);
    auto& stone = Body("stone", {0, 1}, RigidbodyType2D::Dynamic);
    stone.constraints = RigidbodyConstraints2D::FreezeRotation;
    Run(3.0);
    ASSERT_NEAR(Position(stone).y, 1.f, 0.01f);
    // Moved by its transform, as a tween does, one cell per frame.
    for (int i = 1; i <= 3; ++i) {
        // Each jump is as wide as the segment itself. After the third it has cleared the stone's
        // column, and the stone must notice although no velocity was ever set on what held it.
        segment.GetTransform().SetPosition({static_cast<float>(i), 0, 0});
        host.RunFrame();
    }
    Run(1.5);
    // The lower ground's top is at -2.5, so the centre rests at -2. The x check shows that the
    // jumping segment did not drag the stone along.
    EXPECT_NEAR(Position(stone).y, -2.f, 0.01f);
    EXPECT_NEAR(Position(stone).x, 0.f, 0.05f);
    EXPECT_EQ(Position(segment), Vec2(3, 0));
}

TEST_F(BodyTest, IgnoredLayerPairFallsThrough) {
    const int ground = Layers::Define("Ground");
    const int stone = Layers::Define("Stone");
    Box("ground", {0, 0}, {10, 1}).Object().SetLayer(ground);
    auto& rb = Body("stone", {0, 2}, RigidbodyType2D::Dynamic);
    rb.Object().SetLayer(stone);
    world.IgnoreLayerCollision(ground, stone);
    // Asked with the layers the other way round: the setting belongs to the pair, not to an order.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(stone, ground));
    Run(1.0);
    // A colliding stone would stop at y 1; a free fall of one second takes it from 2 to about -3.
    EXPECT_LT(Position(rb).y, -1.f);
    // Turns the pair's collisions back on before the test ends.
    world.IgnoreLayerCollision(ground, stone, false);
}

TEST_F(BodyTest, ChildColliderMovesWithItsBody) {
    Box("ground", {0, 0}, {10, 1});
    auto& o = Object("body", {0, 5});
    auto& rb = o.AddComponent<Rigidbody2D>();
    rb.constraints = RigidbodyConstraints2D::FreezeRotation;
    auto& foot = Box("foot", {0, -1}, {1, 1}, &o);
    // The collider sits on a child object without a body, so it attaches to the nearest one above
    // it.
    EXPECT_EQ(foot.AttachedRigidbody(), &rb);
    Run(3.0);
    // The child box rests on the ground: its centre at 1, the body one above it.
    EXPECT_NEAR(o.GetTransform().Position().y, 2.f, 0.01f);
    EXPECT_NEAR(foot.Bounds().min.y, 0.5f, 0.01f);
    rb.SetEnabled(false);
    // Attachment counts enabled bodies only, and the change shows at once without a frame in
    // between.
    EXPECT_EQ(foot.AttachedRigidbody(), nullptr);
}

TEST_F(BodyTest, MovePositionArrivesAfterOneStep) {
    // With one step to a frame, the next frame alone must complete the move.
    OneStepPerFrame();
    auto& rb = Body("platform", {0, 0}, RigidbodyType2D::Kinematic);
    rb.MovePosition({2, 1});
    host.RunFrame();
    EXPECT_EQ(Position(rb), Vec2(2, 1));
    // The speed needed for the move must not stay in the velocity field, or the second frame would
    // carry the platform past its target.
    EXPECT_EQ(rb.velocity, Vec2(0, 0));
    host.RunFrame();
    EXPECT_EQ(Position(rb), Vec2(2, 1));
}

TEST_F(BodyTest, DisabledBodyLeavesItsColliderStatic) {
    Box("ground", {0, -5}, {10, 1});
    auto& rb = Body("box", {0, 0}, RigidbodyType2D::Dynamic);
    rb.SetEnabled(false);
    Run(0.5);
    EXPECT_EQ(Position(rb), Vec2(0, 0));
    // Both colliders are still in the world, so the count covers enabled bodies and not the
    // colliders left without one.
    EXPECT_EQ(world.BodyCount(), 0u);
    rb.SetEnabled(true);
    Run(0.5);
    EXPECT_LT(Position(rb).y, -0.5f);
}

// A world at rest (every body asleep) leaves Box2D's step out; whatever could move a body wakes it,
// and the step runs again from that frame.
struct RestCase {
    const char* name;
    // A plain function pointer, which the lambdas below can convert to only because they capture
    // nothing.
    void (*wake)(engine::SceneObject& ground, engine::Rigidbody2D& box, engine::PhysicsWorld& world);
    bool falls;  ///< the box then falls off the ground (else it is pushed up or sideways)
};

class RestTest : public PhysicsTest, public testing::WithParamInterface<RestCase> {};

TEST_P(RestTest, AWorldAtRestStepsNothingUntilSomethingMovesABody) {
    auto& ground = Box("ground", {0, 0}, {4, 1}).Object();
    auto& box = Body("box", {0, 3}, RigidbodyType2D::Dynamic);
    Run(3);  // fallen, settled, and asleep
    ASSERT_TRUE(box.IsSleeping());
    // The step count is the real evidence: a sleeping box would keep its position even if the
    // simulation went on stepping.
    const uint64_t steps = world.SimulatedSteps();
    const Vec2 resting = Position(box);
    Run(2);
    EXPECT_EQ(world.SimulatedSteps(), steps) << "a world at rest steps nothing";
    EXPECT_EQ(Position(box), resting);

    GetParam().wake(ground, box, world);
    Run(1);
    EXPECT_GT(world.SimulatedSteps(), steps);
    // A second of free fall covers about 5 units, so 1 is a wide margin. The other wakers differ
    // in direction, so only a change of position is asked of them.
    if (GetParam().falls) EXPECT_LT(Position(box).y, resting.y - 1);
    else EXPECT_NE(Position(box), resting);
}

INSTANTIATE_TEST_SUITE_P(
    Wakers, RestTest,
    testing::Values(RestCase{"GroundMovedAway",
                             [](SceneObject& g, Rigidbody2D&, PhysicsWorld&) {
                                 g.GetTransform().SetPosition({10, 0, 0});
                             },
                             true},
                    RestCase{"GroundDisabled", [](SceneObject& g, Rigidbody2D&, PhysicsWorld&) { g.SetActive(false); },
                             true},
                    RestCase{"VelocitySet",
                             [](SceneObject&, Rigidbody2D& b, PhysicsWorld&) {
                                 b.velocity = {3, 0};
                             },
                             false},
                    RestCase{"GravityTurned",
                             [](SceneObject&, Rigidbody2D&, PhysicsWorld& w) {
                                 // Nothing pulls downwards any more, so the box is driven along x
                                 // instead of falling.
                                 w.SetGravity({5, 0});
                             },
                             false},
                    RestCase{"Moved",
                             [](SceneObject&, Rigidbody2D& b, PhysicsWorld&) {
                                 // The box rests at (0, 1), so the target differs from its place
                                 // only in x.
                                 b.MovePosition({1, 1});
                             },
                             false},
                    RestCase{"NowKinematic",
                             [](SceneObject&, Rigidbody2D& b, PhysicsWorld&) {
                                 b.bodyType = RigidbodyType2D::Kinematic;
                                 b.velocity = {0, 2};
                             },
                             false}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
