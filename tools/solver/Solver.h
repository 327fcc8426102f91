#pragma once
// Breadth-first search over the rule model for a shortest winning move string.
#include "game/assets/LevelFile.h"

#include <cstdint>
#include <string>

namespace tools {

struct SolveOptions {
    /// Distinct world states the search may store before it gives up.
    std::int64_t maxStates = 2'000'000;
};

struct SolveResult {
    bool solved = false;
    /// Every reachable state was visited without a win: the level cannot be won at all.
    bool exhausted = false;
    std::string moves;          ///< a shortest solution when solved
    std::int64_t states = 0;    ///< distinct states stored (explored) by the search
    std::string error;          ///< set when the level is beyond what the model holds
};

/// Finds a shortest solution. Commands that change nothing (blocked, ignored, refused) are never
/// part of it.
SolveResult Solve(const game::LevelFile& level, const SolveOptions& options = {});

}  // namespace tools
