/*
 * Checks how show and hide clips play on screens: their timing with game time stopped, the end
 * callback, the distance an edge clip travels, where clips are looked up and which object carries
 * them. Each test boots the framework through the fixture, adds a screen with the static Core
 * calls, then steps the headless host frame by frame and reads the pose. Expected frame counts
 * come from Frames(), which turns seconds into 1/60 s frames, plus the 4-frame delay before a show
 * clip moves.
 */
#include <gtest/gtest.h>

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/AnimationPosition.h"
#include "game/screens/UnscaledAnimation.h"
#include "tests/game/screens/FrameworkFixture.h"

using namespace testing_support;
using game::Core;

namespace {

class ClipTest : public FrameworkTest {};

TEST_F(ClipTest, ShowClipRunsInRealTimeAtTimeScaleZero) {
    // ScaleShow lasts 0.25 s; at speed 1.5 it takes 0.1667 s of real time after the 4-frame delay.
    Boot(1.5f);
    // Time stops before the screen is added, so delay and clip both run on real time; the last
    // check shows that playing the clip leaves the scale at 0.
    engine::Time::SetTimeScale(0);
    Core::Add<PopupA>("PopupA");
    auto* popup = &Core::GetScreenManager()->GetTopScreen()->Object();
    EXPECT_NEAR(popup->GetTransform().LocalScale().x, 0.7f, 1e-4);  // held at the first pose
    host.RunFrames(4);
    EXPECT_NEAR(popup->GetTransform().LocalScale().x, 0.7f, 1e-4);  // still held through the delay
    int frames = 0;
    // The cap of 100 ends the loop if the counter never drops. Frames(0.25 / 1.5) is 10, so 10 to
    // 12 frames pass the checks below.
    while (Core::GetScreenManager()->AnimatingScreens() > 0 && frames < 100) {
        host.RunFrame();
        ++frames;
    }
    EXPECT_GE(frames, Frames(0.25 / 1.5));
    EXPECT_LE(frames, Frames(0.25 / 1.5) + 2);
    EXPECT_NEAR(popup->GetTransform().LocalScale().x, 1.f, 1e-4);
    EXPECT_EQ(engine::Time::TimeScale(), 0.f);
}

TEST_F(ClipTest, UnscaledAnimationEndsOneFrameAfterTheLastPoseAndLoopsNeverEnd) {
    struct Case {
        engine::WrapMode wrap;
        bool ends;
    };
    for (const Case c : {Case{engine::WrapMode::Once, true}, Case{engine::WrapMode::Loop, false}}) {
        engine::SceneObject& o = engine::SceneObject::Create("Clip");
        auto clip = std::make_shared<engine::AnimationClip>("Grow", 0.5f, c.wrap);
        clip->SetCurve("", engine::ClipProperty::LocalScaleX, engine::AnimationCurve::Linear(0, 0, 0.5f, 1));
        auto& player = o.AddComponent<engine::ClipPlayer>();
        // With automatic play off, the clip can start only through ua.Play, so the frame count
        // begins at a known point.
        player.playAutomatically = false;
        player.AddClip(clip, "Grow");
        auto& ua = o.AddComponent<game::UnscaledAnimation>();
        engine::Time::SetTimeScale(0);
        std::vector<std::string> ended;
        ua.Play("Grow", [&](const std::string& name) { ended.push_back(name); });
        // 0.5 s is 30 frames, which brings the linear curve from 0 to exactly its last value, 1.
        host.RunFrames(Frames(0.5));
        if (c.ends) {
            EXPECT_NEAR(o.GetTransform().LocalScale().x, 1.f, 1e-4);
            EXPECT_TRUE(ended.empty());  // the last pose is sampled first
            host.RunFrame();
            EXPECT_EQ(ended, (std::vector<std::string>{"Grow"}));
            EXPECT_FALSE(ua.IsPlaying());
        } else {
            // 120 more frames are four further rounds of the 0.5 s loop, enough for a wrongly
            // reported end to show.
            host.RunFrames(Frames(2));
            EXPECT_TRUE(ended.empty());
            EXPECT_TRUE(ua.IsPlaying());
        }
        // The callback refers to `ended`, so the object is destroyed and a frame run while that
        // vector is still in scope.
        engine::SceneObject::Destroy(&o);
        host.RunFrame();
    }
}

TEST_F(ClipTest, EdgeClipTravelsToTheRealScreenEdge) {
    // RightShow starts 720 units right of its place; on a wider screen the distance grows.
    struct Case {
        int width, height;
        float startX;
    };
    // 1080/1920 is 1.25 times as wide for its height as 1080/2400, and 720 * 1.25 = 900.
    for (const Case c : {Case{1080, 2400, 720}, Case{1080, 1920, 900}}) {
        SCOPED_TRACE(c.height);
        engine::Engine fresh;  // the framework starts afresh on each engine
        game::AddGameSubsystems(fresh);
        fresh.SetScreenSize(c.width, c.height);
        game::LayoutLibrary::RegisterAssets(std::string(BURROWFIG_TESTS_DIR) + "/../assets");
        game::LayoutComponents::Register<PopupA>(
            "PopupA", [](game::LayoutBindings<PopupA>& b) { b.Action("OnOk", &PopupA::OnOk); });
        game::LayoutLibrary::RegisterTemplateFolder(std::string(BURROWFIG_TESTS_DIR) + "/fixtures/screens", "Screens");
        // Frames must come from this host, as the fixture's `host` drives the fixture's engine.
        // Boot() can be reused because it makes only static Core calls.
        engine::HeadlessHost freshHost(fresh);
        Boot();
        Core::Add<PopupA>("PopupA", game::ScreenAnimation::RightShow, game::ScreenAnimation::LeftHide);
        ASSERT_NE(Core::GetScreenManager()->GetTopScreen(), nullptr);
        auto* rect = Core::GetScreenManager()->GetTopScreen()->Object().GetComponent<engine::RectTransform>();
        EXPECT_NEAR(rect->AnchoredPosition().x, c.startX, 0.01f);
        // 4 frames of delay, 18 for 0.3 s and 2 to spare: 24 in all.
        freshHost.RunFrames(4 + Frames(0.3) + 2);
        EXPECT_NEAR(rect->AnchoredPosition().x, 0, 0.01f);
    }
}

TEST_F(ClipTest, ClipsComeFromTheScreenFolderOrTheFallbackAndMissingOnesAreSkipped) {
    Boot();
    // A clip only in the fallback folder is used without a warning.
    Core::Set("Screens", "Clips");
    Core::Add<PopupA>("PopupA", "FadeShow", "NoSuchClip");
    auto* player = Core::GetScreenManager()->GetTopScreen()->Object().GetComponent<engine::ClipPlayer>();
    ASSERT_NE(player, nullptr);
    EXPECT_NE(player->GetState("FadeShow"), nullptr);
    // Nothing has been closed yet, so a missing hide clip is reported as early as the opening of
    // the screen.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Animation Clip not found: Clips/NoSuchClip"));
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "Animation Clip not found: Clips/FadeShow"));
    host.RunFrames(30);
    bool closed = false;
    Core::Close([&] { closed = true; });
    EXPECT_TRUE(closed);  // the missing hide clip ends the close at once
}

TEST_F(ClipTest, ClipsGoOntoTheNamedDescendantOrTheScreenItself) {
    Boot();
    struct Case {
        const char* objectName;
        const char* carrier;
    };
    for (const Case c : {Case{"Panel", "Panel"}, Case{"Missing", "PopupA"}}) {
        SCOPED_TRACE(c.objectName);
        Core::Add<PopupA>("PopupA", "ScaleShow", "ScaleHide", c.objectName);
        auto& screen = Core::GetScreenManager()->GetTopScreen()->Object();
        // The screen's own name is compared first because in the second case the carrier is the
        // screen, not something below it.
        engine::SceneObject* carrier =
            screen.Name() == c.carrier ? &screen : game::ScreenManager::FindChildBFS(screen, c.carrier);
        ASSERT_NE(carrier, nullptr);
        EXPECT_NE(carrier->GetComponent<game::UnscaledAnimation>(), nullptr);
        Core::DestroyAll();
        host.RunFrame();
    }
}

}  // namespace
