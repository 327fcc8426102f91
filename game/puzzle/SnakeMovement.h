#pragma once
// A move command to its step: the gating (lock, death, straight back, the refused climb), the step
// one place along the body with a tween per segment, the push of a stone, the bumps that block,
// the end-of-step bookkeeping and the move lock's release.
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace engine {
class Collider;
}

namespace game {

class SnakeBody;
class SnakeController;

class SnakeMovement {
public:
    SnakeMovement(SnakeController& snake, SnakeBody& body) : snake_(snake), body_(body) {}

    /// SnakeController::TryMove.
    void TryMove(engine::Vec2 newDirection);
    /// SnakeController::Move: the step's tweens; their end runs the controller's follow-ups.
    void Move(engine::Vec3 newHeadPosition, bool isFinish);
    /// A stone ahead: pushed and followed into its cell, or blocked.
    void PushStone(engine::Collider& stone, engine::Vec3 next);
    /// Ground or the snake's own body ahead: a buzz and "stop", nothing else.
    void BumpWall(engine::Collider& wall);
    /// Something of a tag the look-ahead does not know: blocked, then the support and expression
    /// checks.
    void BumpOther();
    /// SnakeController::UpdateBodyMoveDirect.
    void UpdateBodyMoveDirect();

    /// Cancels a pending lock release and takes the lock.
    void TakeLock();
    /// Releases the lock 0.1 s later (a frame later when `isFinish`), replacing a pending release.
    void ReleaseLockLater(bool isFinish);

private:
    /// The refused climb: a 0.12-unit bob up and back.
    void RefuseClimb();
    engine::Routine ReleaseLock(bool isFinish);

    SnakeController& snake_;
    SnakeBody& body_;
};

}  // namespace game
