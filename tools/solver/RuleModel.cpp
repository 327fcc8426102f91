/*
 * Plays the level's rules on an index grid padded on all sides, so that snake and stones can leave
 * the level and still have valid cells. The constructor builds the fixed cell tables, Initial
 * gives the start state, and Step changes a state in place: it moves the head, then alternates
 * snake falls and stone falls until both rest or the snake dies. The helpers read occupancy from
 * snakeAt_ and stoneAt_, scratch grids shared by the calls on one model, which Mark fills and
 * Unmark clears.
 */
#include "tools/solver/RuleModel.h"

#include <algorithm>
#include <cassert>

namespace tools {

std::string StepResultText(StepOutcome outcome, const StepEvents& ev) {
    switch (outcome) {
        case StepOutcome::Ignored: return "ignored reverse";
        case StepOutcome::Refused: return "refused climb";
        case StepOutcome::Blocked: return std::string("blocked by ") + BlockedByName(ev.blockedBy);
        case StepOutcome::Won: return "entered the exit";
        case StepOutcome::Died: return std::string("died (") + DeathCauseName(ev.death) + ")";
        case StepOutcome::Moved: break;
    }
    if (ev.ate) return "ate";
    if (ev.pushedStones > 0) return ev.pushedStones == 1 ? "pushed a stone" : "pushed two stones";
    return "moved";
}

namespace {
/// Longest fall the snake survives, in cells (the fall time-out fires during the fifth).
constexpr int kMaxSafeFall = 4;
}  // namespace

char MoveLetter(Move m) {
    switch (m) {
        case Move::Up: return 'U';
        case Move::Down: return 'D';
        case Move::Left: return 'L';
        case Move::Right: return 'R';
    }
    return '?';
}

bool MoveFromLetter(char c, Move& m) {
    switch (c) {
        case 'U': m = Move::Up; return true;
        case 'D': m = Move::Down; return true;
        case 'L': m = Move::Left; return true;
        case 'R': m = Move::Right; return true;
        default: return false;
    }
}

const char* DeathCauseName(DeathCause c) {
    switch (c) {
        case DeathCause::Hazard: return "hazard";
        case DeathCause::Trap: return "trap";
        case DeathCause::Fall: return "fall";
        case DeathCause::None: break;
    }
    return "";
}

const char* BlockedByName(BlockedBy b) {
    switch (b) {
        case BlockedBy::Ground: return "ground";
        case BlockedBy::Body: return "its own body";
        case BlockedBy::Stone: return "a stone that cannot move";
        case BlockedBy::Edge: return "the edge of the world";
        case BlockedBy::None: break;
    }
    return "";
}

namespace {

/// Room around the grid for everything that can leave it: a supported snake reaches at most its
/// length beyond the grid, a fall adds five cells, a stone pushed out lands or drops away.
std::int64_t Padding(const game::LevelFile& level) {
    return game::kLevelStartLength + static_cast<std::int64_t>(level.apples.size()) + 8;
}

}  // namespace

std::string RuleModel::LimitError(const game::LevelFile& level) {
    if (static_cast<std::int64_t>(level.apples.size()) > kMaxApples)
        return "the solver handles at most " + std::to_string(kMaxApples) + " apples";
    const std::int64_t pad = Padding(level);
    // Worked in 64 bits so that large sizes do not overflow before the test. A 20 by 10 grid with
    // a padding of 13 gives 46 * 36 = 1656 cells.
    const std::int64_t cells = (level.Width() + 2 * pad) * (level.Height() + 2 * pad);
    if (cells > kMaxCells) return "the level is too large for the solver";
    return {};
}

RuleModel::RuleModel(const game::LevelFile& level) {
    using game::LevelCell;
    limitError_ = LimitError(level);
    // A level over the limits leaves the tables empty, so callers must test LimitError() before
    // Initial or Step.
    if (!limitError_.empty()) return;
    const int width = level.Width();
    const int height = level.Height();
    pad_ = static_cast<int>(Padding(level));
    stride_ = width + 2 * pad_;
    rowsTotal_ = height + 2 * pad_;
    const std::size_t cells = static_cast<std::size_t>(stride_) * static_cast<std::size_t>(rowsTotal_);
    flags_.assign(cells, 0);
    appleIndex_.assign(cells, -1);
    snakeAt_.assign(cells, 0);
    stoneAt_.assign(cells, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            auto& f = flags_[static_cast<std::size_t>(Index({x, y}))];
            switch (level.At(x, y)) {
                case LevelCell::Wall: f = kWall; break;
                case LevelCell::Spikes:
                case LevelCell::Saw: f = kHazard; break;
                case LevelCell::Trap: f = kTrap; break;
                case LevelCell::Exit: f = kExit; break;
                // Other cells, the passage among them, keep flag 0 like the padding, so snake and
                // stones move through them as open air.
                default: break;
            }
        }
    for (std::size_t i = 0; i < level.apples.size() && i < static_cast<std::size_t>(kMaxApples); ++i) {
        int index = Index(level.apples[i].pos);
        appleIndex_[static_cast<std::size_t>(index)] = static_cast<std::int8_t>(i);
        appleCells_.push_back(index);
    }
    for (game::LevelPos p : level.snake) startSnake_.push_back(Index(p));
    for (game::LevelPos p : level.stones) startStones_.push_back(Index(p));
    // Stones are interchangeable, so a sorted list gives each arrangement one form; FallStones
    // restores the order after a move.
    std::sort(startStones_.begin(), startStones_.end());
    stoneCount_ = static_cast<int>(startStones_.size());
}

ModelState RuleModel::Initial() const {
    ModelState s;
    s.snake = startSnake_;
    s.stones = startStones_;
    // One bit per apple: three apples give (1 << 3) - 1 = 7. A shift by 64 is undefined in C++,
    // hence the separate case.
    s.apples = appleCells_.size() >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << appleCells_.size()) - 1;
    // Stones settle at once; the snake first tests its support after its first step.
    Mark(s);
    FallStones(s);
    Unmark(s);
    return s;
}

