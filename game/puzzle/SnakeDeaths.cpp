/*
 * Ends the game for three causes of death, working on the controller's shared death record and
 * IsDeath flag. Stepping onto a hazard writes the record outright and delays GameOver; the body
 * check and the long fall end the game at once and fill the record only while its cause is None.
 */
#include "game/puzzle/SnakeDeaths.h"

#include "engine/core/SceneObject.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/SnakeBody.h"
#include "game/puzzle/SnakeController.h"
#include "game/puzzle/SnakeFeedback.h"

namespace game {

namespace {
constexpr double kGameOverDelay = 0.5;  // after moving onto a hazard
}

void SnakeDeaths::WalkIntoHazard(engine::Vec3 next) {
    SnakeController& s = snake_;
    s.death = {DeathKind::Hazard, s.grid ? s.grid->WorldToCell(next) : engine::CellPos{}};
    // Raised before the delay starts, so CheckBodyStatus, which tests this flag, cannot call
    // GameOver a second time during the half second.
    s.IsDeath = true;
    snake_feedback::Vibrate();
    snake_feedback::Play("thorn");
    s.Move(next, false);
    s.StartRoutine(s.DelayCallBackByTime([] { GameManager::Instance().GameOver(); }, kGameOverDelay));
}

void SnakeDeaths::CheckBodyStatus() {
    SnakeController& s = snake_;
    if (s.autoMove) return;
    // Every physics step: a segment that is gone or has no record is skipped, not reported.
    for (const auto& part : s.bodyParts) {
        const engine::SceneObject* segment = part.Get();
        const BodyPartInfo* record = segment ? SnakeBody::FindRecord(*segment) : nullptr;
        // The flag is set inside the loop, so two marked segments still end the game once.
        if (record && record->isDeath && !s.IsDeath) {
            if (s.death.cause == DeathKind::None)
                s.death = {record->deathByHazard ? DeathKind::Hazard : DeathKind::Trap, record->deathCell};
            s.isMoving = false;
            s.IsDeath = true;
            GameManager::Instance().GameOver();
        }
    }
}

void SnakeDeaths::FellTooLong() {
    SnakeController& s = snake_;
    if (s.death.cause == DeathKind::None) s.death = {DeathKind::Fall, s.FallLandingCell()};
    snake_feedback::Vibrate();
    GameManager::Instance().GameOver();
}

}  // namespace game
