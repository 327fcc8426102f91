/*
 * Checks the screen stack from the outside: opening, queuing, hiding, closing and clearing popups,
 * with the shields between them. Core::Add creates a screen at once if nothing is in its way, and
 * otherwise leaves a pending request that is served in later frames. ScreenList holds the screens,
 * ShieldList the shields, and ScreenShieldList both in drawing order, which StackNames() turns
 * into names. Counters for loading, animating and pending screens tell when the stack is at rest,
 * and tests wait for that with Settle() before checking an end state.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/screens/LoadingManager.h"
#include "game/screens/ScreenController.h"
#include "tests/game/screens/FrameworkFixture.h"

using namespace testing_support;
using game::Core;
using game::ScreenAnimation;

namespace {

class ScreenStackTest : public FrameworkTest {
protected:
    ScreenStackTest() { Boot(); }
    /// Runs until no screen loads or animates (clips end), at most `seconds`.
    void Settle(double seconds = 2) {
        // Returns at the time limit even if something still runs; the checks that follow then fail
        // rather than the test hanging.
        host.RunUntil([&] { return Screens().AnimatingScreens() <= 0 && Screens().LoadingScreens() <= 0; }, seconds);
        // Two spare frames for work that follows the last clip, such as removing destroyed
        // objects.
        host.RunFrames(2);
    }
};

TEST_F(ScreenStackTest, AddWithNothingToWaitForCreatesTheScreenBeforeReturning) {
    PopupA* loaded = nullptr;
    Core::Add<PopupA>("PopupA", "ScaleShow", "ScaleHide", "", false, [&](PopupA* p) { loaded = p; });
    // The callback has run although no frame was stepped, so the whole creation took place inside
    // Add.
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Object().Name(), "PopupA");
    EXPECT_EQ(Core::PendingScreensCount(), 0);
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"Screen Shield", "PopupA"}));
    EXPECT_EQ(Screens().ScreenRoutines().size(), 1u);
    EXPECT_EQ(Screens().ScreenRoutines()[0].ScreenName, "PopupA");
}

TEST_F(ScreenStackTest, RequestsInOneFrameAreServedAfterThePreviousShowClip) {
    // The show clip starts 4 frames after the screen appears and lasts 0.25 s / speed.
    struct Case {
        float speed;
    };
    for (const Case c : {Case{1}, Case{1.5f}}) {
        SCOPED_TRACE(c.speed);
        Core::DestroyAll();
        Core::Set("Screens", "Animations", "", "", c.speed);
        // Nothing is in the way of this one, so it opens within the call, and its show clip is
        // what the next request has to wait for.
        Core::Add<PopupA>("PopupA");
        PopupB* second = nullptr;
        Core::Add<PopupB>("PopupB", "ScaleShow", "ScaleHide", "", false, [&](PopupB* p) { second = p; });
        EXPECT_EQ(second, nullptr);
        EXPECT_EQ(Core::PendingScreensCount(), 1);
        int frames = 0;
        while (!second && frames < 200) {
            host.RunFrame();
            ++frames;
        }
        // At speed 1 this is 4 + 15 = 19 frames, at speed 1.5 it is 4 + 10 = 14; up to two more
        // are accepted.
        const int expected = 4 + Frames(0.25 / c.speed);
        EXPECT_GE(frames, expected);
        EXPECT_LE(frames, expected + 2);
        EXPECT_EQ(Core::PendingScreensCount(), 0);
        Settle();
    }
}

TEST_F(ScreenStackTest, ClosingTheOnlyPopupFadesItsShieldOutAndEmptiesBothLists) {
    Core::Add<PopupA>("PopupA");
    Settle();
    ASSERT_EQ(StackNames(), (std::vector<std::string>{"Screen Shield", "PopupA"}));
    Core::Close();
    EXPECT_TRUE(Screens().ScreenShieldList().empty());  // left the lists at once
    Settle();
    // Checked only after Settle(), because the shield needs frames to fade while the popup plays
    // its hide clip.
    EXPECT_TRUE(Shields().ShieldList().empty());
    EXPECT_EQ(Screens().ScreenContainer()->ChildCount(), 0u);
    EXPECT_TRUE(Core::IsNoMoreScreen());
}

TEST_F(ScreenStackTest, PopupOverPopupSharesOrAddsAShieldAndCloseRestoresWhatLiesBelow) {
    struct Case {
        const char* name;
        bool hideTopScreen;
        std::vector<std::string> stacked;  // with both popups open
        bool firstActiveOnTop;
        int firstReplays;  // show clips played by the first popup after the close
    };
    // When PopupB hides the screen below, both share one shield, PopupA is inactive and replays
    // its show clip once on return. When it does not, PopupB gets a second shield and PopupA stays
    // active, so nothing is replayed.
    for (const Case& c : {Case{"hide the top screen", true, {"Screen Shield", "PopupA", "PopupB"}, false, 1},
                          Case{"own shield", false, {"Screen Shield", "PopupA", "Screen Shield", "PopupB"}, true, 0}}) {
        SCOPED_TRACE(c.name);
        Core::DestroyAll();
        host.RunFrame();
        Core::Add<PopupA>("PopupA");
        Settle();
        // The last argument decides whether the screen below is hidden; the one before it would
        // destroy that screen and stays false here.
        Core::Add<PopupB>("PopupB", "ScaleShow", "ScaleHide", "", false, {}, true, true, {}, false, false,
                          c.hideTopScreen);
        Settle();
        EXPECT_EQ(StackNames(), c.stacked);
        engine::SceneObject* first =
            Screens().ScreenList()[0]->Object().Parent() ? &Screens().ScreenList()[0]->Object() : nullptr;
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->ActiveSelf(), c.firstActiveOnTop);
        // Starts after both popups are open, so a clip of PopupA seen from here on is a replay.
        engine::TraceCapture trace;
        Core::Close();
        Settle();
        EXPECT_TRUE(first->ActiveSelf());
        EXPECT_EQ(StackNames(), (std::vector<std::string>{"Screen Shield", "PopupA"}));
        EXPECT_EQ(Shields().ShieldList().size(), 1u);
        int replays = 0;
        for (const auto& r : trace.OfKind("clip.played"))
            if (r["object"] == "PopupA" && r["clip"] == "ScaleShow") ++replays;
        EXPECT_EQ(replays, c.firstReplays);
    }
}

TEST_F(ScreenStackTest, DestroyTopScreenHandsTheShieldToTheNewScreenWithoutAnEvent) {
    Core::Add<PopupA>("PopupA");
    Settle();
    std::vector<int> counts;
    // Added after PopupA has opened, so the list of counts starts with PopupB.
    auto listener = Core::AddListener(Core::OnScreenChangedDelegate([&](int n) { counts.push_back(n); }));
    // Kept for comparing pointers: after the change the same shield must be on top, not a new one
    // that looks alike.
    game::ShieldController* shield = Shields().GetTopShield();
    Core::Add<PopupB>("PopupB", "ScaleShow", "ScaleHide", "", false, {}, true, true, {}, false, true);
    EXPECT_EQ(counts, (std::vector<int>{2}));  // PopupB joined; PopupA left without an event
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"Screen Shield", "PopupB"}));
    EXPECT_EQ(Shields().GetTopShield(), shield);
    Core::RemoveListener(listener);
}

TEST_F(ScreenStackTest, UseExistingScreenBringsItBackToTheTopWithoutLoadingAnother) {
    Core::Add<PopupA>("PopupA");
    Settle();
    // The screen below is neither destroyed nor hidden, so each popup has its own shield. That
    // makes 2 screens + 2 shields = 4 children, the number checked at the end.
    Core::Add<PopupB>("PopupB", "ScaleShow", "ScaleHide", "", false, {}, true, true, {}, false, false, false);
    Settle();
    int changed = 0, added = 0;
    auto c1 = Core::AddListener(Core::OnScreenChangedDelegate([&](int) { ++changed; }));
    auto c2 = Core::AddListener(Core::OnScreenAddedDelegate([&](const std::string& to, const std::string& from, bool) {
        EXPECT_EQ(to, "PopupA");
        EXPECT_EQ(from, "PopupB");
        ++added;
    }));
    // The fifth argument asks for the existing screen. The stack still holds two screens, so the
    // change event stays silent, while the added event fires once with PopupB as the screen it
    // came from.
    Core::Add<PopupA>("PopupA", "ScaleShow", "ScaleHide", "", true);
    Settle();
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(added, 1);
    ASSERT_EQ(Screens().ScreenList().size(), 2u);
    EXPECT_EQ(Screens().GetTopScreen()->Object().Name(), "PopupA");
    EXPECT_EQ(StackNames().back(), "PopupA");
    EXPECT_EQ(Screens().ScreenContainer()->ChildCount(), 4u);  // no third screen was made
}

TEST_F(ScreenStackTest, BackKeyGoesToTheTopScreen) {
    struct Case {
        const char* name;
        bool keyBackScreen;
        bool overlayShowing;
        std::vector<std::string> events;
        size_t screensLeft;
    };
    // BackPopup records the key and stays open. PopupA is closed by the framework and not through
    // its button, so no "A.ok" appears. With the overlay up the key does nothing and the screen
    // stays.
    for (const Case& c :
         {Case{"IKeyBack handles it", true, false, {"Back.key"}, 1}, Case{"plain screen closes", false, false, {}, 0},
          Case{"loading overlay shows", false, true, {}, 1}}) {
        SCOPED_TRACE(c.name);
        Core::DestroyAll();
        ScreenEvents().clear();
        // The overlay's screen must be named before Loading() is called, because Loading() has
        // nothing to show otherwise.
        Core::Set("Screens", "Animations", "", c.overlayShowing ? "PopupB" : "");
        if (c.keyBackScreen) Core::Add<BackPopup>("BackPopup");
        else Core::Add<PopupA>("PopupA");
        Core::Loading(c.overlayShowing);
        Settle();
        host.Back();
        host.RunFrame();
        Settle();
        EXPECT_EQ(ScreenEvents(), c.events);
        EXPECT_EQ(Screens().ScreenList().size(), c.screensLeft);
        // Takes the overlay down so that it cannot swallow the key of a later case.
        Core::Loading(false);
    }
}

TEST_F(ScreenStackTest, ScreenDestroyedFromOutsideLeavesTheStack) {
    Core::Add<PopupA>("PopupA");
    Core::Add<PopupB>("PopupB");
    Settle();
    std::vector<int> counts;
    auto listener = Core::AddListener(Core::OnScreenChangedDelegate([&](int n) { counts.push_back(n); }));
    // Goes past Core::Close on purpose. The stack has to notice the loss by itself, and its change
    // event then reports the one screen left.
    engine::SceneObject::Destroy(&Screens().GetTopScreen()->Object());
    host.RunFrame();
    EXPECT_EQ(counts, (std::vector<int>{1}));
    ASSERT_EQ(Screens().ScreenList().size(), 1u);
    EXPECT_EQ(Screens().GetTopScreen()->Object().Name(), "PopupA");
}

TEST_F(ScreenStackTest, ClearingDuringPendingRequestsZeroesEveryCounter) {
    Core::Add<PopupA>("PopupA");
    Core::Add<PopupB>("PopupB");
    // Its condition never becomes true, so this request would wait for ever. PopupA opens at once,
    // which leaves PopupB and BackPopup as the 2 pending.
    Core::Add<BackPopup>("BackPopup", "ScaleShow", "ScaleHide", "", false, {}, true, true, [] { return false; });
    EXPECT_EQ(Core::PendingScreensCount(), 2);
    // As a scene load does: the waiting requests stop, then the stack is cleared.
    Core::StopAllAddScreenRoutines();
    Core::DestroyAll();
    EXPECT_EQ(Core::PendingScreensCount(), 0);
    EXPECT_TRUE(Core::IsNoMoreScreen());
    // The cleared popup's clip routine ends after its frame delay; the new popup's clip, which
    // runs longer, must still be counted then.
    Core::Add<PopupA>("PopupA");
    EXPECT_EQ(Screens().AnimatingScreens(), 1);
    // 8 frames lie past the old routine's 4-frame delay but well before the new clip ends at about
    // 4 + 15 = 19. If the old routine still lowered the counter, it would read 0 here.
    host.RunFrames(8);
    EXPECT_EQ(Screens().AnimatingScreens(), 1);
    Settle();
    EXPECT_EQ(Shields().ShieldList().size(), 1u);
    EXPECT_EQ(Screens().AnimatingScreens(), 0);
}

TEST_F(ScreenStackTest, CloseWithNoClipDestroysAndCallsBackWithinTheCall) {
    Core::Add<PopupA>("PopupA");
    Settle();
    engine::SceneObject* popup = &Screens().GetTopScreen()->Object();
    bool closed = false;
    // With no hide clip there is nothing to wait for, so the list, the destruction and the
    // callback are all done when Close returns.
    Core::Close([&] { closed = true; }, ScreenAnimation::None);
    EXPECT_TRUE(closed);
    // The object is marked here but can still be read, as no frame has run since.
    EXPECT_TRUE(popup->IsPendingDestroy());
    EXPECT_TRUE(Screens().ScreenList().empty());
}

TEST_F(ScreenStackTest, ATapOnItsButtonRunsTheBoundAction) {
    Core::Add<PopupA>("PopupA");
    Settle();
    engine::SceneObject* button = game::ScreenManager::FindChildBFS(Screens().GetTopScreen()->Object(), "OkButton");
    ASSERT_NE(button, nullptr);
    // Sends a real pointer press and release through the canvas, so hit testing is covered along
    // with the binding to OnOk, which records "A.ok" and closes the popup.
    TapObject(*button);
    EXPECT_EQ(ScreenEvents(), (std::vector<std::string>{"A.ok"}));
    Settle();
    EXPECT_TRUE(Screens().ScreenList().empty());
}

TEST_F(ScreenStackTest, ScreensThatCannotOpenLeaveTheStackAsItWas) {
    struct Case {
        const char* screen;
        std::string error;
    };
    // The three ways to fail: no such template, a template that does not parse, and one that loads
    // but lacks the requested component.
    for (const Case& c : {Case{"NoSuchScreen", "Screen not found: Screens/NoSuchScreen"},
                          Case{"BrokenPopup", "BrokenPopup.json: children[0].size: expected two numbers [x, y]"},
                          Case{"PopupB", "Screen Screens/PopupB has no component of the requested screen type"}}) {
        SCOPED_TRACE(c.screen);
        // Drops lines from the case before, so the error found below belongs to this request.
        log.Clear();
        Core::Add<PopupA>("PopupA");
        Settle();
        const auto before = StackNames();
        Core::Add<BackPopup>(c.screen);  // PopupB's layout has no BackPopup
        Settle();
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error));
        EXPECT_EQ(StackNames(), before);
        EXPECT_EQ(Core::PendingScreensCount(), 0);
        EXPECT_EQ(Screens().LoadingScreens(), 0);
        EXPECT_FALSE(Shields().TransparentTopShield()->ActiveSelf());
        // Adding a screen normally hides the one below, so this shows that a failed request leaves
        // PopupA visible or brings it back.
        EXPECT_TRUE(Screens().GetTopScreen()->Object().ActiveSelf());
        Core::DestroyAll();
        host.RunFrame();
    }
}

// A plain TEST, since the ScreenStackTest constructor would boot the framework. Here neither the
// game's subsystems nor Init are set up, so the getters must report null, zero or empty, and the
// calls must simply return.
TEST(CoreWithoutInit, DoesNothingAndReportsAnEmptyStack) {
    engine::Engine engine;
    game::Core::Add<PopupA>("PopupA");
    EXPECT_EQ(game::Core::PendingScreensCount(), 0);
    EXPECT_TRUE(game::Core::IsNoMoreScreen());
    EXPECT_EQ(game::Core::Top(), nullptr);
    EXPECT_EQ(game::Core::Canvas(), nullptr);
    EXPECT_EQ(game::Core::asyncOperationProgress(), 0.f);
    game::Core::Close();
    game::Core::Load<BlankScene>("Blank");
}

}  // namespace

namespace {

// Separate from ScreenStackTest, whose constructor already boots; this test calls Boot() itself
// before it starts capturing.
class ScreenTraceTest : public testing_support::FrameworkTest {};

TEST_F(ScreenTraceTest, OpeningHidingAndClosingAreTracedByScreenName) {
    Boot();
    engine::TraceCapture trace;
    Core::Add<PopupA>("PopupA");
    host.RunFor(1);
    Core::Add<PopupB>("PopupB");  // hides PopupA under it
    host.RunFor(1);
    Core::Close();
    host.RunFor(1);
    std::vector<std::string> seen;
    // Keeps the records whose kind starts with "screen." and joins kind and name, so that order
    // and names are compared in one step.
    for (const auto& r : trace.Records())
        if (std::string kind = r["kind"]; kind.starts_with("screen."))
            seen.push_back(kind + " " + std::string(r["name"]));
    // The order matters: PopupA is hidden before PopupB counts as opened, and PopupB is closed
    // before PopupA is shown again.
    EXPECT_EQ(seen, (std::vector<std::string>{"screen.opened PopupA", "screen.hidden PopupA", "screen.opened PopupB",
                                              "screen.closed PopupB", "screen.shown PopupA"}));
    // One shield event for two popups, because PopupB takes over the shield that PopupA already
    // had.
    EXPECT_EQ(trace.OfKind("shield.shown").size(), 1u);
}

}  // namespace
