#pragma once
// Undo takes back the player's last move: the level restarts and every move but the last is
// played again at once, before the next frame is shown, with no sound, vibration or analytics
// event (SilentReplay). The level ends up exactly as if the shorter list had been played. An undo
// is not a new level start.
#include <functional>
#include <string>

namespace engine {
class Engine;
}

namespace game {

class UndoMove {
public:
    UndoMove() = delete;

    /// Frame time of the replay's own frames (those of the headless host, so that a replay sees
    /// the frames `play --headless` sees).
    static constexpr double kFrameTime = 1.0 / 60.0;
    /// Longest wait for the restarted level to appear and take presses (a scene load behind its
    /// transition takes a second or so).
    static constexpr int kMaxLoadFrames = 600;

    /// Restarts the level in play the way its restart button does.
    using Restart = std::function<void()>;

    /// Queues the undo of the last move of the level in play in `engine`, to run before its next
    /// frame; false (and nothing queued) when no move has been made yet. The replay starts once the
    /// restarted level is there and `ready` holds (a transition over it has gone).
    static bool Request(engine::Engine& engine, Restart restart, std::function<bool()> ready = {});

    /// Queues a restart of the level in play followed, as for an undo, by a silent replay of
    /// `moves` on the restarted level (a level file edited in the window keeps the moves played).
    static void ReplayAfterRestart(engine::Engine& engine, std::string moves, Restart restart,
                                   std::function<bool()> ready = {});
};

}  // namespace game
