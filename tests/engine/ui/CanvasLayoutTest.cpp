/*
 * Checks the numbers behind UI layout: how a screen size becomes a canvas scale, how anchors,
 * pivot and size become rectangles, and how points pass between world, canvas and local space.
 * Tests place rectangles under the fixture's canvas, change a few inputs and compare the result
 * with values worked out by hand. Those values assume a 720 x 1600 canvas with its bottom-left
 * corner at (0, 0) and its centre at (360, 800), unless a test changes the screen.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/UiCoordinates.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {

// Compares within 1e-3, since the values come out of float arithmetic. The checks are non-fatal
// and print both whole rectangles, so one wrong edge still shows the others.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << actual << " vs " << expected;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << actual << " vs " << expected;
    EXPECT_NEAR(actual.width, expected.width, 1e-3) << actual << " vs " << expected;
    EXPECT_NEAR(actual.height, expected.height, 1e-3) << actual << " vs " << expected;
}

void ExpectVec(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << actual << " vs " << expected;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << actual << " vs " << expected;
}

using CanvasLayoutTest = testing_support::UiTest;

TEST_F(CanvasLayoutTest, ScalerMatchesHeightOnWideScreensAndWidthOnNarrowOnes) {
    struct Case {
        int width, height;
        float match;
        float scale;
        Vec2 canvasSize;
    };
    // The canvas size is the screen divided by the scale. 1080 x 1920 matched by height gives 1920
    // / 1600 = 1.2 and so 900 x 1600; 1080 x 2460 matched by width gives 1080 / 720 = 1.5 and so
    // 720 x 1640. A ratio of 0.45, that of 720 x 1600 itself, still counts as height.
    const Case cases[] = {
        {1080, 2400, 1, 1.5f, {720, 1600}},  // ratio 0.45
        {1080, 2460, 0, 1.5f, {720, 1640}},  // ratio 0.439
        {1080, 1920, 1, 1.2f, {900, 1600}},  // a 16:9 phone keeps the full height
        {720, 1800, 0, 1.0f, {720, 1800}},  // ratio 0.4
    };
    auto& scaler = *canvasObject->GetComponent<CanvasScaler>();
    const auto& canvas = *canvasObject->GetComponent<Canvas>();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        engine.SetScreenSize(c.width, c.height);
        EXPECT_EQ(CanvasScaler::MatchForScreenRatio(static_cast<float>(c.width) / static_cast<float>(c.height)),
                  c.match);
        // No case expects this value, so the check below passes only if MatchScreen writes the
        // field itself.
        scaler.matchWidthOrHeight = 0.3f;
        scaler.MatchScreen();
        EXPECT_EQ(scaler.matchWidthOrHeight, c.match);
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4);
        ExpectVec(canvas.Size(), c.canvasSize);
    }
}

TEST_F(CanvasLayoutTest, ScalerBlendsWidthAndHeightInLogSpace) {
    using Mode = CanvasScaler::ScreenMatchMode;
    const Vec2 screen{1080, 1920}, reference{720, 1600};  // width scale 1.5, height scale 1.2
    EXPECT_NEAR(CanvasScaler::ComputeScaleFactor(screen, reference, Mode::MatchWidthOrHeight, 0), 1.5f, 1e-5);
    EXPECT_NEAR(CanvasScaler::ComputeScaleFactor(screen, reference, Mode::MatchWidthOrHeight, 1), 1.2f, 1e-5);
    // Halfway is the geometric mean, sqrt(1.8) = 1.3416; a plain average would give 1.35, well
    // outside the tolerance.
    EXPECT_NEAR(CanvasScaler::ComputeScaleFactor(screen, reference, Mode::MatchWidthOrHeight, 0.5f),
                std::sqrt(1.5f * 1.2f), 1e-5);
    // Expand takes the smaller scale and Shrink the larger. The match weight of 0 would give 1.5,
    // so the 1.2 here shows that Expand ignores it.
    EXPECT_NEAR(CanvasScaler::ComputeScaleFactor(screen, reference, Mode::Expand, 0), 1.2f, 1e-5);
    EXPECT_NEAR(CanvasScaler::ComputeScaleFactor(screen, reference, Mode::Shrink, 0), 1.5f, 1e-5);
}

TEST_F(CanvasLayoutTest, PointAnchorsPlaceAFixedSizeRectangle) {
    auto& panel = MakeRect("Panel", *canvasObject, {400, 300}, {0, 100});
    // Anchored at the panel's top-right corner, pivot on its own top-right corner, 10 inside.
    auto& badge = SceneObject::Create("Badge", &panel);
    auto& rt = badge.AddComponent<RectTransform>();
    rt.SetAnchors({1, 1}, {1, 1});
    rt.pivot = {1, 1};
    rt.sizeDelta = {100, 50};
    rt.SetAnchoredPosition({-10, -10});

    ExpectRect(panel.GetComponent<RectTransform>()->CanvasRect(), {160, 750, 400, 300});
    // GetRect is measured from the rectangle's own pivot, so with the pivot at the top right the
    // rectangle extends into negative coordinates.
    ExpectRect(rt.GetRect(), {-100, -50, 100, 50});
    ExpectRect(rt.CanvasRect(), {450, 990, 100, 50});
    // The local origin is the pivot: the panel's top-right corner (560, 1050) less 10 each way.
    // The next line goes back, (500, 1000) being 50 left of it and 40 below.
    ExpectVec(rt.LocalToCanvas({0, 0}), {550, 1040});
    ExpectVec(rt.CanvasToLocal({500, 1000}), {-50, -40});
}

TEST_F(CanvasLayoutTest, StretchAnchorsFollowTheParentAndItsResizing) {
    auto& panel = MakeRect("Panel", *canvasObject, {400, 300});
    auto& fill = SceneObject::Create("Fill", &panel);
    auto& rt = fill.AddComponent<RectTransform>();
    rt.Stretch();
    rt.sizeDelta = {-20, -40};  // 10 in from the sides, 20 from top and bottom
    ExpectRect(rt.CanvasRect(), {170, 670, 380, 260});

    // Only the parent changes, and no layout call comes between, so CanvasRect has to reflect the
    // parent's current size: 600 - 20 = 580.
    panel.GetComponent<RectTransform>()->sizeDelta = {600, 300};
    ExpectRect(rt.CanvasRect(), {70, 670, 580, 260});

    // The anchors stay stretched, so an absolute width of 100 has to be stored relative to the
    // parent: 100 - 600 = -500.
    rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_FLOAT_EQ(rt.sizeDelta.x, -500);
    ExpectRect(rt.CanvasRect(), {310, 670, 100, 260});

    // A taller screen makes the canvas taller; a rectangle stretched over it follows.
    auto& screenFill = SceneObject::Create("ScreenFill", canvasObject);
    auto& full = screenFill.AddComponent<RectTransform>();
    full.Stretch();
    engine.SetScreenSize(1080, 2460);
    canvasObject->GetComponent<CanvasScaler>()->MatchScreen();
    ExpectRect(full.CanvasRect(), {0, 0, 720, 1640});
}

TEST_F(CanvasLayoutTest, OutsideMovesOfTheTransformBecomeTheAnchoredPosition) {
    auto& panel = MakeRect("Panel", *canvasObject, {200, 100});
    auto& rt = *panel.GetComponent<RectTransform>();
    // The panel is anchored at the canvas centre, so its local position and its anchored position
    // are the same numbers here.
    panel.GetTransform().SetLocalPosition({0, 235, 0});
    ExpectVec(rt.AnchoredPosition(), {0, 235});

    // Anchored at the bottom-left corner, the same anchored position lands elsewhere, and stays
    // anchored when the parent's layout is redone.
    rt.SetAnchors({0, 0}, {0, 0});
    ui.UpdateLayout();
    ExpectVec(panel.GetTransform().Position().XY(), {0, 235});
    ExpectVec(rt.AnchoredPosition(), {0, 235});
    // The new anchor lies at (-360, -800) from the canvas centre, and 235 up from there is -565.
    ExpectVec(panel.GetTransform().LocalPosition().XY(), {-360, -565});
}

TEST_F(CanvasLayoutTest, ScaleAndRotationApplyAroundThePivot) {
    auto& panel = MakeRect("Panel", *canvasObject, {200, 100});
    auto& rt = *panel.GetComponent<RectTransform>();
    panel.GetTransform().SetLocalScale({2, 2, 1});
    ExpectRect(rt.CanvasRect(), {160, 700, 400, 200});
    panel.GetTransform().SetLocalScale({1, 1, 1});
    panel.GetTransform().SetLocalRotationZ(90);
    ExpectRect(rt.CanvasRect(), {310, 700, 100, 200});
    // Unturned, the panel would span 260..460 by 750..850. The first point lies only in the turned
    // rectangle and the second only in the unturned one, so a test that ignored rotation would
    // fail on both.
    EXPECT_TRUE(rt.ContainsCanvasPoint({360, 890}));
    EXPECT_FALSE(rt.ContainsCanvasPoint({450, 800}));
}

TEST_F(CanvasLayoutTest, MovingToTheLastSiblingKeepsPoseAndStateWithoutHooks) {
    // Both hooks add to the same counter, whatever the field's name suggests, so a disable
    // followed by an enable cannot cancel out and go unnoticed.
    struct Counter : Component {
        int* enables;
        explicit Counter(int* e) : enables(e) {}
        void OnEnable() override { ++*enables; }
        void OnDisable() override { ++*enables; }
    };
    int hooks = 0;
    auto& container = MakeRect("Container", *canvasObject, {400, 400});
    auto& first = MakeRect("First", container, {10, 10}, {30, 40});
    MakeRect("Second", container, {10, 10});
    first.AddComponent<Counter>(&hooks);
    first.GetTransform().SetLocalScale({2, 2, 1});
    for (bool containerActive : {true, false}) {
        SCOPED_TRACE(containerActive ? "active container" : "inactive container");
        container.SetActive(containerActive);
        // Switching the container may run the hooks by itself, so the count restarts just before
        // the move.
        hooks = 0;
        first.GetComponent<RectTransform>()->SetAsLastSibling();
        EXPECT_EQ(&container.Child(1), &first);
        EXPECT_EQ(hooks, 0);
        EXPECT_TRUE(first.ActiveSelf());
        EXPECT_EQ(first.GetComponent<RectTransform>()->AnchoredPosition(), (Vec2{30, 40}));
        EXPECT_EQ(first.GetTransform().LocalScale(), (Vec3{2, 2, 1}));
        // Second is child 0 by now. Sending it last restores the first order; otherwise First
        // would already be last in the next pass and its move would prove nothing.
        container.Child(0).GetComponent<RectTransform>()->SetAsLastSibling();  // back again
    }
}

TEST_F(CanvasLayoutTest, WorldPointsMapToCanvasLocalThroughTheCamera) {
    auto& cam = SceneObject::Create("Main Camera").AddComponent<Camera>();
    cam.orthographicSize = 8;  // 16 units over 2400 pixels: 150 pixels per unit
    cam.GetTransform().SetPosition({3, 1, -10});
    const auto& canvasRect = *canvasObject->GetComponent<RectTransform>();
    // The camera's centre is the canvas centre; one world unit is 100 canvas units.
    ExpectVec(UiCoordinates::WorldToCanvasLocal({3, 1, 0}, cam, canvasRect), {0, 0});
    // The point is 2 units left of the camera and 3 above it. Seen from the panel, whose pivot is
    // itself 200 left of the centre, the same point is straight up.
    ExpectVec(UiCoordinates::WorldToCanvasLocal({1, 4, 0}, cam, canvasRect), {-200, 300});
    auto& panel = MakeRect("Panel", *canvasObject, {200, 100}, {-200, 0});
    ExpectVec(UiCoordinates::WorldToCanvasLocal({1, 4, 0}, cam, *panel.GetComponent<RectTransform>()), {0, 300});
}

}  // namespace
