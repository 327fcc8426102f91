/*
 * Makes the Return key press one marked button. Update does nothing under an ad or while a screen
 * animates or loads; otherwise it looks in the top screen, or in the active scene's root objects
 * when no screen is open.
 */
#include "game/flow/MainButtonKey.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "game/screens/Core.h"
#include "game/screens/ScreenManager.h"

namespace game {

namespace {

// The marker and the Button must sit on the same object: a marker without a Button gives null,
// just as no marker does.
engine::Button* MainButtonOf(const engine::SceneObject& root) {
    const MainButton* marked = root.GetComponentInChildren<MainButton>();
    return marked ? marked->Object().GetComponent<engine::Button>() : nullptr;
}

}  // namespace

void MainButtonKey::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Return)) return;
    if (const ScreenManager* screens = Core::GetScreenManager()) {
        if (screens->KeysTaken()) return;  // a full-screen ad above everything
        if (screens->IsAnyScreenAnimating() || screens->IsAnyScreenLoading()) return;  // not yet touchable either
        if (const engine::Component* top = screens->GetTopScreen()) {
            if (engine::Button* button = MainButtonOf(top->Object())) button->Press();
            // Returns even when the top screen has no main button, so Enter does not reach the
            // scene beneath it.
            return;
        }
    }
    if (const engine::Scene* scene = engine::Engine::Current().Scenes().ActiveScene())
        for (engine::SceneObject* root : scene->RootObjects())
            if (engine::Button* button = MainButtonOf(*root)) {
                button->Press();
                return;
            }
}

}  // namespace game
