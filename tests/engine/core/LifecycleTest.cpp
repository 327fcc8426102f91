/*
 * Checks when component hooks run and how objects, handles, look-ups and transforms behave as
 * objects are created, switched off, moved and destroyed. Recorder components append their id and
 * the hook's name to one shared list, which the tests compare with the exact sequence they expect.
 * A test changes objects directly, then lets the fixture's host run a frame, because Start, the
 * update hooks and the removal of destroyed objects happen only there. Tests often clear the list
 * between steps so that a comparison covers just the latest step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Resources.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Kept outside the components so that it outlives them: OnDisable and OnDestroy still write here
// while their component is going away.
std::vector<std::string> gEvents;

// Turns each hook call into a text such as "a.Awake". The id keeps several recorders apart in the
// one list.
class Recorder : public Component {
public:
    explicit Recorder(std::string id) : id_(std::move(id)) {}

protected:
    void Awake() override { gEvents.push_back(id_ + ".Awake"); }
    void OnEnable() override { gEvents.push_back(id_ + ".OnEnable"); }
    void Start() override { gEvents.push_back(id_ + ".Start"); }
    void FixedUpdate() override { gEvents.push_back(id_ + ".FixedUpdate"); }
    void Update() override { gEvents.push_back(id_ + ".Update"); }
    void LateUpdate() override { gEvents.push_back(id_ + ".LateUpdate"); }
    void OnDisable() override { gEvents.push_back(id_ + ".OnDisable"); }
    void OnDestroy() override { gEvents.push_back(id_ + ".OnDestroy"); }
    // One hook reports both directions, so the flag picks the recorded name: true gives ".Pause",
    // false gives ".Resume".
    void OnAppPause(bool p) override { gEvents.push_back(id_ + (p ? ".Pause" : ".Resume")); }
    void OnAppFocus(bool f) override { gEvents.push_back(id_ + (f ? ".Focus" : ".Blur")); }

private:
    std::string id_;
};

class LifecycleTest : public testing_support::EngineTest {
protected:
    LifecycleTest() {
        // The list is global, so events left by an earlier test, its teardown included, would
        // otherwise show up in this one.
        gEvents.clear();
        engine.GetTime().fixedDeltaTime = 1.f / 60.f;  // one physics step per frame keeps the order readable
    }
};

// Awake and OnEnable run inside AddComponent, while Start waits for the first frame and comes
// before that frame's FixedUpdate.
TEST_F(LifecycleTest, HooksRunInDocumentedOrder) {
    auto& o = SceneObject::Create("a");
    o.AddComponent<Recorder>("a");
    EXPECT_EQ(gEvents, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    gEvents.clear();
    host.RunFrame();
    EXPECT_EQ(gEvents, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    gEvents.clear();
    engine.SetAppPaused(true);
    engine.SetAppFocused(false);
    SceneObject::Destroy(&o);
    // Pause and blur are reported inside the setter calls, but Destroy adds nothing yet, because
    // it only marks the object.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"a.Pause", "a.Blur"}));
    // The marked object still gets a full round of frame hooks, even with the app paused and
    // unfocused. Start is not repeated, and OnDisable comes before OnDestroy.
    host.RunFrame();
    EXPECT_EQ(gEvents, (std::vector<std::string>{"a.Pause", "a.Blur", "a.FixedUpdate", "a.Update", "a.LateUpdate",
                                                 "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, ComponentsOfOneHookRunInCreationOrder) {
    SceneObject::Create("x").AddComponent<Recorder>("x");
    SceneObject::Create("y").AddComponent<Recorder>("y");
    gEvents.clear();
    engine.GetTime().fixedDeltaTime = 10;  // no physics step this frame
    host.RunFrame();
    // The frame goes hook by hook, not component by component: both Starts run before either
    // Update, with x ahead of y each time.
    EXPECT_EQ(gEvents,
              (std::vector<std::string>{"x.Start", "y.Start", "x.Update", "y.Update", "x.LateUpdate", "y.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeUntilActivation) {
    auto& o = SceneObject::Create("a");
    o.SetActive(false);
    // Added to an inactive object, the component gets neither Awake nor OnEnable, and a whole
    // frame does not change that.
    o.AddComponent<Recorder>("a");
    host.RunFrame();
    EXPECT_TRUE(gEvents.empty());
    o.SetActive(true);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    o.SetActive(false);
    // Awake runs once in a component's life, so the second activation brings only OnEnable.
    o.SetActive(true);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable"}));
}

// ActiveSelf is the object's own switch, while ActiveInHierarchy also needs the parents to be on.
// Hooks follow the second, so switching the parent off disables the child's component at once.
TEST_F(LifecycleTest, ActiveInHierarchyFollowsParents) {
    auto& parent = SceneObject::Create("p");
    auto& child = SceneObject::Create("c", &parent);
    child.AddComponent<Recorder>("c");
    gEvents.clear();
    parent.SetActive(false);
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_EQ(gEvents, (std::vector<std::string>{"c.OnDisable"}));
    // The child is already inactive through its parent, so turning off its own switch must not
    // cause a second OnDisable.
    child.SetActive(false);
    parent.SetActive(true);  // the child stays off on its own
    EXPECT_EQ(gEvents, (std::vector<std::string>{"c.OnDisable"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoFrameHooksAndStartsWhenEnabled) {
    auto& r = SceneObject::Create("a").AddComponent<Recorder>("a");
    // Disabled before its first frame, the component has had Awake but not Start. Start stays owed
    // and runs in the first frame after it is enabled.
    r.SetEnabled(false);
    gEvents.clear();
    host.RunFrame();
    EXPECT_TRUE(gEvents.empty());
    r.SetEnabled(true);
    host.RunFrame();
    EXPECT_EQ(gEvents,
              (std::vector<std::string>{"a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

// While the builder runs, hooks are held back; "built child" therefore comes before "root.Awake".
// Afterwards they run object by object, parent first, so an Awake can already find the complete
// tree.
TEST_F(LifecycleTest, TemplateInstanceRunsHooksAfterWholeTreeIsBuilt) {
    Resources::RegisterTemplate("Prefabs/Pair", "Pair", [](SceneObject& root) {
        root.AddComponent<Recorder>("root");
        gEvents.push_back("built root");
        SceneObject::Create("child", &root).AddComponent<Recorder>("child");
        gEvents.push_back("built child");
    });
    SceneObject* instance = Resources::Instantiate("Prefabs/Pair");
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->Name(), "Pair");
    EXPECT_EQ(gEvents, (std::vector<std::string>{"built root", "built child", "root.Awake", "root.OnEnable",
                                                 "child.Awake", "child.OnEnable"}));
    // An unknown path gives null from both calls, so callers must check the result.
    EXPECT_EQ(Resources::Instantiate("Prefabs/Missing"), nullptr);
    EXPECT_EQ(Resources::LoadTemplate("Prefabs/Missing"), nullptr);
}

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrame) {
    auto& o = SceneObject::Create("a");
    auto& child = SceneObject::Create("b", &o);
    auto& r = o.AddComponent<Recorder>("a");
    Handle<SceneObject> objectHandle(&o), childHandle(&child);
    Handle<Recorder> componentHandle(&r);
    SceneObject::Destroy(&o);
    EXPECT_TRUE(objectHandle);  // still there until the sweep
    // Destroying an object marks its children in the same call, though nothing is freed yet.
    EXPECT_TRUE(o.IsPendingDestroy());
    EXPECT_TRUE(child.IsPendingDestroy());
    EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);  // lookups skip what is going
    // The sweep in this frame frees the objects, so o, child and r dangle from here on and only
    // the handles may be asked.
    host.RunFrame();
    EXPECT_FALSE(objectHandle);
    EXPECT_FALSE(childHandle);
    EXPECT_FALSE(componentHandle);
    EXPECT_EQ(componentHandle.Get(), nullptr);
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsItsObject) {
    auto& o = SceneObject::Create("a");
    auto& r = o.AddComponent<Recorder>("a");
    Handle<Recorder> h(&r);
    gEvents.clear();
    // The component has not seen a frame yet, so the one it lives out still brings its Start
    // before it is disabled and destroyed.
    SceneObject::Destroy(&r);
    host.RunFrame();
    EXPECT_FALSE(h);
    EXPECT_EQ(o.ComponentCount(), 0u);
    // It lives out the frame it was destroyed in.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnDisable",
                                                 "a.OnDestroy"}));
}

TEST_F(LifecycleTest, HandleOfAReusedSlotStaysNone) {
    Handle<SceneObject> stale;
    {
        auto& o = SceneObject::Create("first");
        stale = Handle<SceneObject>(&o);
        SceneObject::Destroy(&o);
        host.RunFrame();
    }
    auto& again = SceneObject::Create("second");  // likely takes the freed slot
    // A handle has to stand for one particular object, not for a place in storage; otherwise the
    // old handle would now lead to "second".
    EXPECT_FALSE(stale);
    EXPECT_TRUE(Handle<SceneObject>(&again));
}

TEST_F(LifecycleTest, FindFirstSkipsInactiveUnlessAsked) {
    auto& hidden = SceneObject::Create("hidden");
    hidden.AddComponent<Recorder>("h");
    hidden.SetActive(false);
    EXPECT_EQ(engine.FindFirst<Recorder>(), nullptr);
    EXPECT_NE(engine.FindFirst<Recorder>(true), nullptr);
    auto& shown = SceneObject::Create("shown").AddComponent<Recorder>("s");
    // "hidden" was created first and holds a Recorder too, so getting "shown" proves that the
    // search passes over inactive objects.
    EXPECT_EQ(engine.FindFirst<Recorder>(), &shown);
}

TEST_F(LifecycleTest, WorldAndLocalTransformsCompose) {
    auto& parent = SceneObject::Create("p");
    parent.GetTransform().SetLocalPosition({2, 1, 0});
    parent.GetTransform().SetLocalRotationZ(90);
    parent.GetTransform().SetLocalScale({2, 2, 1});
    auto& child = SceneObject::Create("c", &parent);
    child.GetTransform().SetLocalPosition({1, 0, 0});
    // The parent's scale applies first, then its rotation, then its position: (1,0,0) doubles to
    // (2,0,0), turns by 90 degrees to (0,2,0) and moves by (2,1,0) to (2,3,0).
    const Vec3 world = child.GetTransform().Position();
    EXPECT_NEAR(world.x, 2, 1e-5);
    EXPECT_NEAR(world.y, 3, 1e-5);
    // SetPosition takes a world position, so the local one must be worked out backwards through
    // the parent's scale, rotation and position.
    child.GetTransform().SetPosition({0, 0, 0});
    EXPECT_NEAR(child.GetTransform().Position().x, 0, 1e-5);
    EXPECT_NEAR(child.GetTransform().Position().y, 0, 1e-5);
    // Without a parent, local and world are the same, so the former parent's 90 degrees and scale
    // of 2 must now appear in the child's own local values.
    child.SetParent(nullptr);  // keeps the world pose
    EXPECT_NEAR(child.GetTransform().LocalPosition().x, 0, 1e-5);
    EXPECT_NEAR(child.GetTransform().LocalRotationZ(), 90, 1e-5);
    EXPECT_NEAR(child.GetTransform().LocalScale().x, 2, 1e-5);
}

namespace lookup {
struct Base : Component {};
struct Derived : Base {};
struct Other : Component {};
// Not a Component, so a look-up for it has to cast across from the Component side of an object
// such as WithInterface.
struct Interface {
    virtual ~Interface() = default;
};
struct WithInterface : Component, Interface {};
}  // namespace lookup

TEST_F(LifecycleTest, LookUpsByTypeAnswerAlikeEveryTime) {
    // Look-ups remember which concrete types are which; asking again, and for objects made later,
    // must give what a fresh dynamic_cast gives.
    using namespace lookup;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        auto& o = SceneObject::Create("holder");
        auto& other = o.AddComponent<Other>();
        auto& derived = o.AddComponent<Derived>();
        auto& base = o.AddComponent<Base>();
        auto& with = o.AddComponent<WithInterface>();
        EXPECT_EQ(o.GetComponent<Other>(), &other);
        EXPECT_EQ(o.GetComponent<Base>(), &derived);  // the first that is a Base
        EXPECT_EQ(o.GetComponents<Base>(), (std::vector<Base*>{&derived, &base}));
        EXPECT_EQ(o.GetComponent<Derived>(), &derived);
        // The Interface part lies at another address than the Component part of the same object,
        // so the look-up must convert the pointer and not just reinterpret it.
        EXPECT_EQ(o.GetComponent<Interface>(), static_cast<Interface*>(&with));
        EXPECT_EQ(o.GetComponents<Component>().size(), 4u);
        SceneObject::Destroy(&o);
        host.RunFrame();
    }
}

}  // namespace