// Writes the shared scratch grids from a const method, so calls on one model must not overlap.
// Each Mark needs an Unmark of the same state with its current cells, or leftover marks would act
// as bodies and stones in the next call.
void RuleModel::Mark(const ModelState& s) const {
    for (int c : s.snake) snakeAt_[static_cast<std::size_t>(c)] = 1;
    for (int c : s.stones) stoneAt_[static_cast<std::size_t>(c)] = 1;
}

void RuleModel::Unmark(const ModelState& s) const {
    for (int c : s.snake) snakeAt_[static_cast<std::size_t>(c)] = 0;
    for (int c : s.stones) stoneAt_[static_cast<std::size_t>(c)] = 0;
}

// One held segment holds up the whole snake. Ground, stones and apples carry it; hazards, traps
// and its own body do not.
bool RuleModel::SnakeSupported(const ModelState& s) const {
    for (int c : s.snake) {
        int below = c - stride_;
        if (!Inside(below)) continue;
        if (Has(below, kWall) || stoneAt_[static_cast<std::size_t>(below)] || AppleThere(s, below)) return true;
    }
    return false;
}

// A cell outside the room does not block, which lets a stone drop out. Hazards and apples hold a
// stone, while trap and exit cells let it through.
bool RuleModel::StoneBlocked(const ModelState& s, int index) const {
    if (!Inside(index)) return false;
    return Has(index, kWall | kHazard) || snakeAt_[static_cast<std::size_t>(index)] ||
           stoneAt_[static_cast<std::size_t>(index)] || AppleThere(s, index);
}

int RuleModel::DeadlyCell(const ModelState& s) const {
    for (int c : s.snake)
        if (Has(c, kHazard | kTrap)) return c;
    return -1;
}

