#pragma once
// What makes a level sound and what makes it tight, as findings of two kinds. An error means the
// level is broken (it cannot be won, an exit can be entered from behind or is open); advice means
// it could be tighter (a piece or hazard doing no work, a way that leaves the grid). Each check is
// a function of its own; `AssessLevel` runs them all.
//
// - Frame (advice): the snake never has to leave the grid's rectangle to win, and the level's own
//   solution never does.
// - Exit (error): every exit can be entered only through its open side, never from its passage or
//   from outside the grid, and its passage is walled in.
// - Items (advice): each apple and stone does work. Without it the level cannot be won (needed),
//   or is won in fewer moves (an obstacle) or more (a shortcut). It is spare when the shortest
//   way is as long without it, unless the `bait:` header names its cell.
// - Hazards (advice): each group of touching spike, saw or trap cells does work. With its cells
//   turned to ground, and again to empty space (the whole group at once, and each cell alone),
//   the shortest way gets shorter, or an apple or stone the level needs is needed no more, or a
//   move it kills on from a reachable state leads to a win; or, as empty space, the level cannot
//   be won (or only the long way) because a stone it held up falls. Otherwise it is "never reached" (no
//   reachable move dies on it) or "only makes a dead end deadly".
// Figures: the ground cells inside the frame that could go without changing the length of the
// shortest solution, and the reachable states from which the exit can no longer be reached.
#include "game/assets/LevelFile.h"
#include "tools/levelquality/StateSpace.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

using Problems = std::vector<std::string>;

/// What one apple or stone does, found by taking it away.
enum class ItemWork { Needed, Obstacle, Shortcut, Spare, Unproven };

struct ItemVerdict {
    game::LevelPos cell;
    bool apple = false;
    ItemWork work = ItemWork::Unproven;
    int movesWithout = -1;  ///< the shortest way without it; -1 when there is none
};

struct QualityLimits {
    /// States the full exploration of a level may store.
    std::int64_t maxStates = 400'000;
    /// States each search on a level with one cell taken out may store.
    std::int64_t maxVariantStates = 400'000;
};

Problems CheckStaysInFrame(const game::LevelFile& level, const StateSpace& space);
Problems CheckExitEntries(const game::LevelFile& level, const StateSpace& space);
/// Takes each apple and stone away in turn and says what it did.
std::vector<ItemVerdict> JudgeItems(const game::LevelFile& level, int shortest, const QualityLimits& limits);
/// Advice on the items that do no work and are not named as bait.
Problems CheckItemsWork(const game::LevelFile& level, const std::vector<ItemVerdict>& items);
/// Advice on the hazard groups that do no work.
Problems CheckHazardsWork(const game::LevelFile& level, const StateSpace& space, const std::vector<ItemVerdict>& items,
                          const QualityLimits& limits);
/// Ground cells whose removal leaves the shortest solution as long, leaving out the frame: the
/// border, the ground walling an exit or its passage in, and ground that touches the unreachable
/// space joined to the grid's edge (a ceiling, the outside of a wall).
std::vector<game::LevelPos> RemovableGround(const game::LevelFile& level, const StateSpace& space,
                                            const QualityLimits& limits);

struct LevelQuality {
    Problems errors;  ///< the level is broken
    Problems advice;  ///< the level could be tighter
    StateSpace space;
    std::vector<game::LevelPos> removableGround;
};

/// Explores the level and runs every check above.
LevelQuality AssessLevel(const game::LevelFile& level, const QualityLimits& limits = {});

/// The level with the cell at p emptied, its entry taken out of the lists the rules read.
game::LevelFile WithoutCell(game::LevelFile level, game::LevelPos p);
/// The level with the cells at `cells` emptied, or made ground when `ground` is set.
game::LevelFile ReplaceCells(game::LevelFile level, const std::vector<game::LevelPos>& cells, bool ground);

}  // namespace tools
