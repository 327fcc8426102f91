/*
 * Fills the home screen's level label from the player's progress and turns its buttons and back
 * key into calls on Core. Play goes through Core::Load, while the settings and the level list go
 * through Core::Add.
 */
#include "game/flow/HomeController.h"

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/flow/GamePlayController.h"
#include "game/flow/SelectLevelController.h"
#include "game/flow/SettingsController.h"
#include "game/progress/UserInfo.h"
#include "game/screens/Core.h"

namespace game {

// Reads the level again at each enable, so progress made while the screen was disabled shows on
// return.
void HomeController::OnEnable() { OnUpdateLevelText(); }

void HomeController::OnUpdateLevelText() {
    // If the handle yields no text, nothing is written; level 7 gives "Lv.7".
    if (engine::Text* text = levelText.Get()) text->text = "Lv." + std::to_string(UserInfo::Instance().CurrentLevel());
}

void HomeController::OnPlayButtonPressed() { Core::Load<GamePlayController>(GamePlayController::NAME); }

void HomeController::OnSettingButtonPressed() {
    Core::Add<SettingsController>(SettingsController::NAME, "ScaleShow", "ScaleHide", "", true);
    engine::Log::Info("GamePlayController1" + engine::NumberText(engine::Time::DeltaTime()));
}

void HomeController::OnLevelsButtonPressed() {
    SoundManager::Instance().PlaySound("clickbutton");
    Core::Add<SelectLevelController>(SelectLevelController::NAME, ScreenAnimation::LeftShow,
                                     ScreenAnimation::RightHide);
}

void HomeController::OnKeyBack() { Core::Close(); }

}  // namespace game
