#pragma once
// What the snake sees: the first collider one cell ahead of the head, named by its tag, and
// whether any direction is still open for a move.
#include "engine/core/Math.h"

namespace game {

struct Ahead;
class SnakeBody;
class SnakeController;

class SnakeLookAhead {
public:
    SnakeLookAhead(SnakeController& snake, SnakeBody& body) : snake_(snake), body_(body) {}

    /// SnakeController::LookAhead.
    Ahead Look(engine::Vec2 dir) const;
    /// SnakeController::CanMove: a direction the gating lets through with a free cell, an apple,
    /// the goal, the exit, a hazard or a stone that can move ahead.
    bool AnyMoveOpen() const;

private:
    SnakeController& snake_;
    SnakeBody& body_;
};

}  // namespace game
