/*
 * Restores an earlier state of a level by restarting it and pressing the recorded moves again.
 * Request drops the last move and passes the rest to ReplayAfterRestart, whose queued job
 * restarts, ticks the engine until the new level is ready and then drives a MovePlayer.
 */
#include "game/flow/UndoMove.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/common/SilentReplay.h"
#include "game/flow/MoveHistory.h"
#include "game/flow/MovePlayer.h"

namespace game {

bool UndoMove::Request(engine::Engine& engine, Restart restart, std::function<bool()> ready) {
    MoveHistory* history = engine.FindFirst<MoveHistory>();
    if (!history || history->Moves().empty() || !restart) return false;
    std::string moves = history->Moves();
    // One character is one move, so undoing the only move leaves an empty list and amounts to a
    // plain restart.
    moves.pop_back();
    ReplayAfterRestart(engine, std::move(moves), std::move(restart), std::move(ready));
    return true;
}

void UndoMove::ReplayAfterRestart(engine::Engine& engine, std::string moves, Restart restart,
                                  std::function<bool()> ready) {
    // The old level's history (if any) tells the restarted level's apart: it goes with the old level.
    engine::Handle<MoveHistory> old(engine.FindFirst<MoveHistory>());
    engine.RunBeforeNextFrame(
        [&engine, moves = std::move(moves), old, restart = std::move(restart), ready = std::move(ready)] {
            // Lives until the job returns, so it covers the loading frames as well as the replayed
            // moves.
            SilentReplay silent;
            auto frame = [&engine] { engine.Tick(kFrameTime); };
            restart();
            // The restarted level brings a new history; the old one goes with the old level.
            MoveHistory* fresh = nullptr;
            // Checks once more after the last tick: up to 600 frames of 1/60 s, or 10 seconds of
            // engine time.
            for (int i = 0; i <= kMaxLoadFrames; ++i) {
                MoveHistory* found = engine.FindFirst<MoveHistory>();
                if (found && !old && (!ready || ready())) {
                    fresh = found;
                    break;
                }
                if (i < kMaxLoadFrames) frame();
            }
            if (!fresh) {
                engine::Log::Error("Undo: the level did not restart");
                return;
            }
            MovePlayer player(engine, fresh->scene, frame);
            for (char move : moves) {
                // Each press waits for the level to come to rest; the wait after the loop lets the
                // last move finish too.
                player.WaitForRest();
                player.Press(move);
            }
            player.WaitForRest();
        });
}

}  // namespace game
