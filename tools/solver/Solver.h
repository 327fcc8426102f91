#pragma once
// Breadth-first search over the rule model for a shortest winning move string.
#include "game/assets/LevelFile.h"
#include "tools/solver/RuleModel.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tools {

struct SolveOptions {
    /// Distinct world states the search may store before it gives up.
    std::int64_t maxStates = 2'000'000;
};

/// What the commands may ask of a search besides its limit.
struct SolveExtras {
    /// Moves played from the level's start before the search begins (the search starts where they
    /// leave the snake; blocked and ignored ones change nothing).
    std::string from;
    /// When not empty, the search starts from all of these states at once instead (`from` is not
    /// read): whether any of them can still win, and the fewest moves from the nearest.
    std::vector<ModelState> starts;
    /// Shortest solutions are counted up to this many.
    std::int64_t countCap = 1000;
    /// Called now and then with the states stored so far and the depth reached.
    std::function<void(std::int64_t states, int depth)> progress;
    /// Called with every state the search expands.
    std::function<void(const ModelState& state)> visit;
    /// Go on past the shortest solution until every reachable state (or the limit) is seen.
    bool exploreAll = false;
};

struct SolveResult {
    bool solved = false;
    /// Every reachable state was visited without a win: the level cannot be won at all.
    bool exhausted = false;
    std::string moves;  ///< a shortest solution when solved (after `from`)
    std::int64_t shortestCount = 0;  ///< how many shortest solutions there are, at most countCap
    bool countCapped = false;  ///< there are at least countCap
    std::int64_t states = 0;  ///< distinct states stored (explored) by the search
    /// States stored when the first shortest solution was found: what a search that stops there
    /// explores (equal to `states` without exploreAll); `states` when there is none.
    std::int64_t statesToShortest = 0;
    std::string error;  ///< set when the level is beyond what the model holds or `from` is bad
    /// `from` already won or lost the level (nothing is searched then).
    std::string fromEnded;  ///< "won" or "lost"; empty when the search ran
};

/// Finds a shortest solution. Commands that change nothing (blocked, ignored, refused) are never
/// part of it.
SolveResult Solve(const game::LevelFile& level, const SolveOptions& options = {}, const SolveExtras& extras = {});

}  // namespace tools
