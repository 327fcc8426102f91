/*
 * Finds the snake and the stones once, at construction, then drives the engine one frame at a time
 * through the caller's `frame_`. Waiting and pressing are separate steps: Press does not check for
 * rest, so a caller runs WaitForRest before it. A default-made player has no engine, and both
 * calls then return at once.
 */
#include "game/flow/MovePlayer.h"

#include "engine/core/Signal.h"
#include "game/flow/HeadlessPlay.h"
#include "game/puzzle/SnakeController.h"
#include "game/puzzle/Stone.h"

namespace game {

namespace {

// Any character other than U, D or L counts as right, so callers must pass only the four move
// letters.
GamePlayScene::Pad PadOf(char move) {
    switch (move) {
        case 'U': return GamePlayScene::kUp;
        case 'D': return GamePlayScene::kDown;
        case 'L': return GamePlayScene::kLeft;
        default: return GamePlayScene::kRight;
    }
}

}  // namespace

MovePlayer::MovePlayer(engine::Engine& engine, const GamePlayScene& scene, Frame frame)
    : engine_(&engine), scene_(scene), frame_(std::move(frame)) {
    snake_ = engine.FindFirst<SnakeController>();
    for (Stone* stone : engine.FindAll<Stone>()) stones_.emplace_back(stone);
}

void MovePlayer::WaitForRest(const std::function<bool()>& stop) {
    if (!engine_) return;
    int still = 0;
    const double until = engine_->GetTime().unscaledTime + kRestLimit;
    while (still < kRestFrames && engine_->GetTime().unscaledTime < until && !(stop && stop())) {
        frame_();
        // One moving frame puts the count back to 0: after 11 still frames and a moving one, 12
        // more are needed.
        still = WorldAtRest(snake_.Get(), stones_) ? still + 1 : 0;
    }
}

bool MovePlayer::Press(char move) {
    if (!engine_) return false;
    bool started = false;
    engine::ScopedConnection watch;
    // `watch` is declared after `started`, so it disconnects first and the captured reference
    // cannot dangle.
    if (SnakeController* snake = snake_.Get()) watch = snake->moveStarted.Connect([&started] { started = true; });
    const engine::Vec2 at = scene_.PadScreenPosition(PadOf(move));
    engine::InputQueue& input = engine_->GetInputQueue();
    input.Pointer({engine::PointerPhase::Down, at, 0});
    frame_();
    input.Pointer({engine::PointerPhase::Up, at, 0});
    frame_();
    return started;
}

SnakeController* MovePlayer::Snake() const { return snake_.Get(); }

}  // namespace game
