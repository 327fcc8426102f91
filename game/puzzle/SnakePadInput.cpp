/*
 * Forwards the four direction actions to the snake's move methods. Connect drops earlier
 * connections first, so calling it twice does not make one press count double.
 */
#include "game/puzzle/SnakePadInput.h"

#include "game/puzzle/DirectionActions.h"
#include "game/puzzle/SnakeController.h"

namespace game {

void SnakePadInput::Connect() {
    Disconnect();
    // The handlers hold a handle, so an action raised after the snake is gone does nothing.
    const engine::Handle<SnakeController> self(&snake_);
    downConnection_ = DirectionActions::Of(MoveDirection::Down).Connect([self] {
        if (SnakeController* s = self.Get()) s->MoveDown();
    });
    upConnection_ = DirectionActions::Of(MoveDirection::Up).Connect([self] {
        if (SnakeController* s = self.Get()) s->MoveUp();
    });
    rightConnection_ = DirectionActions::Of(MoveDirection::Right).Connect([self] {
        if (SnakeController* s = self.Get()) s->MoveRight();
    });
    leftConnection_ = DirectionActions::Of(MoveDirection::Left).Connect([self] {
        if (SnakeController* s = self.Get()) s->MoveLeft();
    });
}

void SnakePadInput::Disconnect() {
    upConnection_.Disconnect();
    downConnection_.Disconnect();
    leftConnection_.Disconnect();
    rightConnection_.Disconnect();
}

}  // namespace game
