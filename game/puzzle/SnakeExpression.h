#pragma once
// The head's expression: an open mouth before an apple in line, the stuck face before a wall,
// stone or its own body, eyes turned to an apple nearby, the eating face, back to idle, the dead
// face, and the eye blink every 3 s of rest. Nothing here feeds back into the rules.
#include "engine/core/Routine.h"

namespace game {

class SnakeController;

class SnakeExpression {
public:
    explicit SnakeExpression(SnakeController& snake) : snake_(snake) {}

    /// SnakeController::OnChangeEmoji.
    void OnChangeEmoji();
    /// SnakeController::ChangeAnimHead.
    void ChangeAnimHead();
    /// SnakeController::DelayCheckEmoji.
    engine::Routine DelayCheckEmoji();
    /// The eating face for 0.5 s, then idle.
    void ShowEating();
    /// Every frame: the eye blink.
    void Blink();

private:
    SnakeController& snake_;
};

}  // namespace game
