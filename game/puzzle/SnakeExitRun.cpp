/*
 * Drives the snake through the exit without player input. Entering sets autoMove and starts a
 * routine that issues one step after another, while CountStep tallies the finished ones and stops
 * the run, which completes the level.
 */
#include "game/puzzle/SnakeExitRun.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/PlayerMaskTrigger.h"
#include "game/puzzle/SnakeController.h"

namespace game {

namespace {
constexpr float kAutoMoveSpeedUp = 1.2f;
}

void SnakeExitRun::Enter(engine::SceneObject& entrance) {
    snake_.autoMove = true;
    if (PlayerMaskTrigger* trigger = entrance.GetComponent<PlayerMaskTrigger>())
        trigger->OnEnableMask();
    else
        engine::Log::Warning("Collider with tag 'Mask' found, but no PlayerMaskTrigger attached!");
    snake_.StartAutoMove();
}

void SnakeExitRun::Start() {
    // A second routine would divide the durations again and issue steps of its own.
    if (snake_.autoMoving) return;
    snake_.autoMoving = true;
    snake_.moveStartedSignal_.Emit();
    snake_.autoMoveRoutine = snake_.StartRoutine(snake_.AutoMove());
}

engine::Routine SnakeExitRun::Run() {
    SnakeController& s = snake_;
    // Dividing shortens the time per step: 0.3 s becomes 0.25 s.
    s.headMoveDuration /= kAutoMoveSpeedUp;
    s.bodyMoveDuration /= kAutoMoveSpeedUp;
    s.moveDuration /= kAutoMoveSpeedUp;
    s.tailMoveDuration /= kAutoMoveSpeedUp;
    while (s.autoMoving) {
        // Each step waits until the previous one has cleared isMoving.
        co_await engine::WaitUntil{[this] { return !snake_.isMoving; }};
        s.Move(s.GetTransform().Position() + engine::Vec3(s.direction), true);
    }
}

void SnakeExitRun::Stop() {
    snake_.autoMoving = false;
    if (snake_.autoMoveRoutine) snake_.StopRoutine(snake_.autoMoveRoutine);
    GameManager::Instance().LevelComplete();
}

void SnakeExitRun::CountStep() {
    snake_.countBodyPart += 1;
    // With 5 segments the run stops at the seventh counted step.
    if (snake_.countBodyPart == static_cast<float>(snake_.bodyParts.size() + 2)) {
        snake_.StopAutoMove();
        snake_.countBodyPart = 0;
    }
}

}  // namespace game
