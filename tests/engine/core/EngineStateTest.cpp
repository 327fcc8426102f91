#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;

namespace {

struct Counter : Subsystem {
    int value = 0;
};

/// Leaves a mark of every kind of engine-wide state in the current engine.
void Mark() {
    Resources::RegisterTemplate("Prefabs/Marked", "Marked", {});
    Prefs::SetInt("marked", 1);
    Physics2D::queriesHitTriggers = false;
    Physics2D::autoSyncTransforms = false;
    Engine::Current().GetOrAddSubsystem<Counter>().value = 7;
}

struct Marks {
    bool templ, prefs, triggersOff, autoSyncOff, counter;
    bool operator==(const Marks&) const = default;
};

Marks Read() {
    return {Resources::LoadTemplate("Prefabs/Marked") != nullptr, Prefs::HasKey("marked"),
            !Physics2D::queriesHitTriggers, !Physics2D::autoSyncTransforms,
            Engine::Current().GetOrAddSubsystem<Counter>().value == 7};
}

constexpr Marks kAll{true, true, true, true, true};
constexpr Marks kNone{false, false, false, false, false};

TEST(EngineStateTest, StateBelongsToOneEngineAndGoesWithIt) {
    {
        Engine first;
        Mark();
        EXPECT_EQ(Read(), kAll);
        {
            Engine inner;  // current while it lives
            EXPECT_EQ(Read(), kNone);
            Mark();
        }
        EXPECT_EQ(Read(), kAll);  // the outer engine's own, untouched by the inner one's going
    }
    Engine later;
    EXPECT_EQ(Read(), kNone);
    EXPECT_EQ(Engine::Current().GetSubsystem<PhysicsWorld>(), nullptr);
}

TEST(EngineStateTest, QueriesSeeAMoveMadeWhileAnotherEngineWasCurrent) {
    // The physics world skips its look at the transforms while its engine's change stamp stands
    // still, so a move must count in the engine that owns the object, whichever is current.
    LogCapture log;
    Engine owner;
    owner.AddSubsystem<PhysicsWorld>();
    SceneObject& box = SceneObject::Create("box");
    box.AddComponent<BoxCollider2D>();
    ASSERT_NE(Physics2D::OverlapPoint({0, 0}), nullptr);
    {
        Engine other;
        box.GetTransform().SetPosition({5, 0, 0});
    }
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_NE(Physics2D::OverlapPoint({5, 0}), nullptr);
}

/// Makes state on first use from inside a frame pass, as lazily made state does.
struct MakesStateWhileAnimating : Subsystem {
    int animated = 0;
    void OnAnimate() override {
        ++animated;
        Engine::Current().GetOrAddSubsystem<Counter>();  // grows the list while it is walked
    }
};

TEST(EngineStateTest, ASubsystemMadeDuringAPassJoinsItSafely) {
    Engine engine;
    auto& maker = engine.GetOrAddSubsystem<MakesStateWhileAnimating>();
    engine.Tick(1.0 / 60);
    engine.Tick(1.0 / 60);
    EXPECT_EQ(maker.animated, 2);
    EXPECT_NE(engine.GetSubsystem<Counter>(), nullptr);
}

/// Makes state on first use while it goes, as a subsystem saving something on its way out would.
struct MakesStateWhileGoing : Subsystem {
    static inline int gone = 0;
    ~MakesStateWhileGoing() override {
        Engine::Current().GetOrAddSubsystem<Counter>();
        ++gone;
    }
};

TEST(EngineStateTest, ASubsystemMadeWhileTheEngineGoesIsFreedToo) {
    MakesStateWhileGoing::gone = 0;
    {
        Engine engine;
        engine.GetOrAddSubsystem<MakesStateWhileGoing>();
        engine.GetOrAddSubsystem<Counter>();  // freed before the one that makes it again
    }
    EXPECT_EQ(MakesStateWhileGoing::gone, 1);  // and the sanitizers see no leak or stale use
}

}  // namespace
