#pragma once
// Plays a level's gameplay scene on the headless host as a player would: each move is a press and
// release of its pad button, sent once the world is at rest. The `play` and `check-levels`
// commands and the tests run levels through it.
#include <filesystem>
#include <optional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DataDirectory.h"
#include "engine/core/Engine.h"
#include "engine/core/Signal.h"
#include "engine/host/headless/HeadlessHost.h"
#include "game/flow/GamePlayScene.h"
#include "game/flow/MovePlayer.h"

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
    std::vector<CellXY> apples;  ///< the apples not yet eaten
    double simTime = 0;  ///< seconds of the fixed frame clock
    bool saved = true;  ///< whether everything the run stored reached the preferences store's file

    /// Each move sent, in order: whether the snake took it, and whether it was still moving when
    /// the move was pressed (the wait for rest ran out).
    struct SentMove {
        char move = 'R';
        bool taken = false;
        bool locked = false;
        /// What the game did with it: "moved", "ate", "pushed a stone", "blocked by ground",
        /// "died (hazard)", ... (the words of the `play` report).
        std::string result;
    };
    std::vector<SentMove> sent;

    /// How the snake died, read from the game: "hazard", "trap" or "fall", and the cell.
    struct Death {
        std::string cause;
        CellXY cell;
    };
    std::optional<Death> death;

    /// One JSON object: outcome, moves_sent, moves_taken, length, snake, stones, apples_left,
    /// apples, sim_time (cells as [x, y]), saved.
    nlohmann::ordered_json ToJson() const;
};

/// A level to play headless: a campaign level by number, or a level file; the moves to send; where
/// the data directory is (none: the usual place).
struct PlayRequest {
    std::optional<int> level;
    std::optional<std::filesystem::path> levelFile;
    std::string moves;
    std::optional<std::string> dataDir;
    /// Scratch: `dataDir` is the run's own, thrown away at exit (no disk flushes).
    engine::StoreDurability durability = engine::StoreDurability::Synced;
};

struct HeadlessPlayResult {
    std::string error;  ///< empty when the level was played
    PlayReport report;
    std::string saveError;  ///< why the run's progress could not be saved (report.saved false)
};

/// The work of `play --headless` once its arguments are read: opens the data directory, registers
/// the game's resources, loads the level (a campaign level must carry its solution) and plays the
/// moves in a fresh session.
HeadlessPlayResult PlayHeadless(const PlayRequest& request);

class PlaySession {
public:
    /// Longest wait for rest before a press, and for the end after the last one.
    static constexpr double kRestLimit = MovePlayer::kRestLimit;
    static constexpr double kEndLimit = 10;
    static constexpr int kRestFrames = MovePlayer::kRestFrames;

    /// An engine with the game's subsystems, current until the session ends. It builds no draw
    /// list at the draw stage (nothing watches); see RenderSystem::SetBuildsEachFrame.
    PlaySession();

    /// Builds the gameplay scene on the level template at `levelPath`; false when there is none.
    bool Start(const std::string& levelPath);
    /// Sends each move once the world is at rest, stops at a win or loss, then runs until the level
    /// ends or the end limit passes.
    PlayReport Play(std::string_view moves);

    bool Ended() const { return outcome_ != PlayOutcome::Playing; }
    bool SnakeMoving() const;
    /// The snake has died, though the level may not be lost yet (that follows a moment later).
    bool SnakeDead() const;
    void WaitForRest();
    /// Presses and releases the pad button of `move`; returns whether the snake started a move.
    bool Press(char move);
    void RunToEnd();
    PlayReport Report() const;

    /// Starts the level again from scratch, as a reload of the gameplay scene does: every object
    /// of the scene goes, then the scene is built anew. Move counts start over.
    void RestartLevel();
    /// Takes back the last move (UndoMove) and runs the frame it comes before; false when no move
    /// has been made.
    bool Undo();

    engine::Engine& GetEngine() { return engine_; }
    engine::HeadlessHost& Host() { return host_; }

private:
    double Now() const { return engine_.GetTime().unscaledTime; }

    engine::Engine engine_;
    engine::HeadlessHost host_;
    std::string levelPath_;
    GamePlayScene scene_;
    MovePlayer player_;
    PlayOutcome outcome_ = PlayOutcome::Playing;
    int sent_ = 0, taken_ = 0;
    std::vector<PlayReport::SentMove> sentMoves_;
    engine::ScopedConnection won_, lost_;
    /// The last press has a result still to settle (a death, the exit).
    bool pressPending_ = false;
    void SettleLastPress();
};

/// What became of the level in play in `engine`'s loaded scenes: outcome "playing", no move
/// counts, the snake, stones and apples where they are now.
PlayReport DescribeLevel(const engine::Engine& engine);

}  // namespace game
