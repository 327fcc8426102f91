#pragma once
// What the campaign asks of its levels beyond being sound and tight: a hint on every level, no walk
// padding a solution, few shortest ways, few lone blocks, decisions along the way (each level alone);
// and, across the campaign, no solution or layout used twice and a difficulty that climbs in each
// chapter to the end. Each check is a function of its own and returns its findings, each naming
// why; `check --strict` runs the per-level ones, `check-levels` all of them.
#include "game/assets/LevelFile.h"
#include "tools/levelquality/LevelQuality.h"
#include "tools/levelquality/StateSpace.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tools {

/// Most shortest solutions a level may have without a `ways:` header.
inline constexpr std::int64_t kMaxShortestWays = 3;
/// Most straight-walk moves in a shortest solution, as a share of its moves.
inline constexpr double kMaxStraightWalkShare = 0.30;
/// The first level teaches the first move: walking to the exit is all it asks.
inline constexpr int kFirstLevelWithWalkLimit = 2;
/// Most isolated blocks a level may hold.
inline constexpr int kMaxIsolatedBlocks = 1;
/// From this level on, every shortest way needs kMinDecisionSteps decision steps.
inline constexpr int kFirstLevelWithDecisions = 6;
inline constexpr int kMinDecisionSteps = 3;
/// Two layouts are too alike when under the best shift fewer than this share of their cells differ.
inline constexpr double kMinLayoutDifference = 0.25;
/// The best shift is looked for up to this many cells each way.
inline constexpr int kLayoutShift = 3;
/// The campaign's last kFinaleLevels levels are among the kHardestLevels that explore most states.
inline constexpr int kFinaleLevels = 5;
inline constexpr int kHardestLevels = 15;

// ---- One level alone ----

/// Every campaign level has a `hint:` for the hint button.
Problems CheckHasHint(const game::LevelFile& level);

/// The moves of `moves` (1 for the first) that only continue a straight walk: the same letter as
/// the move before, and a plain step: the snake moves (or enters the exit) eating nothing, pushing
/// no stone, and neither the snake nor any stone falls.
std::vector<int> StraightWalkMoves(const game::LevelFile& level, const std::string& moves);
/// At most kMaxStraightWalkShare of the solver's shortest solution is straight walk, from level
/// kFirstLevelWithWalkLimit on (`number` none: held to the rule).
Problems CheckStraightWalk(const game::LevelFile& level, const std::string& shortest, std::optional<int> number);

/// At most kMaxShortestWays shortest solutions (the solver's count), unless `ways:` says why.
Problems CheckShortestWays(const game::LevelFile& level, std::int64_t count, bool capped);

/// Ground cells with no ground above, below, left or right of them, leaving out the frame: the
/// grid's outer rows and columns and the ground next to an exit or its passage.
std::vector<game::LevelPos> IsolatedBlocks(const game::LevelFile& level);
/// At most kMaxIsolatedBlocks isolated blocks.
Problems CheckIsolatedBlocks(const game::LevelFile& level);

/// From level kFirstLevelWithDecisions on, every shortest way has kMinDecisionSteps decision steps
/// (see StateSpace::fewestDecisionSteps). `number` is the level's place in the campaign; without
/// one the level is held to the rule.
Problems CheckDecisionSteps(const StateSpace& space, std::optional<int> number);

// ---- The campaign as a whole ----

/// The cells of a level's layout that the comparison reads: the grid cropped to the cells some
/// reachable state puts a segment or stone in and the exits, grown by one cell on every side (the
/// ground under and beside them); scenery, goal flags and body marks read as empty.
struct Layout {
    int width = 0;
    int height = 0;
    std::vector<game::LevelCell> cells;  ///< row-major from the crop's bottom row
    game::LevelCell At(int x, int y) const {
        return x < 0 || y < 0 || x >= width || y >= height ? game::LevelCell::Empty
                                                           : cells[static_cast<std::size_t>(y * width + x)];
    }
};
Layout LayoutOf(const game::LevelFile& level, const StateSpace& space);
/// The share of cells that differ between two layouts under the best shift of up to kLayoutShift
/// cells each way: cells whose kinds differ over cells that are not empty in one or both.
double LayoutDifference(const Layout& a, const Layout& b);

/// What the campaign-wide checks read of one level.
struct CampaignLevel {
    int number = 0;
    const game::LevelFile* level = nullptr;
    std::string shortest;  ///< the solver's shortest solution; empty when it found none
    std::int64_t states = 0;  ///< states explored to the shortest way (as `solve` counts them)
    Layout layout;
};
/// The findings of each level, in the order of `levels`.
using CampaignFindings = std::vector<Problems>;

/// No two levels share a shortest solution: the later level of a pair is named.
CampaignFindings CheckUniqueShortest(const std::vector<CampaignLevel>& levels);
/// No two layouts differ in fewer than kMinLayoutDifference of their cells: the later is named.
CampaignFindings CheckLayoutsDiffer(const std::vector<CampaignLevel>& levels);
/// Chapters start at a level with `chapter:` (the first level must start one). In a chapter each
/// level explores at least as many states as the one before, but for one `breather:` level, after
/// which the next must explore more than the level before the breather. And the last kFinaleLevels
/// levels are among the kHardestLevels that explore the most.
CampaignFindings CheckStatesRise(const std::vector<CampaignLevel>& levels);
/// All three above.
CampaignFindings CheckCampaign(const std::vector<CampaignLevel>& levels);

}  // namespace tools