int RuleModel::FallLanding(const ModelState& s) const {
    // The fall goes on after it has killed: the snake would land where a segment first has
    // support below, or leave the grid through its bottom row.
    ModelState falling = s;
    // SnakeSupported looks at stone marks but not snake marks, so the copy can move down without
    // touching the scratch grids. The search also ends when the head is at or below grid row 0 or
    // a segment would leave the room.
    while (!SnakeSupported(falling) && Pos(falling.snake[0]).y > 0 &&
           std::all_of(falling.snake.begin(), falling.snake.end(), [&](int c) { return c - stride_ >= 0; }))
        for (int& c : falling.snake) c -= stride_;
    return falling.snake[0];
}

bool RuleModel::FallSnake(ModelState& s, StepEvents& ev) const {
    int fallen = 0;
    while (!SnakeSupported(s)) {
        bool leavesRoom = std::any_of(s.snake.begin(), s.snake.end(), [&](int c) { return c - stride_ < 0; });
        // Support is tested before the limit: landing after exactly 4 cells is survived, but a
        // snake still unsupported there dies before moving a fifth.
        if (fallen == kMaxSafeFall || leavesRoom) {
            ev.death = DeathCause::Fall;
            ev.deathCell = FallLanding(s);
            return false;
        }
        for (int& c : s.snake) {
            snakeAt_[static_cast<std::size_t>(c)] = 0;
            c -= stride_;
        }
        for (int c : s.snake) snakeAt_[static_cast<std::size_t>(c)] = 1;
        ++fallen;
        // Step can call this several times, each with its own count, so the longest single fall is
        // kept.
        ev.snakeFall = std::max(ev.snakeFall, fallen);
        if (OnDeadlyCell(s)) {
            ev.deathCell = DeadlyCell(s);
            ev.death = Has(ev.deathCell, kHazard) ? DeathCause::Hazard : DeathCause::Trap;
            return false;
        }
    }
    return true;
}

int RuleModel::FallStones(ModelState& s) const {
    // Lowest first, so a stone lands on the stones below it after they have landed.
    std::sort(s.stones.begin(), s.stones.end());
    int moved = 0;
    bool removed = false;
    for (int& c : s.stones) {
        int start = c;
        while (true) {
            int below = c - stride_;
            if (below < 0) {  // dropped out of the world
                // The mark is cleared while c is still a valid index; -1 then flags the stone for
                // removal after the loop, and it still counts as moved.
                stoneAt_[static_cast<std::size_t>(c)] = 0;
                c = -1;
                removed = true;
                break;
            }
            if (StoneBlocked(s, below)) break;
            stoneAt_[static_cast<std::size_t>(c)] = 0;
            c = below;
            stoneAt_[static_cast<std::size_t>(c)] = 1;
        }
        if (c != start) ++moved;
    }
    if (removed) s.stones.erase(std::remove(s.stones.begin(), s.stones.end(), -1), s.stones.end());
    std::sort(s.stones.begin(), s.stones.end());
    return moved;
}

