#pragma once
// Every world state a player can reach in a level, and what the graph of those states says about
// it: the fewest moves to a win, the fewest while the snake stays inside the grid, how the exits
// are entered, and the states from which no win is left.
#include "game/assets/LevelFile.h"
#include "tools/solver/RuleModel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

/// A reachable state and the move from it that kills the snake on a spike, saw or trap cell.
struct KillingMove {
    ModelState before;
    Move move = Move::Up;
    game::LevelPos cell;  ///< the hazard or trap cell that kills
};

struct StateSpace {
    /// Most killing moves kept (the hazard test reads them); the rest are counted only.
    static constexpr std::size_t kMaxKillingMoves = 50'000;

    /// Every reachable state was visited within the limit; the figures below are exact only then.
    bool complete = false;
    std::int64_t states = 0;
    /// Fewest moves to a win; -1 when there is none.
    int shortest = -1;
    /// Fewest moves to a win through states with every segment inside the grid (passage cells
    /// excepted, the run into the exit is not a state); -1 when there is none.
    int shortestInFrame = -1;
    /// Reachable states from which the exit can no longer be reached.
    std::int64_t deadEnds = 0;
    /// A decision step of a way is a state on it from which some key kills the snake (any death,
    /// falls too) or leads to a dead-end state. The fewest such steps on any shortest way; -1 when
    /// there is no win or the exploration stopped at its limit.
    int fewestDecisionSteps = -1;
    /// A shortest way with that few, and its decision steps (1 for the state before its first move).
    std::string fewestDecisionWay;
    std::vector<int> decisionSteps;
    /// Exits entered from outside the grid or from their own passage, one line each.
    std::vector<std::string> backdoorEntries;
    /// Moves from reachable states that end on a hazard or trap, at most kMaxKillingMoves.
    std::vector<KillingMove> killingMoves;
    /// Grid cells some reachable state puts a segment or a stone in, row-major from y = 0.
    std::vector<std::uint8_t> touched;

    bool Touched(const game::LevelFile& level, game::LevelPos p) const {
        return p.x >= 0 && p.y >= 0 && p.x < level.Width() && p.y < level.Height() &&
               touched[static_cast<std::size_t>(p.y * level.Width() + p.x)] != 0;
    }
};

/// Explores the level from its start, storing at most `maxStates` states.
StateSpace ExploreStates(const game::LevelFile& level, std::int64_t maxStates);

/// Whether every cell lies inside the grid's rectangle and off the exit passages.
bool InsideFrame(const game::LevelFile& level, const std::vector<game::LevelPos>& cells);

}  // namespace tools
