/*
 * Records the moves of one snake as a string of letters, adding one each time its moveStarted
 * signal fires.
 */
#include "game/flow/MoveHistory.h"

#include "game/world/MoveDirection.h"
#include "game/puzzle/SnakeController.h"

namespace game {

namespace {

char LetterOf(MoveDirection direction) {
    switch (direction) {
        case MoveDirection::Up: return 'U';
        case MoveDirection::Down: return 'D';
        case MoveDirection::Left: return 'L';
        // Right shares this branch with any value outside the four directions.
        default: return 'R';
    }
}

}  // namespace

void MoveHistory::Follow(SnakeController* snake) {
    // Cleared before the null test, so following no snake also drops the old moves and connection.
    moves_.clear();
    moveStarted_ = {};
    if (!snake) return;
    engine::Handle<SnakeController> followed(snake);
    // When the signal fires, `direction` holds the command that started the move.
    moveStarted_ = snake->moveStarted.Connect([this, followed] {
        if (const SnakeController* s = followed.Get())
            moves_ += LetterOf(SnakeController::ConvertVectorToDirection(s->direction));
    });
}

}  // namespace game
