#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

std::vector<std::string> gEvents;

/// Records the trigger hooks of its object as "object enter other".
class Recorder : public Component {
protected:
    void OnTriggerEnter(Collider& other) override { gEvents.push_back(Object().Name() + " enter " + other.Name()); }
    void OnTriggerExit(Collider& other) override { gEvents.push_back(Object().Name() + " exit " + other.Name()); }
};

using Events = std::vector<std::string>;

class TriggerTest : public PhysicsTest {
protected:
    TriggerTest() {
        gEvents.clear();
        OneStepPerFrame();
    }
    /// Events of the next frame (one physics step).
    Events Frame() {
        gEvents.clear();
        host.RunFrame();
        return gEvents;
    }
    static BoxCollider2D& Trap(const std::string& name, Vec2 position, Vec2 size = {1, 1}) {
        auto& trap = Box(name, position, size);
        trap.isTrigger = true;
        trap.Object().AddComponent<Recorder>();
        return trap;
    }
    static Rigidbody2D& Segment(const std::string& name, Vec2 position) {
        auto& rb = Body(name, position, RigidbodyType2D::Kinematic);
        rb.Object().AddComponent<Recorder>();
        return rb;
    }
};

TEST_F(TriggerTest, KinematicBodyMovedByItsTransformEntersAndLeaves) {
    Trap("trap", {3, 0});
    auto& segment = Segment("segment", {0, 0});
    EXPECT_EQ(Frame(), Events{});
    // Slides right a quarter cell per frame, as a tween moves it.
    std::vector<Events> frames;
    for (int i = 1; i <= 20; ++i) {
        segment.GetTransform().SetPosition({0.25f * i, 0, 0});
        frames.push_back(Frame());
    }
    // Touching at x 2 (i = 8) is not yet overlapping; x 2.25 is.
    for (int i = 0; i < 20; ++i) {
        const int step = i + 1;
        if (step == 9) EXPECT_EQ(frames[i], (Events{"trap enter segment", "segment enter trap"})) << step;
        else if (step == 16) EXPECT_EQ(frames[i], (Events{"trap exit segment", "segment exit trap"})) << step;
        else EXPECT_EQ(frames[i], Events{}) << step;
    }
}

TEST_F(TriggerTest, TwoBodiesInOneTriggerAreEachReported) {
    Trap("trap", {0, 0}, {3, 1});
    auto& second = Segment("body_2", {5, 0});
    auto& first = Segment("body_1", {-5, 0});
    EXPECT_EQ(Frame(), Events{});
    first.GetTransform().SetPosition({-1, 0, 0});
    second.GetTransform().SetPosition({1, 0, 0});
    // Pairs in creation order of their colliders: trap with body_2, then trap with body_1.
    EXPECT_EQ(Frame(), (Events{"trap enter body_2", "body_2 enter trap", "trap enter body_1", "body_1 enter trap"}));
    EXPECT_EQ(world.TriggerContactCount(), 2u);
    second.GetTransform().SetPosition({5, 0, 0});
    EXPECT_EQ(Frame(), (Events{"trap exit body_2", "body_2 exit trap"}));
    EXPECT_EQ(Frame(), Events{});
    EXPECT_EQ(world.TriggerContactCount(), 1u);
}

TEST_F(TriggerTest, ContactsNeedABodyAreaAndACollidingLayerPair) {
    Trap("trap", {0, 0});
    auto& wall = Box("wall", {0.5f, 0});  // static, no rigid body: no contact
    wall.Object().AddComponent<Recorder>();
    auto& edge = Segment("edge", {1, 0});  // touches the edge only
    auto& other = Segment("other", {0, -0.5f});
    const int snake = Layers::Define("SnakeBody");
    const int traps = Layers::Define("Traps");
    other.Object().SetLayer(snake);
    world.IgnoreLayerCollision(snake, traps);
    Physics2D::IgnoreLayerCollision(snake, traps, true);
    EXPECT_EQ(Frame(), (Events{"trap enter other", "other enter trap"}));
    edge.GetTransform().SetPosition({0.9f, 0, 0});
    auto& trap = *world.OverlapPoint({0, 0.25f}, Layers::kAll);
    trap.Object().SetLayer(traps);
    EXPECT_EQ(Frame(), (Events{"trap exit other", "other exit trap", "trap enter edge", "edge enter trap"}));
    world.IgnoreLayerCollision(snake, traps, false);
}

