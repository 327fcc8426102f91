/*
 * Checks what the UI hands over for drawing: which graphics are listed, in what order, and with
 * what place, size, flip and alpha. Tests build images and texts under canvases, collect the draw
 * items through the fixture's UI system and compare their fields or names. The later tests cover
 * text measuring, which determines preferred widths and the size of fitted panels. The installed
 * text measurer is shared state, so a test that replaces it has to put the default back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HeadlessTextMeasurer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasurer.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {

class UiDrawTest : public testing_support::UiTest {
protected:
    // The sprite name doubles as the object name, and it is what Names() later reports for the
    // image.
    Image& MakeImage(const std::string& sprite, SceneObject& parent, Vec2 size, Vec2 position = {}) {
        auto& image = MakeRect(sprite, parent, size, position).AddComponent<Image>();
        image.sprite = sprite;
        return image;
    }
    // Collects into a new list on each call, so a test can change the scene and ask again without
    // seeing earlier items.
    std::vector<DrawItem> Items() {
        DrawList list;
        ui.AppendDrawItems(list);
        return list.items;
    }
    // Reduces items to readable labels, keeping their order. Texts get a "text:" prefix so that
    // they cannot be mistaken for a sprite of the same name.
    static std::vector<std::string> Names(const std::vector<DrawItem>& items) {
        std::vector<std::string> names;
        for (const auto& i : items) names.push_back(i.kind == DrawKind::Text ? "text:" + i.text : i.sprite);
        return names;
    }
};

TEST_F(UiDrawTest, ItemsGoBackToFrontByCanvasOrderThenHierarchy) {
    auto& panel = MakeImage("panel", *canvasObject, {400, 400});
    MakeImage("icon", panel.Object(), {50, 50});
    MakeImage("footer", *canvasObject, {720, 100}, {0, -750});
    auto& top = MakeCanvas("Popup", 5);
    MakeImage("popup", top, {300, 300});
    auto& below = MakeCanvas("Background", -1);
    MakeImage("sky", below, {720, 1600});
    // The two ways to be left out: the whole object inactive, or just its image disabled.
    auto& hidden = MakeImage("hidden", *canvasObject, {10, 10});
    hidden.Object().SetActive(false);
    MakeImage("disabled", *canvasObject, {10, 10}).SetEnabled(false);

    // Within a canvas the order is depth first: icon follows its parent panel and comes before
    // footer, the panel's next sibling. Between canvases sortingOrder decides, so sky comes first
    // although its canvas was created last.
    EXPECT_EQ(Names(Items()), (std::vector<std::string>{"sky", "panel", "icon", "footer", "popup"}));
}

TEST_F(UiDrawTest, ItemsCarryTheirPlaceInCanvasSpace) {
    auto& image = MakeImage("icon", *canvasObject, {100, 50}, {-60, 200});
    image.GetRectTransform()->pivot = {0, 1};
    image.GetTransform().SetLocalScale({2, 2, 1});
    image.GetTransform().SetLocalRotationZ(30);
    image.type = Image::Type::Filled;
    image.fillAmount = 0.25f;
    const auto items = Items();
    ASSERT_EQ(items.size(), 1u);
    const DrawItem& item = items[0];
    EXPECT_EQ(item.space, DrawSpace::Canvas);
    EXPECT_EQ(item.kind, DrawKind::Sprite);
    // The position is that of the pivot, (360 - 60, 800 + 200), and it stays there when the pivot
    // moves to the top-left corner. Scale is already multiplied into the size, 100 x 50 becoming
    // 200 x 100, while rotation travels as its own field.
    EXPECT_NEAR(item.position.x, 300, 1e-3);
    EXPECT_NEAR(item.position.y, 1000, 1e-3);
    EXPECT_NEAR(item.size.x, 200, 1e-3);
    EXPECT_NEAR(item.size.y, 100, 1e-3);
    EXPECT_EQ(item.pivot, (Vec2{0, 1}));
    EXPECT_FLOAT_EQ(item.rotationDeg, 30);
    EXPECT_FLOAT_EQ(item.fillAmount, 0.25f);
}

TEST_F(UiDrawTest, NegativeScalesMirrorLikeFlips) {
    auto& arrow = MakeImage("arrow", *canvasObject, {100, 50});
    arrow.GetRectTransform()->pivot = {0.25f, 0.5f};
    arrow.GetTransform().SetLocalScale({-1, 1, 1});
    const auto items = Items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(items[0].flipX);
    EXPECT_FALSE(items[0].flipY);
    EXPECT_EQ(items[0].size, (Vec2{100, 50}));
    // The size stays positive and the mirroring moves into flipX, so the pivot has to be mirrored
    // too: 1 - 0.25 = 0.75.
    EXPECT_EQ(items[0].pivot, (Vec2{0.75f, 0.5f}));
}

TEST_F(UiDrawTest, SlicedAndAspectKeepingImagesUseTheSpritesMeasures) {
    Sprite s;
    s.name = "frame";
    s.rect = {0, 0, 200, 100};
    s.border = {8, 4, 8, 12};
    // Images refer to a sprite by name only, so its borders and proportions have to be found in
    // the catalogue.
    SpriteCatalog::Register(s);
    auto& sliced = MakeImage("frame", *canvasObject, {300, 300});
    sliced.type = Image::Type::Sliced;
    auto& fitted = MakeImage("frame", *canvasObject, {300, 300}, {100, 0});
    fitted.preserveAspect = true;
    fitted.GetRectTransform()->pivot = {0, 0};
    const auto items = Items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ((std::vector<float>{items[0].sliceLeft, items[0].sliceBottom, items[0].sliceRight, items[0].sliceTop}),
              (std::vector<float>{8, 4, 8, 12}));
    // 2:1 inside 300 x 300: 300 x 150, centred on the rectangle's centre (610, 950).
    EXPECT_NEAR(items[1].size.x, 300, 1e-3);
    EXPECT_NEAR(items[1].size.y, 150, 1e-3);
    EXPECT_NEAR(items[1].position.x, 610, 1e-3);
    EXPECT_NEAR(items[1].position.y, 950, 1e-3);
    // The rectangle's own pivot is (0, 0), at (460, 800). The item uses the centre instead,
    // because the fitted picture no longer fills the rectangle.
    EXPECT_EQ(items[1].pivot, (Vec2{0.5f, 0.5f}));

    fitted.SetNativeSize();
    EXPECT_EQ(fitted.GetRectTransform()->sizeDelta, (Vec2{200, 100}));
}

TEST_F(UiDrawTest, GroupAlphasMultiplyIntoTheColours) {
    auto& screen = MakeRect("Screen", *canvasObject, {720, 1600});
    screen.AddComponent<CanvasGroup>().alpha = 0.5f;
    auto& panel = MakeImage("panel", screen, {400, 400});
    panel.color = {1, 0, 0, 0.8f};
    auto& inner = MakeRect("Inner", panel.Object(), {100, 100});
    inner.AddComponent<CanvasGroup>().alpha = 0.5f;
    auto& label = inner.AddComponent<Text>();
    label.text = "Lv.3";
    MakeImage("outside", *canvasObject, {10, 10});

    auto items = Items();
    ASSERT_EQ(Names(items), (std::vector<std::string>{"panel", "text:Lv.3", "outside"}));
    // 0.8 of the panel's own colour times 0.5 from the Screen group.
    EXPECT_FLOAT_EQ(items[0].color.a, 0.4f);
    EXPECT_FLOAT_EQ(items[0].color.r, 1.f);
    // Both groups apply, 0.5 x 0.5. The panel's colour alpha of 0.8 is not inherited, or this
    // would be 0.2.
    EXPECT_FLOAT_EQ(items[1].color.a, 0.25f);
    EXPECT_FLOAT_EQ(items[2].color.a, 1.f);

    // Fully faded graphics are left out; the alpha targets drive the same values.
    AlphaTarget& group = *screen.GetComponent<CanvasGroup>();
    group.SetAlpha(0);
    // The label disappears as well, although its nearer group is still at 0.5: a zero anywhere up
    // the chain makes the product zero.
    EXPECT_EQ(Names(Items()), (std::vector<std::string>{"outside"}));
}

TEST_F(UiDrawTest, TheRenderSystemListsTheUiAfterTheWorld) {
    auto& render = engine.AddSubsystem<RenderSystem>();
    MakeImage("panel", *canvasObject, {400, 400});
    // The test does not collect items itself here; running a frame has to bring the panel into the
    // render system's list.
    host.RunFrame();
    EXPECT_EQ(Names(render.LastDrawList().items), (std::vector<std::string>{"panel"}));
}

TEST(TextMeasureTest, HeadlessWidthGrowsWithTheTextAndWideGlyphsCountDouble) {
    const HeadlessTextMeasurer m;
    struct Case {
        const char* text;
        float width;
    };
    // At size 40 a narrow glyph is 0.55 x 40 = 22 wide and a wide one the full 40, so the mixed
    // text measures 2 x 22 + 2 x 40 = 124. Each three-byte UTF-8 character counts once, and with
    // several lines the longest one sets the width.
    const Case cases[] = {
        {"", 0},
        {"7", 0.55f * 40},
        {"Lv.12", 5 * 0.55f * 40},
        {"7\xE5\xAE\x8C\xE6\x88\x90!", 2 * 0.55f * 40 + 2 * 40},  // 7完成!
        {"ab\nabcd", 4 * 0.55f * 40},
    };
    for (const Case& c : cases) EXPECT_NEAR(m.Measure(c.text, "", 40).x, c.width, 1e-3) << c.text;
    // Height goes by lines: two of them at 1.2 x 40 = 48 each.
    EXPECT_NEAR(m.Measure("ab\nabcd", "", 40).y, 2 * 1.2f * 40, 1e-3);
    // A broken byte counts as one glyph and does not swallow the next one.
    EXPECT_NEAR(m.Measure("\xE5!", "", 40).x, 2 * 0.55f * 40, 1e-3);
}

TEST_F(UiDrawTest, TextPreferredWidthAndFittedPanels) {
    auto& panel = MakeRect("Tooltip", *canvasObject, {10, 80});
    auto& fitter = panel.AddComponent<ContentSizeFitter>();
    fitter.horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    fitter.paddingLeft = fitter.paddingRight = 20;
    auto& label = MakeRect("Text", panel, {10, 10}).AddComponent<Text>();
    label.fontSize = 40;
    label.text = "Hi";
    const float shortWidth = label.PreferredWidth();
    label.text = "Hello there";
    EXPECT_GT(label.PreferredWidth(), shortWidth);

    // Rebuilt by hand, since the width is read without running a frame. The 11 characters measure
    // 242, and 20 of padding on either side makes 282.
    LayoutRebuilder::ForceRebuildLayout(*panel.GetComponent<RectTransform>());
    EXPECT_NEAR(panel.GetComponent<RectTransform>()->GetRect().width, label.PreferredWidth() + 40, 1e-3);

    // An installed measurer replaces the estimate.
    struct Fixed : TextMeasurer {
        Vec2 Measure(std::string_view, std::string_view, float) const override { return {123, 45}; }
    };
    TextMeasurer::Install(std::make_unique<Fixed>());
    EXPECT_FLOAT_EQ(label.PreferredWidth(), 123);
    // Null brings the built-in estimate back. Without this the fixed size would stay installed for
    // whatever measures text next.
    TextMeasurer::Install(nullptr);
    EXPECT_NEAR(label.PreferredWidth(), 11 * 0.55f * 40, 1e-3);
}

}  // namespace
