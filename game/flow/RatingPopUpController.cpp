/*
 * Answers the rating popup's buttons and back key, and keeps the stored flags about rating.
 */
#include "game/flow/RatingPopUpController.h"

#include "engine/core/Prefs.h"
#include "game/audio/SoundManager.h"
#include "game/progress/ProgressStore.h"
#include "game/progress/UserInfo.h"
#include "game/screens/Core.h"
#include "game/services/BaseService.h"
#include "game/services/KV_Data.h"

namespace game {

void RatingPopUpController::OnRatePressed() {
    SoundManager::Instance().PlaySound("clickbutton");
    BaseService::Instance().OnRate();
    // Records that the button was tapped; whether a rating followed is not checked here.
    engine::Prefs::SetInt(ProgressStore::kUserClickRate, 1);
    Core::Close();
}

void RatingPopUpController::OnLaterPressed() {
    SoundManager::Instance().PlaySound("clickbutton");
    Core::Destroy(this);
}

void RatingPopUpController::OnKeyBack() {
    SoundManager::Instance().PlaySound("clickbutton");
    Core::Close();
}

void RattingController::Start() {
    if (!KV_Data::GetBoolData(RemoteValues::RATING_POPUP)) return;
    const int level = UserInfo::Instance().CurrentLevel();
    // Levels 5, 10 and 15 pass; level 12 leaves a remainder of 2 and stops here.
    if (level % 5 != 0) return;
    const std::string key = ProgressStore::CheckLevelShowRateKey(level);
    // The key is built from the level, so each level has its own flag, and one already set is not
    // written again.
    if (engine::Prefs::GetInt(key, 0) == 0) engine::Prefs::SetInt(key, 1);
}

}  // namespace game
