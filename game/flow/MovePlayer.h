#pragma once
// Sends moves to a gameplay scene as a player does: waits until the world is at rest, then presses
// and releases the move's pad button (a pointer press at its centre). The `play` command, the
// level checks and undo's replay all play moves through it, so they see the same frames.
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "game/flow/GamePlayScene.h"

namespace game {

class SnakeController;
class Stone;

class MovePlayer {
public:
    /// Longest wait for rest before a press.
    static constexpr double kRestLimit = 5;
    /// Frames in a row the world must be still to count as at rest (bridges the frames between a
    /// step's end and its delayed second fall check).
    static constexpr int kRestFrames = 12;

    /// Runs one frame of the engine.
    using Frame = std::function<void()>;

    MovePlayer() = default;
    /// Plays on `scene` in `engine`, whose level is loaded; `frame` runs one frame.
    MovePlayer(engine::Engine& engine, const GamePlayScene& scene, Frame frame);

    /// Runs frames until the world has been at rest for kRestFrames frames, `stop` holds, or
    /// kRestLimit seconds of real time pass.
    void WaitForRest(const std::function<bool()>& stop = {});
    /// Presses and releases the pad button of `move` (U, D, L, R); returns whether the snake
    /// started a move.
    bool Press(char move);

    SnakeController* Snake() const;

private:
    engine::Engine* engine_ = nullptr;
    GamePlayScene scene_;
    Frame frame_;
    // A level makes its snake and stones at the start and never more: looked up once.
    engine::Handle<SnakeController> snake_;
    std::vector<engine::Handle<Stone>> stones_;
};

}  // namespace game
