/*
 * Checks the static Core entry points around the managers: booting, adopting managers already
 * placed in a scene, replacing settings and revealing a hidden screen. Core reaches one set of
 * managers per engine, so the tests compare manager pointers and count instances with FindAll to
 * catch duplicates. Core::Init has to come before Core::Set and any screen; the fixture's Boot()
 * does both, while the first test lets an EntryScene do the booting.
 */
#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/EntryScene.h"
#include "game/screens/LoadingManager.h"
#include "game/screens/TooltipManager.h"
#include "tests/game/screens/FrameworkFixture.h"

using namespace testing_support;
using game::Core;

namespace {

class CoreTest : public FrameworkTest {
protected:
    // Only registers the scene; no EntryScene exists until a test loads "Entry". Its first scene,
    // "Blank", is registered by the FrameworkTest constructor, which runs earlier.
    CoreTest() {
        engine.Scenes().RegisterScene("Entry", [](engine::Scene&) {
            engine::SceneObject::Create("EntryScene").AddComponent<game::EntryScene>().firstSceneName = "Blank";
        });
    }
};

TEST_F(CoreTest, BootingTwiceKeepsTheFirstEntryAndTheFirstManagers) {
    engine.Scenes().LoadSceneAsync("Entry");
    // Just enough frames for the scene load, so the entry and its managers are seen before its own
    // load of "Blank" is awaited below.
    host.RunFrames(engine::SceneManager::kLoadFrames + 1);
    game::EntryScene* first = game::EntryScene::Instance();
    ASSERT_NE(first, nullptr);
    game::ScreenManager* screens = Core::GetScreenManager();
    ASSERT_NE(screens, nullptr);
    host.RunFrames(60);  // the entry's load of its first scene
    ASSERT_NE(engine.Scenes().GetSceneByName("Blank"), nullptr);

    // This load creates a second EntryScene object. The same pointers and counts of 1 afterwards
    // show that the newcomer gave way and made no managers of its own.
    engine.Scenes().LoadSceneAsync("Entry");  // the first scene loaded again
    host.RunFrames(60);
    EXPECT_EQ(game::EntryScene::Instance(), first);
    EXPECT_EQ(engine.FindAll<game::EntryScene>().size(), 1u);
    EXPECT_EQ(Core::GetScreenManager(), screens);
    EXPECT_EQ(engine.FindAll<game::ScreenManager>().size(), 1u);
    EXPECT_EQ(engine.FindAll<game::GeneralManager>().size(), 1u);
}

TEST_F(CoreTest, ManagersAlreadyInASceneAreWiredInsteadOfNewOnes) {
    // Both prefabs must be in the scene before Boot(), since Init looks for managers and creates
    // those it does not find.
    engine::Resources::Instantiate("Prefabs/GeneralManager");
    engine::SceneObject* placed = engine::Resources::Instantiate("Prefabs/ShieldManager");
    ASSERT_NE(placed, nullptr);
    Boot();
    EXPECT_EQ(Core::GetShieldManager(), placed->GetComponent<game::ShieldManager>());
    EXPECT_EQ(engine.FindAll<game::ShieldManager>().size(), 1u);
    EXPECT_EQ(engine.FindAll<game::GeneralManager>().size(), 1u);
    Core::Add<PopupA>("PopupA");
    EXPECT_EQ(Shields().ShieldList().size(), 1u);  // the placed manager serves the stack
}

TEST_F(CoreTest, EachSetOverwritesEverySettingButTheShieldColour) {
    Boot();
    Core::Set(engine::Color{0.2f, 0.1f, 0, 0.5f}, "Screens", "Animations", "", "PopupB", 2, "TestTooltip", true, true);
    EXPECT_EQ(Core::GetGeneralManager()->AnimationSpeed(), 2.f);
    EXPECT_TRUE(Shields().CloseOnTappingShield());
    // The tooltip and both flags are left out here and fall back to their defaults instead of
    // keeping the values of the first call. This overload takes no colour, so the colour stays.
    Core::Set("Screens", "Animations", "", "", 1.5f);
    EXPECT_EQ(Core::GetGeneralManager()->AnimationSpeed(), 1.5f);
    EXPECT_FALSE(Shields().CloseOnTappingShield());
    Core::Loading(true);
    EXPECT_EQ(Core::GetLoadingManager()->LoadingObject(), nullptr);  // the overlay is off again
    Core::ShowTooltip("x", {0, 0, 0});
    EXPECT_EQ(Core::GetTooltipManager()->Tooltip(), nullptr);  // and tooltips
    EXPECT_EQ(Shields().ScreenShieldColor(), (engine::Color{0.2f, 0.1f, 0, 0.5f}));
    // A second Init with other paths changes nothing.
    game::ScreenManager* screens = Core::GetScreenManager();
    Core::Init("Prefabs/Nothing");
    EXPECT_EQ(Core::GetScreenManager(), screens);
}

TEST_F(CoreTest, AddToCanvasStretchesAnyObjectInTheScreenContainer) {
    Boot();
    engine::SceneObject& banner = engine::SceneObject::Create("Banner");
    auto& rect = engine::RectTransform::Ensure(banner);
    // A size other than zero is set first, so the zero checked below proves that AddToCanvas
    // overwrote it.
    rect.sizeDelta = {300, 50};
    Core::AddToCanvas(banner);
    EXPECT_EQ(banner.Parent(), Core::GetScreenManager()->ScreenContainer());
    EXPECT_EQ(rect.anchorMin, (engine::Vec2{0, 0}));
    EXPECT_EQ(rect.anchorMax, (engine::Vec2{1, 1}));
    EXPECT_EQ(rect.sizeDelta, (engine::Vec2{0, 0}));
}

TEST_F(CoreTest, ShowAnimationOnceRevealsAHiddenScreenWithoutItsClip) {
    struct Case {
        bool once;
        int replays;
    };
    // With the flag off, PopupA plays its show clip once more when PopupB closes; with it on,
    // PopupA comes back with no clip.
    for (const Case c : {Case{false, 1}, Case{true, 0}}) {
        SCOPED_TRACE(c.once);
        engine::Engine fresh;
        game::AddGameSubsystems(fresh);
        engine::HeadlessHost freshHost(fresh);
        game::LayoutLibrary::RegisterAssets(std::string(BURROWFIG_TESTS_DIR) + "/../assets");
        game::LayoutComponents::Register<PopupA>(
            "PopupA", [](game::LayoutBindings<PopupA>& b) { b.Action("OnOk", &PopupA::OnOk); });
        game::LayoutComponents::Register<PopupB>("PopupB");
        game::LayoutLibrary::RegisterTemplateFolder(std::string(BURROWFIG_TESTS_DIR) + "/fixtures/screens", "Screens");
        Core::Init();
        // Calls Init and Set directly because Boot() has no parameter for the last flag.
        Core::Set("Screens", "Animations", "", "", 1, "", c.once);
        Core::Add<PopupA>("PopupA");
        // One second is 60 frames, well past the 4 + 15 = 19 that a 0.25 s show clip takes at
        // speed 1.
        freshHost.RunFor(1);
        Core::Add<PopupB>("PopupB");  // hides PopupA
        freshHost.RunFor(1);
        // Capture begins after both popups have opened, so their first show clips are not counted
        // as replays.
        engine::TraceCapture trace;
        Core::Close();
        freshHost.RunFor(1);
        EXPECT_TRUE(Core::GetScreenManager()->GetTopScreen()->Object().ActiveSelf());
        int replays = 0;
        for (const auto& r : trace.OfKind("clip.played"))
            if (r["object"] == "PopupA") ++replays;
        EXPECT_EQ(replays, c.replays);
    }
}

}  // namespace
