#pragma once
// Plays a level's gameplay scene on the headless host as a player would: each move is a press and
// release of its pad button, sent once the world is at rest. The `play` and `check-levels`
// commands and the tests run levels through it.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Signal.h"
#include "engine/host/headless/HeadlessHost.h"
#include "game/flow/GamePlayScene.h"

namespace game {

class SnakeController;
class Stone;

/// The snake at rest: move lock clear, no automatic run; no stone pushed, sliding or falling.
bool WorldAtRest(const SnakeController* snake, const std::vector<engine::Handle<Stone>>& stones);
/// The same for the level in the loaded scenes.
bool WorldAtRest(const engine::Engine& engine);

struct CellXY {
    int x = 0, y = 0;
    bool operator==(const CellXY&) const = default;
};

enum class PlayOutcome { Playing, Won, Lost };
/// "playing", "won" or "lost".
const char* PlayOutcomeName(PlayOutcome o);

/// What became of a level, as the `play` command reports it.
struct PlayReport {
    PlayOutcome outcome = PlayOutcome::Playing;
    int movesSent = 0;
    int movesTaken = 0;  ///< moves that started a step, growth, push or exit run
    int length = 0;
    std::vector<CellXY> snake;  ///< head first
    std::vector<CellXY> stones;
    int applesLeft = 0;
    double simTime = 0;  ///< seconds of the fixed frame clock

    /// One JSON object: outcome, moves_sent, moves_taken, length, snake, stones, apples_left,
    /// sim_time (cells as [x, y]).
    nlohmann::ordered_json ToJson() const;
};

class PlaySession {
public:
    /// Longest wait for rest before a press, and for the end after the last one.
    static constexpr double kRestLimit = 5;
    static constexpr double kEndLimit = 10;
    /// Frames in a row the world must be still to count as at rest (bridges the frames between a
    /// step's end and its delayed second fall check).
    static constexpr int kRestFrames = 12;

    /// An engine with the game's subsystems, current until the session ends.
    PlaySession();

    /// Builds the gameplay scene on the level template at `levelPath`; false when there is none.
    bool Start(const std::string& levelPath);
    /// Sends each move once the world is at rest, stops at a win or loss, then runs until the level
    /// ends or the end limit passes.
    PlayReport Play(std::string_view moves);

    bool Ended() const { return outcome_ != PlayOutcome::Playing; }
    bool SnakeMoving() const;
    void WaitForRest();
    /// Presses and releases the pad button of `move`; returns whether the snake started a move.
    bool Press(char move);
    void RunToEnd();
    PlayReport Report() const;

    engine::Engine& GetEngine() { return engine_; }
    engine::HeadlessHost& Host() { return host_; }

private:
    double Now() const { return engine_.GetTime().unscaledTime; }

    engine::Engine engine_;
    engine::HeadlessHost host_;
    GamePlayScene scene_;
    PlayOutcome outcome_ = PlayOutcome::Playing;
    int sent_ = 0, taken_ = 0;
    engine::ScopedConnection won_, lost_;
    // A level makes its snake and stones at the start and never more: looked up once.
    engine::Handle<SnakeController> snake_;
    std::vector<engine::Handle<Stone>> stones_;
};

}  // namespace game
