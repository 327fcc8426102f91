#pragma once
// The screen framework booted on a headless engine with its shipped templates and clips, small
// test screens (tests/fixtures/screens) and a blank scene to load.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameRuntime.h"
#include "game/screens/Core.h"
#include "game/screens/EventBus.h"
#include "game/screens/GeneralManager.h"
#include "game/screens/IKeyBack.h"
#include "game/screens/IShieldBehavior.h"
#include "game/screens/LayoutComponents.h"
#include "game/screens/LayoutLibrary.h"
#include "game/screens/ShieldController.h"
#include "game/screens/ShieldManager.h"
#include "tests/support/EngineFixture.h"

namespace testing_support {

/// What the test screens saw, in order ("A.ok", "Back.key", "Shield.tap" ...).
inline std::vector<std::string>& ScreenEvents() {
    static std::vector<std::string> events;
    return events;
}

/// A plain popup: its "OkButton" closes it.
class PopupA : public engine::Component {
public:
    void OnOk() {
        ScreenEvents().push_back("A.ok");
        game::Core::Close();
    }
};
class PopupB : public engine::Component {};
/// Handles the back key itself.
class BackPopup : public engine::Component, public game::IKeyBack {
public:
    void OnKeyBack() override { ScreenEvents().push_back("Back.key"); }
};
/// Its shield forwards taps, holds and releases.
class ShieldPopup : public engine::Component, public game::IShieldBehavior {
public:
    void OnShieldTap() override { ScreenEvents().push_back("Shield.tap"); }
    void OnShieldHold() override { ScreenEvents().push_back("Shield.hold"); }
    void OnShieldRelease() override { ScreenEvents().push_back("Shield.release"); }
};
/// Marks the blank test scene.
class BlankScene : public engine::Component {};

class FrameworkTest : public EngineTest {
protected:
    FrameworkTest() {
        game::AddGameSubsystems(engine);
        ScreenEvents().clear();
        game::LayoutComponents::Register<PopupA>(
            "PopupA", [](game::LayoutBindings<PopupA>& b) { b.Action("OnOk", &PopupA::OnOk); });
        game::LayoutComponents::Register<PopupB>("PopupB");
        game::LayoutComponents::Register<BackPopup>("BackPopup");
        game::LayoutComponents::Register<ShieldPopup>("ShieldPopup");
        game::LayoutLibrary::RegisterAssets(std::string(BURROWFIG_TESTS_DIR) + "/../assets");
        game::LayoutLibrary::RegisterTemplateFolder(std::string(BURROWFIG_TESTS_DIR) + "/fixtures/screens", "Screens");
        engine.Scenes().RegisterScene(
            "Blank", [](engine::Scene&) { engine::SceneObject::Create("Blank").AddComponent<BlankScene>(); });
    }

    /// Init and the start-up settings, as the entry scene does.
    void Boot(float animationSpeed = 1) {
        game::Core::Init();
        game::Core::Set("Screens", "Animations", "", "", animationSpeed);
    }

    game::ScreenManager& Screens() { return *game::Core::GetScreenManager(); }
    game::ShieldManager& Shields() { return *game::Core::GetShieldManager(); }
    /// Names of the screen container's children in order ("Screen Shield", "PopupA", ...).
    std::vector<std::string> StackNames() {
        std::vector<std::string> names;
        for (engine::SceneObject* o : Screens().ScreenShieldList()) names.push_back(o->Name());
        return names;
    }
    /// Frames until `seconds` of real time (1/60 s frames) have passed.
    static int Frames(double seconds) { return static_cast<int>(seconds * 60 + 0.5); }

    /// A pointer press and release at the centre of an object's rectangle, on separate frames.
    void TapObject(const engine::SceneObject& object) {
        auto* rect = object.GetComponent<engine::RectTransform>();
        ASSERT_NE(rect, nullptr);
        engine::Canvas* canvas = rect->RootCanvas();
        ASSERT_NE(canvas, nullptr);
        rect->UpdatePose();
        const engine::Vec2 p = canvas->CanvasToScreen(rect->CanvasRect().Center());
        host.PointerDown(p);
        host.RunFrame();
        host.PointerUp(p);
        host.RunFrame();
    }
};

}  // namespace testing_support
