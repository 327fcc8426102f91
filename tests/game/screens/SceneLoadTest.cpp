/*
 * Drives scene loads through Core::Load and steps the host by frames to see what is on screen at
 * which moment. A single load first covers the screen, then clears the popups, loads, brings its
 * progress to 1 and uncovers; an additive load skips the cover and leaves the popups alone. Both
 * kinds of cover are tried: the shield with its clip, and a custom LoadingCover that writes its
 * calls to the shared ScreenEvents list. Other tests check what a load does to canvas scalers and
 * the background camera, and how a timed loading overlay gives way to an untimed one.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "game/screens/ISceneLoading.h"
#include "game/screens/LoadingManager.h"
#include "game/screens/SceneManager.h"
#include "tests/game/screens/FrameworkFixture.h"

using namespace testing_support;
using game::Core;

namespace {

/// A custom scene-loading screen that records the progress it was shown.
class LoadingCover : public engine::Component, public game::ISceneLoading {
public:
    void Show() override { ScreenEvents().push_back("cover.show"); }
    void Hide() override { ScreenEvents().push_back("cover.hide"); }
    // Counts in the frame budget of the custom cover test: progress can start only after these 0.1
    // s of showing.
    float ShowDuration() override { return 0.1f; }
    float HideDuration() override { return 0.1f; }
};

class SceneLoadTest : public FrameworkTest {
protected:
    SceneLoadTest() {
        game::LayoutComponents::Register<LoadingCover>("LoadingCover");
        // Holds both a camera and a canvas scaler, so one scene serves the background camera test
        // and the screen shape test.
        engine.Scenes().RegisterScene("WithCamera", [](engine::Scene&) {
            engine::SceneObject::Create("Main Camera").AddComponent<engine::Camera>();
            auto& canvas = engine::SceneObject::Create("Canvas");
            canvas.AddComponent<engine::Canvas>();
            canvas.AddComponent<engine::CanvasScaler>();
        });
        Boot();
    }
    bool Loaded(const char* name) { return engine.Scenes().GetSceneByName(name) != nullptr; }
};

TEST_F(SceneLoadTest, ScreensAreClearedAndTheLoadStartsOnceTheShieldCoversEvenAtTimeScaleZero) {
    // "ShieldShow" lasts 0.2 s of real time at animation speed 1, 0.1333 s at 1.5.
    struct Case {
        float speed;
    };
    // At 60 frames a second the cover takes 12 frames at speed 1 and 8 at speed 1.5.
    for (const Case c : {Case{1}, Case{1.5f}}) {
        SCOPED_TRACE(c.speed);
        Core::Set("Screens", "Animations", "", "", c.speed);
        // With game time stopped, a cover or load that waited on scaled time would not end, and
        // the loop below would run into its limit.
        engine::Time::SetTimeScale(0);
        Core::Add<PopupA>("PopupA");
        // Longer than PopupA's show clip, so the popup stands still in the stack when the load
        // begins.
        host.RunFrames(30);
        engine::TraceCapture trace;
        BlankScene* received = nullptr;
        Core::Load<BlankScene>("Blank", engine::LoadSceneMode::Single, [&](BlankScene* s) { received = s; });
        EXPECT_EQ(Core::asyncOperationProgress(), 0.f);
        int frames = 0;
        // The limit of 100 frames turns a stack that is not cleared into a failed check instead of
        // an endless loop.
        while (!Screens().ScreenList().empty() && frames < 100) {
            host.RunFrame();
            ++frames;
        }
        const int cover = Frames(0.2 / c.speed);
        // Fewer frames would mean the popup vanished in plain view, before the shield was opaque.
        EXPECT_GE(frames, cover);
        EXPECT_LE(frames, cover + 1);
        EXPECT_TRUE(Shields().ShieldList().empty());
        host.RunUntil([&] { return received != nullptr; }, 1);
        ASSERT_NE(received, nullptr);
        host.RunFrame();
        EXPECT_EQ(Core::asyncOperationProgress(), 1.f);
        EXPECT_EQ(Core::GetSceneManager()->LastLoadedSceneName(), "Blank");
        host.RunFrames(Frames(0.5));
        EXPECT_FALSE(Core::GetGeneralManager()->SceneShield()->Object().ActiveSelf());  // uncovered, taps go through
        std::vector<std::string> kinds;
        for (const auto& r : trace.Records())
            if (std::string k = r["kind"]; k.starts_with("scene.load")) kinds.push_back(k);
        // Start and done alone make two records, so at least one more must lie between them.
        ASSERT_GE(kinds.size(), 3u);
        EXPECT_EQ(kinds.front(), "scene.load.start");
        EXPECT_EQ(kinds.back(), "scene.load.done");
    }
}

TEST_F(SceneLoadTest, AdditiveLoadHasNoCoverAndKeepsTheScreens) {
    Core::Add<PopupA>("PopupA");
    BlankScene* received = nullptr;
    Core::Load<BlankScene>("Blank", engine::LoadSceneMode::Additive, [&](BlankScene* s) { received = s; });
    // Checked straight after the call: a cover would already be playing its clip here.
    EXPECT_FALSE(Core::GetGeneralManager()->SceneShield()->IsPlaying());
    host.RunFrames(engine::SceneManager::kLoadFrames + 1);
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(Screens().ScreenList().size(), 1u);
}

TEST_F(SceneLoadTest, LoadStopsWaitingRequestsButKeepsScreensUntilTheCover) {
    Core::Add<PopupA>("PopupA");
    Core::Add<PopupB>("PopupB");  // waits for PopupA's show clip
    Core::Load<BlankScene>("Blank");
    // The load drops PopupB's waiting request inside the call, while PopupA stays visible until
    // the cover hides its removal.
    EXPECT_TRUE(Screens().ScreenRoutines().empty());
    EXPECT_EQ(Screens().ScreenList().size(), 1u);
    host.RunFrames(60);
    EXPECT_TRUE(Screens().ScreenList().empty());
    EXPECT_TRUE(Loaded("Blank"));
}

TEST_F(SceneLoadTest, CanvasScalersFollowTheScreenShape) {
    struct Case {
        int width, height;
        float match;
    };
    // Width over height is 0.45 for 2400 and about 0.439 for 2460; the switch from match 1 to
    // match 0 lies between the two.
    for (const Case c : {Case{1080, 2400, 1}, Case{1080, 2460, 0}}) {
        SCOPED_TRACE(c.height);
        engine.SetScreenSize(c.width, c.height);
        Core::Load<engine::Component>("WithCamera");
        host.RunFrames(30);
        for (auto* scaler : engine.FindAll<engine::CanvasScaler>(true)) EXPECT_EQ(scaler->matchWidthOrHeight, c.match);
    }
}

TEST_F(SceneLoadTest, ASceneWithItsOwnCameraTurnsTheBackgroundCameraOff) {
    // The same pointer is used across both loads, so this camera must outlive the scenes and be
    // switched off and on, not recreated.
    engine::Camera* background = Core::GetGeneralManager()->BackgroundCamera();
    ASSERT_NE(background, nullptr);
    EXPECT_TRUE(background->Object().ActiveSelf());
    Core::Load<engine::Component>("WithCamera");
    host.RunFrames(30);
    EXPECT_FALSE(background->Object().ActiveSelf());
    Core::Load<BlankScene>("Blank");
    host.RunFrames(30);
    EXPECT_TRUE(background->Object().ActiveSelf());  // unloaded, and the blank scene has none
}

TEST_F(SceneLoadTest, CustomLoadingScreenShowsProgressNoFasterThanItsMinimumDuration) {
    // The third argument names the layout that replaces the shield as cover.
    Core::Set("Screens", "Animations", "LoadingCover");
    Core::Load<BlankScene>("Blank");
    // Show() runs inside Load, before any frame has passed.
    EXPECT_EQ(ScreenEvents(), (std::vector<std::string>{"cover.show"}));
    float last = 0;
    int frames = 0;
    while (!Loaded("Blank") && frames < 120) {
        host.RunFrame();
        ++frames;
        // Progress may stand still between two frames but must not fall back.
        EXPECT_GE(Core::asyncOperationProgress(), last);
        last = Core::asyncOperationProgress();
    }
    // 0.1 s of showing, then at least 0.5 s of progress although the load itself takes 3 frames.
    EXPECT_GE(frames, Frames(0.1 + 0.5));
    // 0.6 s is 36 frames, so the scene has to appear between frames 36 and 39.
    EXPECT_LE(frames, Frames(0.1 + 0.5) + 3);
    // Leaves room for the 0.1 s of hiding, after which the cover's object is switched off.
    host.RunFrames(Frames(0.2));
    EXPECT_EQ(ScreenEvents(), (std::vector<std::string>{"cover.show", "cover.hide"}));
    EXPECT_FALSE(Core::GetSceneManager()->SceneLoading()->ActiveSelf());
}

TEST_F(SceneLoadTest, ATimedLoadingOverlayCancelledByAnUntimedOneStaysUntilHidden) {
    Core::Set("Screens", "Animations", "", "PopupB");
    Core::Loading(true, 2);
    engine::SceneObject* overlay = Core::GetLoadingManager()->LoadingObject();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->ActiveSelf());
    host.RunFrames(Frames(1));
    Core::Loading(true);
    // Four seconds after the first call its 2 s timer would long have fired; the untimed call has
    // to cancel it.
    host.RunFrames(Frames(3));
    EXPECT_TRUE(overlay->ActiveSelf());
    Core::Loading(false);
    EXPECT_FALSE(overlay->ActiveSelf());
    // Timed alone, it hides itself.
    Core::Loading(true, 0.5f);
    host.RunFrames(Frames(0.5) + 1);
    EXPECT_FALSE(overlay->ActiveSelf());
}

}  // namespace
