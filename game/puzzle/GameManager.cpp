/*
 * Coordinates a level by emitting requests: ending or restarting it only logs, updates progress
 * and signals, and the connected listeners do the visible work. Gravity objects are held by
 * handle, so a turn can skip those that are gone and purge them at its end.
 */
#include "game/puzzle/GameManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/GridLayout.h"
#include "game/progress/UserInfo.h"
#include "game/puzzle/GridGravity.h"

namespace game {

void GameManager::Awake() {
    // A grid that was set beforehand is kept; the search runs only without one.
    if (grid) return;
    engine::GridLayout* found = engine::Engine::Current().FindFirst<engine::GridLayout>();
    if (!found) {
        engine::Log::Error("GameManager: Không tìm thấy Grid trong scene!");
        return;
    }
    grid = found;
    engine::Log::Info("GameManager: Đã tự động tìm thấy Grid.");
}

void GameManager::Start() {
    // The previous level's win may have left the clock stopped.
    AskTimeScale(1);
}

void GameManager::AskTimeScale(float scale) {
    // Exactly one of the two happens: once a listener is connected, the clock is left to it.
    if (timeScaleSignal_.ConnectionCount() == 0) engine::Time::SetTimeScale(scale);
    else timeScaleSignal_.Emit(scale);
}

void GameManager::GameOver() {
    engine::Log::Info("Game Over!");
    // The gameplay scene answers with the popup "Lose" (GamePlayScene).
    gameOverSignal_.Emit();
}

void GameManager::LevelComplete() {
    engine::Log::Info("Level Complete!");
    AskTimeScale(0);
    UserInfo& user = UserInfo::Instance();
    // Progress moves on before the signal, so listeners find the new stored level, while Played()
    // still reports the one just won from this object's own fields.
    if (campaignLevel) user.AdvanceToNextLevel();
    engine::Log::Info("   UserInfor.Instance.CurrentLevel=" + std::to_string(user.CurrentLevel()));
    // The flow layer answers with the achieved-level event and the popup "WinPopup".
    levelCompleteSignal_.Emit(Played());
}

void GameManager::RestartLevel() {
    // The gameplay scene answers by loading itself again.
    restartSignal_.Emit();
}

void GameManager::RegisterGravityObject(GridGravity* obj) {
    const engine::Handle<GridGravity> entry(obj);
    if (std::find(gravityObjects.begin(), gravityObjects.end(), entry) == gravityObjects.end())
        gravityObjects.push_back(entry);
}

void GameManager::TriggerPhysicsTurn() {
    // The loop runs over a copy, so a registration made during a fall check cannot invalidate its
    // iterators; an object added that way waits for the next turn.
    const std::vector<engine::Handle<GridGravity>> snapshot = gravityObjects;
    for (const auto& entry : snapshot) {
        GridGravity* g = entry.Get();
        if (!g) {
            engine::Log::Warning("GameManager: Found null reference in gravityObjects list. Cleaning up.");
            continue;
        }
        if (g->Object().ActiveInHierarchy()) g->CheckForFall();
    }
    ResetTriggerPhysic();
}

void GameManager::ResetTriggerPhysic() {
    std::erase_if(gravityObjects, [](const engine::Handle<GridGravity>& h) { return !h; });
}

}  // namespace game
