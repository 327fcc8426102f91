#pragma once
// The puzzle's rules over whole cells, independent of the game's own code: it reads only the parsed
// level. One command is simulated to its end (step, growth, push, blocked, death or exit, then the
// snake's fall and the stones' fall), so a state is always a world at rest.
//
// Collision and support, cell by cell:
// - The snake is held up when some segment has ground, a stone or an apple directly below it.
//   Spikes and saws never hold it; its own segments do not either.
// - A stone rests on ground, stones, apples, spikes, saws and the snake's segments. A stone on the
//   snake stays while a segment is below it and drops once the cell below is vacated.
// - A push is sideways only and moves at most two stones in a row; the cell a stone moves into
//   must hold no ground, spikes, saw, apple, snake segment or (for the second stone) another stone.
// - The head moving into spikes or a saw dies there; any segment on spikes, a saw or a trap at the
//   end of a step or of a cell of falling dies. The head moving into an exit wins.
// - A fall that needs a fifth cell (the fall time-out) or leaves the grid downwards kills.
// - A command straight back into the neck is ignored; up is refused while the whole snake stands
//   in one column with the head on top (every segment but the tail last moved up).
// - The snake tests its support only after its own steps: a snake laid out in the air waits for its
//   first step. Within a step it lands first, then loose stones drop; if that takes its support away
//   it falls again.
// - The head moving into an exit wins, even when a stone was pushed into the exit's cell.
//
// tests/tools/DifferentialTest.cpp plays generated levels here and in the game after every move, comparing
// the world, what each move did and a death's cause and cell.
#include "game/assets/LevelFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

enum class Move : std::uint8_t { Up, Down, Left, Right };

/// The move letter (U, D, L, R).
char MoveLetter(Move m);
/// Parses a move letter; false for anything else.
bool MoveFromLetter(char c, Move& m);

/// What one command did.
enum class StepOutcome : std::uint8_t {
    Ignored,  ///< straight back into the neck
    Refused,  ///< climb refused: the snake stands straight up on its tail
    Blocked,  ///< wall, own body, or a stone that cannot move
    Moved,  ///< a step, growth or push, and the world came to rest
    Died,
    Won,
};

enum class DeathCause : std::uint8_t { None, Hazard, Trap, Fall };
/// "hazard", "trap", "fall" ("" for None).
const char* DeathCauseName(DeathCause c);

/// What stopped a blocked command.
enum class BlockedBy : std::uint8_t { None, Ground, Body, Stone, Edge };
/// "ground", "its own body", "a stone that cannot move", "the edge of the world" ("" for None).
const char* BlockedByName(BlockedBy b);

/// Per-step facts for statistics (what happened during the last command).
struct StepEvents {
    bool ate = false;
    int pushedStones = 0;  ///< 0, 1 or 2
    int snakeFall = 0;  ///< longest fall of the snake in cells
    int stonesDropped = 0;  ///< stones that fell at least one cell
    bool stoneOnSnake = false;  ///< after the step some stone rests on the snake
    DeathCause death = DeathCause::None;
    int deathCell = -1;  ///< where the snake died: the hazard or trap cell, or where the head of a fall lands
    BlockedBy blockedBy = BlockedBy::None;
};

/// What a command did in the words of the `play` report ("moved", "ate", "pushed a stone",
/// "blocked by ground", "died (hazard)", ...); the differential test holds the game to them.
std::string StepResultText(StepOutcome outcome, const StepEvents& events);

/// A world at rest: cell indices of the model's padded raster.
struct ModelState {
    std::vector<int> snake;  ///< head first
    std::vector<int> stones;  ///< sorted
    std::uint64_t apples = 0;  ///< bit i set while apple i is uneaten
};

/// The static level in the model's padded raster, and the step function. Steps use scratch space
/// inside the model: one model serves one thread at a time.
class RuleModel {
public:
    /// Most apples a level may have for the model.
    static constexpr int kMaxApples = 64;
    /// Most cells of the padded raster (a cell index fits in 16 bits).
    static constexpr int kMaxCells = 0xFFFF;

    /// Why the model cannot hold the level (too many apples, too large), or empty when it can.
    /// Checked from the level's size alone, before anything is allocated.
    static std::string LimitError(const game::LevelFile& level);

    /// A level beyond the limits gives an empty model (LimitError says why): nothing is allocated
    /// for it and it must not be stepped.
    explicit RuleModel(const game::LevelFile& level);

    /// The start: the laid-out snake, all apples, stones after they settle.
    ModelState Initial() const;

    /// Plays one command on `s` (unchanged unless the outcome is Moved, Died or Won).
    StepOutcome Step(ModelState& s, Move m, StepEvents* events = nullptr) const;

    int Index(game::LevelPos p) const { return (p.x + pad_) + (p.y + pad_) * stride_; }
    game::LevelPos Pos(int index) const { return {index % stride_ - pad_, index / stride_ - pad_}; }
    int Stride() const { return stride_; }
    int CellCount() const { return stride_ * rowsTotal_; }
    int AppleCount() const { return static_cast<int>(appleCells_.size()); }
    int StoneCount() const { return stoneCount_; }
    /// The longest the snake can get (start length plus every apple).
    int MaxLength() const { return game::kLevelStartLength + AppleCount(); }
    /// LimitError of the level the model was made for.
    const std::string& LimitError() const { return limitError_; }

private:
    enum Flag : std::uint8_t { kWall = 1, kHazard = 2, kTrap = 4, kExit = 8 };

    bool Inside(int index) const { return index >= 0 && index < CellCount(); }
    bool Has(int index, std::uint8_t f) const { return Inside(index) && (flags_[static_cast<std::size_t>(index)] & f); }
    int AppleAt(int index) const { return Inside(index) ? appleIndex_[static_cast<std::size_t>(index)] : -1; }
    bool AppleThere(const ModelState& s, int index) const {
        int a = AppleAt(index);
        return a >= 0 && (s.apples >> a & 1u);
    }

    void Mark(const ModelState& s) const;
    void Unmark(const ModelState& s) const;
    bool SnakeSupported(const ModelState& s) const;
    bool StoneBlocked(const ModelState& s, int index) const;
    /// Where the head of a snake falling too far ends: the cell it lands in, or the grid's bottom
    /// row where it falls out.
    int FallLanding(const ModelState& s) const;
    /// Drops the snake while unsupported; false when it dies.
    bool FallSnake(ModelState& s, StepEvents& ev) const;
    /// Drops every stone that has nothing below; returns how many moved.
    int FallStones(ModelState& s) const;
    /// The first snake cell on spikes, a saw or a trap, or -1.
    int DeadlyCell(const ModelState& s) const;
    bool OnDeadlyCell(const ModelState& s) const { return DeadlyCell(s) >= 0; }

    int pad_ = 0;
    int stride_ = 0;
    int rowsTotal_ = 0;
    int stoneCount_ = 0;
    std::string limitError_;
    std::vector<std::uint8_t> flags_;
    std::vector<std::int8_t> appleIndex_;
    std::vector<int> appleCells_;
    std::vector<int> startSnake_;
    std::vector<int> startStones_;
    // Occupancy scratch for the step being simulated (cleared again before Step returns).
    mutable std::vector<std::uint8_t> snakeAt_;
    mutable std::vector<std::uint8_t> stoneAt_;
};

}  // namespace tools
