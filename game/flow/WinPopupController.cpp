/*
 * Handles the popups that end a level, won or lost. Open passes the played level to the win popup,
 * which sets its caption and reports campaign wins; its next button settles what to play before
 * reloading the gameplay screen. The lose popup reloads the level, takes back a move, or advances
 * the saved counter after a rewarded ad.
 */
#include "game/flow/WinPopupController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/flow/GamePlayController.h"
#include "game/flow/HomeController.h"
#include "game/progress/UserInfo.h"
#include "game/screens/Core.h"
#include "game/services/BaseService.h"
#include "game/services/KV_Data.h"
#include "game/services/SDKManager.h"
#include "game/world/LevelManager.h"

namespace game {

using engine::Log;

void WinPopupController::Open(const PlayedLevel& won) {
    // The level is copied into the callback, which therefore does not depend on the caller's
    // reference.
    Core::Add<WinPopupController>(NAME, "ScaleShow", "ScaleHide", "", true, [won](WinPopupController* popup) {
        if (popup) popup->Appear(won);
    });
}

void WinPopupController::OnWinPopUpAppear() {
    SoundManager::Instance().PlaySound("win");
    // A level file shows no number; a level outside the campaign is no campaign progress.
    if (engine::Text* text = levelWintext.Get())
        text->text = (won_.number > 0 ? std::to_string(won_.number) : "") + kDone;
    if (!won_.campaign) return;
    // Campaign levels above 100 still get their caption but are neither logged nor reported.
    if (won_.number <= 100) {
        Log::Info("Complete level->" + std::to_string(won_.number));
        SDKManager::Instance().PushWinLevelFirebase(won_.number);
    }
}

void WinPopupController::OnNextLevelPressed() {
    UserInfo& user = UserInfo::Instance();
    // The counter less one is the last level passed: with a threshold of 5, interstitials start at
    // counter 6.
    if (user.CurrentLevel() - 1 >= KV_Data::GetIntData(RemoteValues::LEVEL_SHOW_INTER))
        BaseService::Instance().ShowInterstitials(false, {});
    SoundManager::Instance().PlaySound("clickbutton");
    // Only a counter past the campaign's end needs the replay bookkeeping; otherwise the counter
    // is merely logged here, not moved.
    if (user.CurrentLevel() > GamePlayController::TOTAL_LEVEL)
        LevelManager::FinishReplayLevel(user, GamePlayController::TOTAL_LEVEL);
    else Log::Info("UserInfo.Instance.AdvanceToNextLevel() = " + std::to_string(user.CurrentLevel()));
    // Has to come before Reload, so that the reloaded screen sees the updated choice.
    GamePlayController::GoOnFromChosenLevel();
    GamePlayController::Reload();
}

void WinPopupController::OnHomeButtonPressed() { Core::Load<HomeController>(HomeController::NAME); }

void WinPopupController::OnKeyBack() { Core::Close(); }

void LoseController::OnEnable() {
    // The exchange returns the old flag, so only the first enabling plays the sound.
    if (!std::exchange(appeared_, true)) SoundManager::Instance().PlaySound("lose");
}

void LoseController::ResetLevelButton() {
    SoundManager::Instance().PlaySound("clickbutton");
    GamePlayController::Reload();
}

void LoseController::NextLevelButton() {
    SoundManager::Instance().PlaySound("clickbutton");
    BaseService::Instance().ShowRewarded([](bool earned) {
        UserInfo& user = UserInfo::Instance();
        if (earned) {
            // Advanced before Reload, so the screen comes up on the next level; without the reward
            // the counter stays.
            user.AdvanceToNextLevel();
            Log::Info("UserInfo.Instance.AdvanceToNextLevel() = " + std::to_string(user.CurrentLevel()));
            GamePlayController::Reload();
        }
        SDKManager::Instance().PushWinLevelFirebase(user.CurrentLevel() - 1);
    });
}

void LoseController::UndoButton() {
    SoundManager::Instance().PlaySound("clickbutton");
    // The popup goes only if an undo was accepted; otherwise it stays open with its other choices.
    if (GamePlayController::Undo()) Core::Destroy(this);
}

void LoseController::OnKeyBack() { Core::Close(); }

}  // namespace game
