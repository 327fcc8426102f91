/*
 * Sets up the screen and connects its home button, if the layout has one, to a handler that shows
 * the home screen. The connection is kept in `homeClicked_`, so it ends with this component.
 */
#include "game/flow/SelectLevelController.h"

#include "engine/ui/Button.h"
#include "game/flow/HomeController.h"
#include "game/screens/Core.h"

namespace game {

void SelectLevelController::Awake() {
    Core::Set("Screens", "Animations", "", "", 0.7f, "", false, false);
    if (engine::Button* button = _homeButton.Get()) homeClicked_ = button->onClick.Connect([this] { OnHomeButtonPressed(); });
}

void SelectLevelController::OnHomeButtonPressed() {
    Core::Add<HomeController>(HomeController::NAME, ScreenAnimation::RightShow, ScreenAnimation::LeftHide);
}

void SelectLevelController::OnKeyBack() { Core::Close(); }

}  // namespace game