StepOutcome RuleModel::Step(ModelState& s, Move m, StepEvents* events) const {
    assert(s.snake.size() >= 2);
    StepEvents local;
    StepEvents& ev = events ? *events : local;
    ev = {};
    const int delta = m == Move::Up ? stride_ : m == Move::Down ? -stride_ : m == Move::Left ? -1 : 1;
    const int head = s.snake[0];
    if (head + delta == s.snake[1]) return StepOutcome::Ignored;
    // Only a snake that is one straight column with its head on top is refused; a single sideways
    // bend lets it climb.
    if (m == Move::Up) {
        bool upright = true;
        for (std::size_t i = 0; i + 1 < s.snake.size() && upright; ++i)
            upright = s.snake[i] - s.snake[i + 1] == stride_;
        if (upright) return StepOutcome::Refused;
    }
    const int target = head + delta;
    if (!Inside(target)) {  // beyond the model's room: never reached in play
        ev.blockedBy = BlockedBy::Edge;
        return StepOutcome::Blocked;
    }

    Mark(s);
    bool grow = false;
    StepOutcome outcome = StepOutcome::Moved;
    if (Has(target, kExit)) {
        // The exit's way in wins even over a stone pushed into its cell.
        Unmark(s);
        return StepOutcome::Won;
    }
    if (stoneAt_[static_cast<std::size_t>(target)]) {
        const int front = target + delta;
        // Stones are pushed sideways only, and both cells beyond the first stone must be in the
        // room, as the further one may be needed for a second stone.
        bool ok = (m == Move::Left || m == Move::Right) && Inside(front) && Inside(front + delta);
        if (ok && stoneAt_[static_cast<std::size_t>(front)]) {
            // With stones at x = 5 and 6 pushed right, cell 7 must be free; the far stone goes to
            // 7 first, then the near one takes 6. A third stone at 7 blocks the push, and no stone
            // has moved by then.
            ok = !StoneBlocked(s, front + delta);
            if (ok) {
                stoneAt_[static_cast<std::size_t>(front)] = 0;
                stoneAt_[static_cast<std::size_t>(front + delta)] = 1;
                *std::find(s.stones.begin(), s.stones.end(), front) = front + delta;
                ev.pushedStones = 2;
            }
        } else if (ok) {
            ok = !StoneBlocked(s, front);
            ev.pushedStones = ok ? 1 : 0;
        }
        if (!ok) {
            Unmark(s);
            ev.blockedBy = BlockedBy::Stone;
            return StepOutcome::Blocked;
        }
        stoneAt_[static_cast<std::size_t>(target)] = 0;
        stoneAt_[static_cast<std::size_t>(front)] = 1;
        *std::find(s.stones.begin(), s.stones.end(), target) = front;
    } else if (Has(target, kWall) || snakeAt_[static_cast<std::size_t>(target)]) {
        // The tail's cell counts as body although the tail would leave it in this step, since its
        // mark is still set.
        ev.blockedBy = Has(target, kWall) ? BlockedBy::Ground : BlockedBy::Body;
        Unmark(s);
        return StepOutcome::Blocked;
    } else if (AppleThere(s, target)) {
        // The apple is gone before support is tested, so it can no longer carry the snake or a
        // stone.
        s.apples &= ~(std::uint64_t{1} << AppleAt(target));
        grow = true;
        ev.ate = true;
    } else if (Has(target, kHazard)) {
        outcome = StepOutcome::Died;
        ev.death = DeathCause::Hazard;
        ev.deathCell = target;
    }

    // The body follows the head; growth keeps the tail where it is.
    if (grow) {
        s.snake.insert(s.snake.begin(), target);
    } else {
        snakeAt_[static_cast<std::size_t>(s.snake.back())] = 0;
        // Each segment takes the place of the one ahead; copying from the back keeps values from
        // being overwritten before they are read.
        std::copy_backward(s.snake.begin(), s.snake.end() - 1, s.snake.end());
        s.snake[0] = target;
    }
    snakeAt_[static_cast<std::size_t>(target)] = 1;

    if (outcome == StepOutcome::Moved) {
        // A trap under the new head is found here, as only hazards were tested above.
        if (OnDeadlyCell(s)) {
            ev.deathCell = DeadlyCell(s);
            ev.death = Has(ev.deathCell, kHazard) ? DeathCause::Hazard : DeathCause::Trap;
            outcome = StepOutcome::Died;
        }
    }
    // The snake lands first, then loose stones drop; a stone that fell out from under the snake
    // can start a new fall.
    while (outcome == StepOutcome::Moved) {
        if (!FallSnake(s, ev)) {
            outcome = StepOutcome::Died;
            break;
        }
        int dropped = FallStones(s);
        ev.stonesDropped += dropped;
        // FallSnake has just returned with the snake supported, so only dropped stones can have
        // taken that support away.
        if (dropped == 0 || SnakeSupported(s)) break;
    }
    if (outcome == StepOutcome::Moved)
        for (int c : s.stones)
            if (Inside(c - stride_) && snakeAt_[static_cast<std::size_t>(c - stride_)]) ev.stoneOnSnake = true;
    Unmark(s);
    return outcome;
}

}  // namespace tools
