/*
 * Checks how the shield behind popups looks, fades and passes taps on. Tests open popups through
 * Core, step frames on the host, press a corner the popup's panel does not cover, then read the
 * shield list, the screen list and the recorded event strings. One shield can serve several popups
 * in turn, so many checks ask which popup it currently acts for. Opening clips must finish before
 * a press counts, since a transparent top shield swallows taps while a clip plays.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/screens/UnscaledAnimation.h"
#include "tests/game/screens/FrameworkFixture.h"

using namespace testing_support;
using game::Core;

namespace {

class ShieldTest : public FrameworkTest {
protected:
    ShieldTest() { Boot(); }
    // Runs two frames past the moment the animation count reaches zero, so a check or press never
    // falls on the very frame in which a clip ends.
    void Settle() {
        host.RunUntil([&] { return Screens().AnimatingScreens() <= 0; }, 2);
        host.RunFrames(2);
    }
    float ShieldAlpha(const game::ShieldController* shield) {
        return shield->Object().GetComponent<engine::Image>()->color.a;
    }
    /// Press, hold for a few frames and release in the screen's lower left corner (on the shield,
    /// off the popup's panel).
    void PressShield() {
        host.PointerDown({20, 20});
        host.RunFrames(3);
        host.PointerUp({20, 20});
        host.RunFrame();
    }
};

TEST_F(ShieldTest, AlphaFollowsTheRequestOrTheShieldColour) {
    // The trailing 0.5f is the requested shield alpha; the PopupB call further down leaves that
    // argument out.
    Core::Add<PopupA>("PopupA", "ScaleShow", "ScaleHide", "", false, {}, true, true, {}, false, false, true, 0.5f);
    game::ShieldController* shield = Shields().GetTopShield();
    ASSERT_NE(shield, nullptr);
    EXPECT_FLOAT_EQ(ShieldAlpha(shield), 0.5f);
    EXPECT_EQ(shield->Object().GetComponent<engine::Image>()->color.r, 0.f);
    Settle();
    // Re-targeted to a screen opened with the default alpha (-1), it takes the colour's own 0.8.
    Core::Add<PopupB>("PopupB", "ScaleShow", "ScaleHide", "", false, {}, true, true, {}, false, false, true);
    // The same pointer shows that the shield moved up to PopupB and that no second one was made on
    // top.
    EXPECT_EQ(Shields().GetTopShield(), shield);
    EXPECT_FLOAT_EQ(ShieldAlpha(shield), 0.8f);
}

TEST_F(ShieldTest, TapsOnAShieldActForThePopupAboveIt) {
    struct Case {
        const char* name;
        bool closeOnTap;
        std::function<void()> open;
        std::vector<std::string> events;
        bool closed;
    };
    // A popup with its own shield handlers gets hold, release and tap and stays open whatever the
    // setting. The other popups react to a tap when close-on-tap is on: one with a back key
    // handler receives the key, a plain one closes.
    const std::vector<Case> cases = {
        {"shield behaviour, close-on-tap off",
         false,
         [] { Core::Add<ShieldPopup>("ShieldPopup"); },
         {"Shield.hold", "Shield.release", "Shield.tap"},
         false},
        {"shield behaviour, close-on-tap on",
         true,
         [] { Core::Add<ShieldPopup>("ShieldPopup"); },
         {"Shield.hold", "Shield.release", "Shield.tap"},
         false},
        {"back key, close-on-tap on", true, [] { Core::Add<BackPopup>("BackPopup"); }, {"Back.key"}, false},
        {"plain, close-on-tap on", true, [] { Core::Add<PopupB>("PopupB"); }, {}, true},
        {"plain, close-on-tap off", false, [] { Core::Add<PopupB>("PopupB"); }, {}, false},
        {"back key, close-on-tap off", false, [] { Core::Add<BackPopup>("BackPopup"); }, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Core::DestroyAll();
        host.RunFrame();
        // Cleared after the teardown frame, so that events from the previous case's popup going
        // away cannot count for this one.
        ScreenEvents().clear();
        Core::Set("Screens", "Animations", "", "", 1, "", false, c.closeOnTap);
        c.open();
        Settle();
        PressShield();
        Settle();
        EXPECT_EQ(ScreenEvents(), c.events);
        EXPECT_EQ(Screens().ScreenList().empty(), c.closed);
    }
}

TEST_F(ShieldTest, ShowingAShieldThatIsFadingOutKeepsIt) {
    game::ShieldController* shield = Shields().CreateShield(true);
    host.RunFrames(20);
    Shields().HideShield(shield);
    host.RunFrames(5);  // halfway through the 0.2 s fade-out
    Shields().ShowShield(shield);
    EXPECT_EQ(shield->GetUnscaledAnimation()->CurrentClipName(), "ShieldShow");
    // Long enough for the interrupted 0.2 s fade-out to have ended; had the hide still taken
    // effect, the list size or the active flag would show it.
    host.RunFrames(30);
    EXPECT_EQ(Shields().ShieldList().size(), 1u);
    EXPECT_TRUE(shield->Object().ActiveSelf());
}

TEST_F(ShieldTest, HideAllThenShowAllFadesEveryShieldOutAndBackWithoutDestroyingAny) {
    Core::Add<PopupA>("PopupA");
    Settle();
    // The last argument is false here, and the list then holds two shields; with true, as in the
    // alpha test, PopupB takes over the existing one.
    Core::Add<PopupB>("PopupB", "ScaleShow", "ScaleHide", "", false, {}, true, true, {}, false, false, false);
    Settle();
    ASSERT_EQ(Shields().ShieldList().size(), 2u);
    Core::HideShield();
    host.RunFrames(30);
    for (auto* s : Shields().ShieldList()) EXPECT_NEAR(s->Object().GetComponent<engine::CanvasGroup>()->alpha, 0, 1e-4);
    Core::ShowShield();
    host.RunFrames(30);
    ASSERT_EQ(Shields().ShieldList().size(), 2u);
    for (auto* s : Shields().ShieldList()) EXPECT_NEAR(s->Object().GetComponent<engine::CanvasGroup>()->alpha, 1, 1e-4);
    Core::DestroyShield();
    EXPECT_TRUE(Shields().ShieldList().empty());
}

TEST_F(ShieldTest, TheTransparentTopShieldBlocksTapsWhileAClipPlays) {
    Core::Set("Screens", "Animations", "", "", 1, "", false, true);  // a tap on the shield would close
    Core::Add<PopupB>("PopupB");
    EXPECT_TRUE(Shields().TransparentTopShield()->ActiveSelf());
    // Pressed without Settle, while PopupB's opening clip still runs; after Settle the same tap
    // would close the popup.
    host.PointerDown({20, 20});
    host.RunFrame();
    host.PointerUp({20, 20});
    host.RunFrame();
    EXPECT_EQ(Screens().ScreenList().size(), 1u);  // swallowed by the top shield
    Settle();
    EXPECT_FALSE(Shields().TransparentTopShield()->ActiveSelf());
}

}  // namespace

namespace {

class SharedShieldTest : public testing_support::FrameworkTest {};

TEST_F(SharedShieldTest, AShieldSharedByAHiddenPopupActsForTheOneAboveAndComesBack) {
    Boot();
    Core::Set("Screens", "Animations", "", "", 1, "", false, true);  // taps close plain popups
    Core::Add<testing_support::PopupA>("PopupA");
    host.RunFor(1);
    Core::Add<testing_support::ShieldPopup>("ShieldPopup");  // hides PopupA, shares its shield
    host.RunFor(1);
    ASSERT_EQ(Shields().ShieldList().size(), 1u);
    host.PointerDown({20, 20});
    host.RunFrame();
    host.PointerUp({20, 20});
    host.RunFrame();
    // The tap reaches ShieldPopup although the shield was first made for PopupA, and close-on-tap
    // does not close it.
    EXPECT_EQ(testing_support::ScreenEvents(),
              (std::vector<std::string>{"Shield.hold", "Shield.release", "Shield.tap"}));
    Core::Close();
    host.RunFor(1);
    // Given back to PopupA: a tap now closes it.
    host.PointerDown({20, 20});
    host.RunFrame();
    host.PointerUp({20, 20});
    host.RunFor(1);
    EXPECT_TRUE(Screens().ScreenList().empty());
}

}  // namespace