TEST_F(TriggerTest, DestroyedColliderSendsItsExits) {
    Trap("trap", {0, 0});
    auto& segment = Segment("segment", {0, 0});
    EXPECT_EQ(Frame(), (Events{"trap enter segment", "segment enter trap"}));
    SceneObject::Destroy(&segment.Object());
    // A collider destroyed this frame no longer touches anything: its contacts end with the
    // frame's step (or its sweep, if no step comes first), while it still exists.
    EXPECT_EQ(Frame(), (Events{"trap exit segment", "segment exit trap"}));
    EXPECT_EQ(world.TriggerContactCount(), 0u);
    EXPECT_EQ(Frame(), Events{});
    EXPECT_TRUE(Physics2D::RaycastAll({-3, 0}, {1, 0}, 6).size() == 1);
}

TEST_F(TriggerTest, DeactivationEndsAndReactivationRestartsAContact) {
    auto& trap = Trap("trap", {0, 0});
    Segment("segment", {0.2f, 0});
    EXPECT_EQ(Frame(), (Events{"trap enter segment", "segment enter trap"}));
    gEvents.clear();
    trap.Object().SetActive(false);  // at once, outside any step
    EXPECT_EQ(gEvents, (Events{"trap exit segment", "segment exit trap"}));
    EXPECT_EQ(Frame(), Events{});
    trap.Object().SetActive(true);
    EXPECT_EQ(Frame(), (Events{"trap enter segment", "segment enter trap"}));
    trap.SetEnabled(false);
    EXPECT_EQ(gEvents, (Events{"trap enter segment", "segment enter trap", "trap exit segment", "segment exit trap"}));
    trap.SetEnabled(true);
    trap.isTrigger = false;  // two solid colliders make no trigger contact
    EXPECT_EQ(Frame(), Events{});
}

/// Destroys or deactivates from inside a trigger hook, as game code may.
class Remover : public Component {
public:
    SceneObject* target = nullptr;
    bool deactivate = false;

protected:
    void OnTriggerEnter(Collider&) override {
        if (!target) return;
        gEvents.push_back("remove " + target->Name());
        if (deactivate) target->SetActive(false);
        else SceneObject::Destroy(target);
        target = nullptr;
    }
};

TEST_F(TriggerTest, HooksMayRemoveObjects) {
    auto& trap = Trap("trap", {0, 0});
    auto& a = Segment("a", {0, 0});
    auto& b = Segment("b", {0, 0});
    auto& remover = a.Object().AddComponent<Remover>();
    remover.target = &b.Object();
    remover.deactivate = true;
    // a's enter deactivates b before the trap's contact with b was announced: that contact ends
    // silently, with neither enter nor exit.
    EXPECT_EQ(Frame(), (Events{"trap enter a", "a enter trap", "remove b"}));
    EXPECT_EQ(world.TriggerContactCount(), 1u);
    EXPECT_EQ(Frame(), Events{});
    b.Object().SetActive(true);
    EXPECT_EQ(Frame(), (Events{"trap enter b", "b enter trap"}));
    // Destroying the trap from a's hook: its exits come with the sweep at the end of that frame.
    a.GetTransform().SetPosition({5, 0, 0});
    EXPECT_EQ(Frame(), (Events{"trap exit a", "a exit trap"}));
    remover.target = &trap.Object();
    a.GetTransform().SetPosition({0, 0, 0});
    EXPECT_EQ(Frame(), (Events{"trap enter a", "a enter trap", "remove trap", "trap exit a", "a exit trap",
                               "trap exit b", "b exit trap"}));
    EXPECT_EQ(world.TriggerContactCount(), 0u);
}

TEST_F(TriggerTest, TriggerOnABodyMeetsStaticColliders) {
    auto& sensor = Segment("sensor", {0, 0});
    sensor.GetComponent<Collider>()->isTrigger = true;
    Box("ground", {0, -0.9f});
    Box("apart", {0, -5});
    EXPECT_EQ(Frame(), (Events{"sensor enter ground"}));
}

TEST_F(TriggerTest, ATriggerTravellingFarMeetsEveryColliderOnItsWay) {
    // Contacts come from the query grid's candidates: a trigger crossing many cells, and leaving
    // the area the grid was laid out over, must still meet exactly what it overlaps.
    auto& sensor = Segment("sensor", {0, 0});
    sensor.GetComponent<Collider>()->isTrigger = true;
    for (int k = 0; k <= 20; ++k) Box("post" + std::to_string(k), {3.f * k, 0});
    Box("far post", {1000, 0});
    for (int k = 0; k <= 20; ++k) {
        SCOPED_TRACE(k);
        sensor.GetTransform().SetPosition({3.f * k, 0, 0});
        EXPECT_EQ(Frame(), (Events{"sensor enter post" + std::to_string(k)}));
        sensor.GetTransform().SetPosition({3.f * k + 1.5f, 0, 0});
        EXPECT_EQ(Frame(), (Events{"sensor exit post" + std::to_string(k)}));
    }
    sensor.GetTransform().SetPosition({1000, 0.5f, 0});
    EXPECT_EQ(Frame(), (Events{"sensor enter far post"}));
}

}  // namespace
