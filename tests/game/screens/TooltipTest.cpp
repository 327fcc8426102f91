#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/screens/TooltipManager.h"
#include "game/screens/UnscaledAnimation.h"
#include "tests/game/screens/FrameworkFixture.h"

using namespace testing_support;
using game::Core;

namespace {

class TooltipTest : public FrameworkTest {
protected:
    TooltipTest() {
        // 1080 x 1600 pixels with the canvas matching the height: a canvas 1080 units wide.
        engine.SetScreenSize(1080, 1600);
        Boot();
        Core::Set("Screens", "Animations", "", "", 1, "TestTooltip");
    }
    /// A world point (canvas space, origin lower left) at an anchored x from the canvas centre.
    static engine::Vec3 AtAnchoredX(float x) { return {540 + x, 800, 0}; }
};

TEST_F(TooltipTest, StaysPaddingInsideTheCanvasEdges) {
    struct Case {
        float requested, placed;
    };
    for (const Case c : {Case{-500, -430}, Case{500, 430}, Case{0, 0}, Case{-430, -430}}) {
        SCOPED_TRACE(c.requested);
        Core::ShowTooltip("Hello", AtAnchoredX(c.requested));
        game::TooltipBaseController* tooltip = Core::GetTooltipManager()->Tooltip();
        ASSERT_NE(tooltip, nullptr);
        EXPECT_NEAR(tooltip->StartPosition().x, c.placed, 0.01f);
        EXPECT_NEAR(tooltip->StartPosition().y, 0, 0.01f);
    }
}

TEST_F(TooltipTest, RisesOverItsClipAndHidesAtTheEnd) {
    Core::ShowTooltip("Hello", AtAnchoredX(0), 100);
    game::TooltipBaseController* tooltip = Core::GetTooltipManager()->Tooltip();
    auto* rect = tooltip->Object().GetComponent<engine::RectTransform>();
    EXPECT_EQ(tooltip->Object().GetComponentInChildren<engine::Text>()->text, "Hello");
    host.RunFrames(Frames(0.6));
    EXPECT_GT(rect->AnchoredPosition().y, 10);
    EXPECT_LT(rect->AnchoredPosition().y, 90);
    // A new request restarts it at the new place; the old end does not hide the new one.
    Core::ShowTooltip("Again", AtAnchoredX(100), 100);
    host.RunFrames(Frames(1.2) - 2);
    EXPECT_TRUE(tooltip->Object().ActiveSelf());
    EXPECT_NEAR(rect->AnchoredPosition().y, 100, 2);
    host.RunFrames(4);
    EXPECT_FALSE(tooltip->Object().ActiveSelf());
}

TEST_F(TooltipTest, OffOrAbsentItDoesNothing) {
    Core::HideTooltip();  // none created yet
    Core::Set("Screens", "Animations");  // tooltips off
    Core::ShowTooltip("Hello", AtAnchoredX(0));
    EXPECT_EQ(Core::GetTooltipManager()->Tooltip(), nullptr);
    EXPECT_EQ(Core::Top()->ChildCount(), 0u);
}

}  // namespace
