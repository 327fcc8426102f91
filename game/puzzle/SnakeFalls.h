#pragma once
// Falling: the support test under every segment, the fall step of one cell, the second check after
// a plain step, the test at rest on every physics step once the first step has run, the fall
// time-out and where a fall too long would end.
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/render/GridLayout.h"

namespace game {

class SnakeBody;
class SnakeController;

class SnakeFalls {
public:
    SnakeFalls(SnakeController& snake, SnakeBody& body) : snake_(snake), body_(body) {}

    /// SnakeController::CheckForSnakeFall.
    void CheckForSnakeFall();
    /// The fall step's tweens have ended.
    void StepLanded() { fallStepRunning_ = false; }
    /// Every physics step: a snake at rest tests its support again.
    void OnPhysicsStep();
    /// SnakeController::FallLandingCell.
    engine::CellPos LandingCell() const;
    /// SnakeController::FallTimeoutRoutine.
    engine::Routine TimeoutRoutine();
    /// SnakeController::ReCheckFall.
    engine::Routine ReCheck();

private:
    /// Something of groundLayer other than spikes is one cell below `position`.
    bool SupportedAt(engine::Vec3 position) const;

    SnakeController& snake_;
    SnakeBody& body_;
    /// A fall step's tweens are running: a support test in the meantime (the step's delayed second
    /// test) must not start a second fall on top of it, which would leave the snake half a cell
    /// inside what it lands on.
    bool fallStepRunning_ = false;
    /// The support test has run once (after the first step): from then on a snake at rest tests
    /// it every physics step, so that a stone dropping away from under it later still lets it fall.
    bool supportTested_ = false;
};

}  // namespace game
