#pragma once
// The moves the player has made in the level in play, for undo: each command that started a
// step, a growth, a push or the exit run, as its letter (U, D, L, R). Blocked commands change
// nothing and are not kept. Lives on the gameplay scene and goes with it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Signal.h"
#include "game/flow/GamePlayScene.h"

namespace game {

class SnakeController;

class MoveHistory : public engine::Component {
public:
    /// The scene whose pad the moves were made on; an undo presses the same buttons.
    GamePlayScene scene;

    const std::string& Moves() const { return moves_; }
    /// Starts recording the moves of `snake` (the level's snake; none records nothing).
    void Follow(SnakeController* snake);

private:
    std::string moves_;
    engine::ScopedConnection moveStarted_;
};

}  // namespace game
