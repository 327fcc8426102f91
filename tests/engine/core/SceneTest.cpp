/*
 * Steps the scene manager through host frames and checks what loading and unloading do to objects,
 * events and the app's resume. The fixture registers three scenes whose builders each make two
 * roots, with a Marker on the first, so the number of Markers tells how many built scenes are
 * alive. Handlers on three signals write into one list, which lets a test compare order across
 * them. A load moves on as frames run, so each test keeps the returned operation and runs frames
 * until it is done.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class Marker : public Component {};

/// Counts the resumes it is told of.
class ResumeCounter : public Component {
public:
    // Static, so a test can read it without finding the component; it also outlives the test,
    // which must therefore reset it first.
    static inline int resumes = 0;
    void OnAppPause(bool paused) override { resumes += paused ? 0 : 1; }
};

class SceneTest : public testing_support::EngineTest {
protected:
    SceneTest() {
        for (std::string name : {"Home", "GamePlay", "Overlay"}) {
            // The builder runs when its scene loads, after the loop's name is gone, so it captures
            // a copy.
            engine.Scenes().RegisterScene(name, [name](Scene&) {
                SceneObject::Create(name + " root 1").AddComponent<Marker>();
                SceneObject::Create(name + " root 2");
            });
        }
        // Scoped: the engine outlives this fixture's members and unloads its scenes last.
        connections.emplace_back(engine.Scenes().sceneLoaded.Connect(
            [this](Scene& s, LoadSceneMode) { events.push_back("loaded " + s.Name()); }));
        connections.emplace_back(
            engine.Scenes().sceneUnloaded.Connect([this](Scene& s) { events.push_back("unloaded " + s.Name()); }));
        connections.emplace_back(engine.Scenes().activeSceneChanged.Connect([this](Scene*, Scene* next) {
            events.push_back("active " + (next ? next->Name() : std::string("none")));
        }));
    }
    std::vector<std::string> events;
    // Declared after events and so destroyed before it: the handlers are disconnected while the
    // list they push into still exists.
    std::vector<ScopedConnection> connections;
};

TEST_F(SceneTest, SingleLoadIsSpreadOverFramesWithProgressThenReplaces) {
    auto op = engine.Scenes().LoadSceneAsync("Home");
    ASSERT_TRUE(op);
    std::vector<float> progress;
    while (!op->IsDone()) {
        host.RunFrame();
        // One entry per frame, so the vector's size is also the number of frames the load took.
        progress.push_back(op->Progress());
    }
    EXPECT_EQ(progress.size(), static_cast<size_t>(SceneManager::kLoadFrames));
    EXPECT_LT(progress.front(), 0.9f);
    EXPECT_FLOAT_EQ(progress.back(), 1.f);
    Scene* home = engine.Scenes().ActiveScene();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->Name(), "Home");
    ASSERT_EQ(home->RootCount(), 2u);
    EXPECT_EQ(home->Root(0).Name(), "Home root 1");
    EXPECT_EQ(home->Root(1).Name(), "Home root 2");

    // A handle rather than a pointer, because the next load destroys the Marker and the handle
    // then tests false.
    Handle<Marker> homeMarker(engine.FindFirst<Marker>());
    auto next = engine.Scenes().LoadSceneAsync("GamePlay");
    host.RunUntil([&] { return next->IsDone(); }, 1);
    EXPECT_FALSE(homeMarker);
    // A scene becomes active before its loaded event, and on a replacement the old scene's unload
    // comes before both.
    EXPECT_EQ(events, (std::vector<std::string>{"active Home", "loaded Home", "unloaded Home", "active GamePlay",
                                                "loaded GamePlay"}));
}

TEST_F(SceneTest, AdditiveLoadKeepsTheActiveSceneAndUnloadRemovesOnlyItsObjects) {
    auto home = engine.Scenes().LoadSceneAsync("Home");
    host.RunUntil([&] { return home->IsDone(); }, 1);
    auto overlay = engine.Scenes().LoadSceneAsync("Overlay", LoadSceneMode::Additive);
    host.RunUntil([&] { return overlay->IsDone(); }, 1);
    EXPECT_EQ(engine.Scenes().LoadedScenes().size(), 2u);
    EXPECT_EQ(engine.Scenes().ActiveScene()->Name(), "Home");
    // One Marker from Home and one from Overlay; unloading Overlay must leave Home's.
    EXPECT_EQ(engine.FindAll<Marker>().size(), 2u);
    auto unload = engine.Scenes().UnloadSceneAsync("Overlay");
    host.RunUntil([&] { return unload->IsDone(); }, 1);
    EXPECT_EQ(engine.FindAll<Marker>().size(), 1u);
}

TEST_F(SceneTest, ActivationWaitsWhileNotAllowed) {
    auto op = engine.Scenes().LoadSceneAsync("Home");
    op->allowSceneActivation = false;
    host.RunFrames(10);
    EXPECT_FALSE(op->IsDone());
    // Progress holds at 0.9 while activation is withheld, and one frame after the release is
    // enough to finish.
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    op->allowSceneActivation = true;
    host.RunFrame();
    EXPECT_TRUE(op->IsDone());
}

TEST_F(SceneTest, PersistentObjectsSurviveAndUnknownSceneIsAnError) {
    auto& keeper = SceneObject::Create("keeper");
    SceneObject::DontDestroyOnLoad(keeper);
    Handle<SceneObject> h(&keeper);
    auto op = engine.Scenes().LoadSceneAsync("Home");
    host.RunUntil([&] { return op->IsDone(); }, 1);
    EXPECT_TRUE(h);
    // An unregistered name gives a null operation as well as the logged error, so callers must
    // check before using the result.
    EXPECT_EQ(engine.Scenes().LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Scene 'Nowhere' couldn't be loaded because it has not been registered"));
}

TEST_F(SceneTest, TheStartUpResumeComesOnceTheFirstSceneIsInNotBefore) {
    // A host of a device asks for it before the first frame; the first scene loads over frames.
    engine.Scenes().RegisterScene("Entry", [](Scene&) { SceneObject::Create("Entry").AddComponent<ResumeCounter>(); });
    ResumeCounter::resumes = 0;
    engine.SendResumeOnceStarted();
    auto op = engine.Scenes().LoadSceneAsync("Entry");
    host.RunFrame();
    EXPECT_FALSE(op->IsDone());
    // Asking for the resume must not put the app into the paused state while it waits for the
    // scene.
    EXPECT_FALSE(engine.AppPaused());
    host.RunUntil([&] { return op->IsDone(); }, 1);
    EXPECT_EQ(ResumeCounter::resumes, 1) << "the scene's components take the resume";
    host.RunFrames(5);
    EXPECT_EQ(ResumeCounter::resumes, 1) << "once";
}

}  // namespace
