#pragma once
// The snake's hold on the gameplay screen's four direction actions: MoveUp and the others connect
// when the snake is activated and let go when it is destroyed.
#include "engine/core/Signal.h"

namespace game {

class SnakeController;

class SnakePadInput {
public:
    explicit SnakePadInput(SnakeController& snake) : snake_(snake) {}

    /// Connects the four handlers, replacing earlier connections.
    void Connect();
    void Disconnect();

private:
    SnakeController& snake_;
    engine::Connection upConnection_, downConnection_, leftConnection_, rightConnection_;
};

}  // namespace game
