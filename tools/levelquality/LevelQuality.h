#pragma once
// What makes a campaign level good, as checks a level passes or fails with a reason, and the
// figures that say how tight it is. Each check is a function of its own; `AssessLevel` runs them
// all.
//
// - Frame: the snake never has to leave the grid's rectangle to win, and the level's own
//   solution never does.
// - Exit: every exit can be entered only through its open side, never from its passage or from
//   outside the grid, and its passage is walled in.
// - Items: without any one apple or stone the level cannot be won at all, unless the notes name
//   it as bait (an apple or stone the notes say is a trap, bait, a decoy or to be left alone).
// - Hazards: without any one spike, saw or trap cell the shortest solution changes, unless the
//   notes name that kind of hazard (they say which wrong way it closes).
// Figures: the ground cells inside the frame that could go without changing the length of the
// shortest solution, and the reachable states from which the exit can no longer be reached.
#include "game/assets/LevelFile.h"
#include "tools/levelquality/StateSpace.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

using Problems = std::vector<std::string>;

struct QualityLimits {
    /// States the full exploration of a level may store.
    std::int64_t maxStates = 400'000;
    /// States each search on a level with one cell taken out may store.
    std::int64_t maxVariantStates = 400'000;
};

Problems CheckStaysInFrame(const game::LevelFile& level, const StateSpace& space);
Problems CheckExitEntries(const game::LevelFile& level, const StateSpace& space);
Problems CheckItemsNeeded(const game::LevelFile& level, const QualityLimits& limits);
Problems CheckHazardsMatter(const game::LevelFile& level, int shortest, const QualityLimits& limits);
/// Ground cells whose removal leaves the shortest solution as long, leaving out the frame: the
/// border, the ground walling an exit or its passage in, and ground that touches the unreachable
/// space joined to the grid's edge (a ceiling, the outside of a wall).
std::vector<game::LevelPos> RemovableGround(const game::LevelFile& level, const StateSpace& space,
                                            const QualityLimits& limits);

struct LevelQuality {
    Problems problems;
    StateSpace space;
    std::vector<game::LevelPos> removableGround;
};

/// Explores the level and runs every check above.
LevelQuality AssessLevel(const game::LevelFile& level, const QualityLimits& limits = {});

/// The level with the cell at p emptied, its entry taken out of the lists the rules read.
game::LevelFile WithoutCell(game::LevelFile level, game::LevelPos p);

}  // namespace tools
