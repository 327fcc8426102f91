/*
 * Runs frames on a small scene and inspects the draw list that RenderSystem leaves behind. The
 * fixture adds the subsystem, defines two sorting layers and registers one off-centre sprite that
 * the renderers and masks share. Tests change components, run a frame so that the list is rebuilt,
 * and then compare item order, pose, size, tint, masks and camera. A reference into the list
 * describes the last build, so the tests fetch it again after running another frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Compares with a tolerance because the camera conversions multiply and divide floats; exact
// equality would fail on rounding.
void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << actual << " vs " << expected;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << actual << " vs " << expected;
    EXPECT_NEAR(actual.z, expected.z, 1e-3) << actual << " vs " << expected;
}

class RenderSystemTest : public testing_support::EngineTest {
protected:
    RenderSystemTest() : render(engine.AddSubsystem<RenderSystem>()) {
        // The order of definition is the drawing order: Default comes first, then Ground, then
        // Snake. The sorting tests rely on it.
        SortingLayers::Define("Ground");
        SortingLayers::Define("Snake");
        // 64 x 32 pixels at 32 per unit: 2 x 1 units, placed by a point left of its centre.
        Sprite s;
        s.name = "plank";
        s.rect = {0, 0, 64, 32};
        s.pixelsPerUnit = 32;
        s.pivot = {0.25f, 0.5f};
        // Left, bottom, right, top, in pixels. Four different values make a swapped side show up
        // in the sliced test.
        s.border = {4, 2, 6, 8};
        plank = SpriteCatalog::Register(s);
    }

    SpriteRenderer& MakeRenderer(const std::string& name, const std::string& layer = "Default", int order = 0,
                                 SceneObject* parent = nullptr) {
        auto& r = SceneObject::Create(name, parent).AddComponent<SpriteRenderer>(plank);
        r.sortingLayerName = layer;
        r.sortingOrder = order;
        return r;
    }
    /// Tells renderers apart in the list by their tint's red channel.
    static SpriteRenderer& Tag(SpriteRenderer& r, int id) {
        // Drawn items carry no object name here, so the id travels in the colour: 3 becomes 0.03.
        // Setting a renderer's colour afterwards would overwrite its id.
        r.color.r = static_cast<float>(id) / 100.f;
        return r;
    }
    // Reads the ids back in drawing order, leaving out masks and text. Adding 0.5 before the cast
    // rounds to nearest, so a product just under 3 still gives 3 instead of being cut to 2.
    std::vector<int> DrawnIds() {
        std::vector<int> ids;
        for (auto& item : render.LastDrawList().items)
            if (item.kind == DrawKind::Sprite) ids.push_back(static_cast<int>(item.color.r * 100.f + 0.5f));
        return ids;
    }

    RenderSystem& render;
    std::shared_ptr<const Sprite> plank;
};

TEST_F(RenderSystemTest, SortsByLayerOrderThenOrderInLayerThenCreation) {
    Tag(MakeRenderer("snake a", "Snake", 0), 1);
    Tag(MakeRenderer("default 5", "Default", 5), 2);
    Tag(MakeRenderer("default -1", "Default", -1), 3);
    Tag(MakeRenderer("snake b", "Snake", 0), 4);
    Tag(MakeRenderer("ground", "Ground", 100), 5);
    Tag(MakeRenderer("snake c", "Snake", -3), 6);
    host.RunFrame();
    // The layer outranks the order within it: Ground at 100 (id 5) still precedes Snake at -3 (id
    // 6). Ids 1 and 4 tie on layer and order, so the one created first is drawn first.
    EXPECT_EQ(DrawnIds(), (std::vector<int>{3, 2, 5, 6, 1, 4}));
    const auto& items = render.LastDrawList().items;
    EXPECT_EQ(items.front().sortingLayer, 0);
    EXPECT_EQ(items.back().sortingLayer, *SortingLayers::Order("Snake"));
    EXPECT_EQ(items.back().sortingOrder, 0);

    // Moving a renderer between layers takes effect on the next frame.
    for (auto* r : SpriteRenderer::Instances())
        if (r->Object().Name() == "snake a") r->sortingLayerName = "Default";
    host.RunFrame();
    // Id 1 keeps its order 0 and now falls between -1 (id 3) and 5 (id 2) of the Default layer.
    EXPECT_EQ(DrawnIds(), (std::vector<int>{3, 1, 2, 5, 6, 4}));
}

TEST_F(RenderSystemTest, UnknownSortingLayerDrawsInDefaultWithOneWarning) {
    Tag(MakeRenderer("lost", "Nowhere", 0), 1);
    Tag(MakeRenderer("ground", "Ground", 0), 2);
    Tag(MakeRenderer("default", "Default", 1), 3);
    // Several frames, because the list is rebuilt in each of them and the warning must still be
    // logged once.
    host.RunFrames(3);
    // The lost renderer sorts by its own order inside Default: 0 comes before the default one's 1,
    // and Ground follows both.
    EXPECT_EQ(DrawnIds(), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(log.Count("Unknown sorting layer \"Nowhere\" on lost (scene object); drawn in \"Default\""), 1);
}

TEST_F(RenderSystemTest, ItemCarriesWorldPoseSizeFlipsAndColour) {
    auto& parent = SceneObject::Create("parent");
    parent.GetTransform().SetPosition({1, 2});
    parent.GetTransform().SetRotationZ(90);
    auto& r = MakeRenderer("child", "Snake", 3, &parent);
    r.GetTransform().SetLocalPosition({1, 0});
    r.GetTransform().SetLocalScale({2, 1.5f, 1});
    r.flipX = true;
    r.color = {0.2f, 0.4f, 0.6f, 0.5f};
    r.maskInteraction = MaskInteraction::VisibleOutsideMask;
    host.RunFrame();
    ASSERT_EQ(render.LastDrawList().items.size(), 1u);
    const DrawItem& item = render.LastDrawList().items[0];
    EXPECT_EQ(item.kind, DrawKind::Sprite);
    EXPECT_EQ(item.space, DrawSpace::World);
    EXPECT_EQ(item.sprite, "plank");
    // The parent's quarter turn takes the local offset (1, 0) to (0, 1), which is added to (1, 2).
    EXPECT_EQ(item.position, Vec2(1, 3));
    EXPECT_FLOAT_EQ(item.rotationDeg, 90);
    // The plank's 2 x 1 units times the scale (2, 1.5).
    EXPECT_EQ(item.size, Vec2(4, 1.5f));
    EXPECT_TRUE(item.flipX);
    EXPECT_FALSE(item.flipY);
    EXPECT_EQ(item.pivot, Vec2(0.75f, 0.5f));  // mirrored with the picture
    EXPECT_EQ(item.color, (Color{0.2f, 0.4f, 0.6f, 0.5f}));
    EXPECT_EQ(item.mask, MaskInteraction::VisibleOutsideMask);
    EXPECT_EQ(item.sortingOrder, 3);
    EXPECT_EQ(item.sliceLeft + item.sliceRight, 0);  // simple draw mode: no slices

    // A negative scale mirrors like a flip; with flipX as well the two cancel.
    r.GetTransform().SetLocalScale({-2, -1, 1});
    // Sliced mode takes its extent from the renderer's size instead of the sprite's, and the scale
    // still applies without its sign: 3 * 2 by 2 * 1 gives 6 x 2.
    r.drawMode = SpriteDrawMode::Sliced;
    r.size = {3, 2};
    host.RunFrame();
    const DrawItem& mirrored = render.LastDrawList().items[0];
    EXPECT_FALSE(mirrored.flipX);
    EXPECT_TRUE(mirrored.flipY);
    // With the two x mirrorings cancelled the pivot is back at 0.25. The y flip leaves no trace in
    // it, since 1 - 0.5 is 0.5 again.
    EXPECT_EQ(mirrored.pivot, Vec2(0.25f, 0.5f));
    EXPECT_EQ(mirrored.size, Vec2(6, 2));
    // The slices stay in the sprite's border pixels; neither the size nor the scale stretches
    // them.
    EXPECT_EQ((std::vector<float>{mirrored.sliceLeft, mirrored.sliceBottom, mirrored.sliceRight, mirrored.sliceTop}),
              (std::vector<float>{4, 2, 6, 8}));
}

TEST_F(RenderSystemTest, LeavesOutWhatIsNotShown) {
    // Only the renderers expected in the first list get a tag. The others are each hidden for a
    // different reason: component disabled, object inactive, parent inactive, no sprite.
    Tag(MakeRenderer("shown"), 1);
    MakeRenderer("disabled").SetEnabled(false);
    MakeRenderer("inactive").Object().SetActive(false);
    auto& parent = SceneObject::Create("off parent");
    MakeRenderer("under inactive", "Default", 0, &parent);
    parent.SetActive(false);
    MakeRenderer("no sprite").sprite = nullptr;
    Tag(MakeRenderer("destroyed next"), 2);
    host.RunFrame();
    EXPECT_EQ(DrawnIds(), (std::vector<int>{1, 2}));

    for (auto* r : SpriteRenderer::Instances())
        if (r->Object().Name() == "destroyed next") SceneObject::Destroy(&r->Object());
    host.RunFrame();  // destroyed this frame: gone from this frame's list already
    EXPECT_EQ(DrawnIds(), (std::vector<int>{1}));
    parent.SetActive(true);
    host.RunFrame();
    // The child under the reactivated parent has no tag, so the items are counted instead of
    // listing ids.
    EXPECT_EQ(render.LastDrawList().items.size(), 2u);
}

TEST_F(RenderSystemTest, MasksComeFirstAndClippedSpritesSayHow) {
    Tag(MakeRenderer("snake", "Snake"), 1).maskInteraction = MaskInteraction::VisibleOutsideMask;
    Tag(MakeRenderer("plain"), 2);
    auto& maskObject = SceneObject::Create("exit mask");
    maskObject.GetTransform().SetPosition({4, 1});
    maskObject.AddComponent<SpriteMask>(plank);
    // A mask without a sprite adds no item, which is why three are expected below and not four.
    SceneObject::Create("empty mask").AddComponent<SpriteMask>();
    host.RunFrame();
    const auto& items = render.LastDrawList().items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].kind, DrawKind::Mask);
    EXPECT_EQ(items[0].sprite, "plank");
    EXPECT_EQ(items[0].position, Vec2(4, 1));
    EXPECT_EQ(items[0].size, Vec2(2, 1));
    // After the mask the usual sorting holds: the plain sprite in Default, then the snake in its
    // later layer.
    EXPECT_EQ(items[1].mask, MaskInteraction::None);
    EXPECT_EQ(items[2].mask, MaskInteraction::VisibleOutsideMask);

    maskObject.SetActive(false);  // the exit's mask is hidden until the snake arrives
    host.RunFrame();
    EXPECT_EQ(render.LastDrawList().items.front().kind, DrawKind::Sprite);
}

TEST_F(RenderSystemTest, AlphaTargetDrivesTheTint) {
    auto& r = MakeRenderer("fading");
    // Goes through the AlphaTarget base on purpose, so that code knowing only that interface is
    // shown to reach the renderer's colour.
    AlphaTarget& target = r;
    target.SetAlpha(0.25f);
    EXPECT_FLOAT_EQ(target.Alpha(), 0.25f);
    host.RunFrame();
    EXPECT_FLOAT_EQ(render.LastDrawList().items[0].color.a, 0.25f);
}

TEST_F(RenderSystemTest, CameraViewAndDrawSourcesFollowTheWorldPass) {
    host.RunFrame();
    // Without a camera in the scene the list falls back to a default CameraView.
    EXPECT_FLOAT_EQ(render.LastDrawList().camera.orthographicSize, CameraView{}.orthographicSize);

    auto& far = SceneObject::Create("far camera").AddComponent<Camera>();
    // Both cameras are enabled at first, and the one left at its default depth must win. This one
    // takes over once the other is disabled.
    far.depth = 5;
    auto& cameraObject = SceneObject::Create("Main Camera");
    cameraObject.GetTransform().SetPosition({3, -2, -10});
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.orthographicSize = 8;
    camera.backgroundColor = {0, 0, 0, 1};
    camera.clearFlags = CameraClearFlags::Nothing;
    Tag(MakeRenderer("world"), 1);
    std::vector<std::string> calls;
    // A draw source appends to the list after the world items are in it, so it sees a size of 1
    // here. The lambda holds a reference to calls, which therefore has to outlive the connection.
    Connection ui = render.AddDrawSource([&](DrawList& list) {
        calls.push_back("ui after " + std::to_string(list.items.size()));
        DrawItem text;
        text.kind = DrawKind::Text;
        text.space = DrawSpace::Canvas;
        text.text = "Level 1";
        list.items.push_back(text);
    });
    host.RunFrame();
    const DrawList& list = render.LastDrawList();
    EXPECT_EQ(Camera::Main(), &camera);
    EXPECT_EQ(list.camera.position, Vec2(3, -2));
    EXPECT_FLOAT_EQ(list.camera.orthographicSize, 8);
    EXPECT_FALSE(list.camera.clear);
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[1].text, "Level 1");
    EXPECT_EQ(calls, (std::vector<std::string>{"ui after 1"}));

    ui.Disconnect();
    camera.SetEnabled(false);
    host.RunFrame();
    EXPECT_EQ(render.LastDrawList().items.size(), 1u);
    EXPECT_EQ(Camera::Main(), &far);
    // Still one call: a disconnected source is not asked again.
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(RenderSystemTest, CameraConvertsBetweenWorldAndScreen) {
    engine.SetScreenSize(720, 1600);
    auto& cameraObject = SceneObject::Create("Main Camera");
    cameraObject.GetTransform().SetPosition({3, -2, -10});
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.orthographicSize = 8;
    // The view is 2 * 8 = 16 units high on 1600 pixels, so 100 pixels per unit, and the camera's
    // position lands on the screen's centre. The third value is the distance from the camera: 0 -
    // (-10) = 10.
    ExpectNear(camera.WorldToScreenPoint({3, -2, 0}), {360, 800, 10});
    ExpectNear(camera.WorldToScreenPoint({3, 6, 0}), {360, 1600, 10});  // top edge: half-height above
    ExpectNear(camera.WorldToScreenPoint({-0.6f, -10, 0}), {0, 0, 10});  // width: 720/1600 of 16 units
    // Points far outside the view and at other depths must survive the round trip too, so nothing
    // may be clamped to the screen.
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{-4.5f, 7.25f, 1}, Vec3{12, -30, -3}})
        ExpectNear(camera.ScreenToWorldPoint(camera.WorldToScreenPoint(p)), p);
    engine.SetScreenSize(1080, 1920);
    // The new size counts without a frame in between: 1920 / 16 = 120 pixels per unit, and 960
    // pixels above the centre is 8 units, from y -2 to 6.
    ExpectNear(camera.ScreenToWorldPoint({540, 1920, 10}), {3, 6, 0});
}

TEST_F(RenderSystemTest, AListNobodyReadsIsBuiltOnlyOnRequest) {
    Tag(MakeRenderer("a"), 1);
    host.RunFrame();
    ASSERT_EQ(DrawnIds(), (std::vector<int>{1}));
    render.SetBuildsEachFrame(false);
    Tag(MakeRenderer("b", "Snake"), 2);
    host.RunFrame();
    EXPECT_EQ(DrawnIds(), (std::vector<int>{1}));  // as of the last build
    // An explicit build refreshes the list at once, without another frame and while the per-frame
    // building is off.
    render.Build();
    EXPECT_EQ(DrawnIds(), (std::vector<int>{1, 2}));
    render.SetBuildsEachFrame(true);
    Tag(MakeRenderer("c", "Snake"), 3);
    host.RunFrame();
    EXPECT_EQ(DrawnIds(), (std::vector<int>{1, 2, 3}));
}

}  // namespace
