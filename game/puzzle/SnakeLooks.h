#pragma once
// The pictures of the segments: each segment's sprite, flips and rotation from where its
// neighbours are (head, straight pieces, corners, tail), and the straight pieces drawn while a step
// runs. Nothing here feeds back into the rules.
namespace game {

class SnakeBody;
class SnakeController;

class SnakeLooks {
public:
    SnakeLooks(SnakeController& snake, SnakeBody& body) : snake_(snake), body_(body) {}

    /// SnakeController::UpdateVisuals.
    void UpdateVisuals();
    /// SnakeController::GoStraight.
    void GoStraight(bool exceptionTail);

private:
    SnakeController& snake_;
    SnakeBody& body_;
};

}  // namespace game
