#pragma once
// What the window says after a level file is edited: the solver's verdict in a few words, and the
// moves played so far that still fit the new version, to play them again on it.
#include "game/assets/LevelFile.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tools {

/// States the verdict's search may store: a moment's work between two frames of the window.
inline constexpr std::int64_t kVerdictStates = 200'000;

/// "won in 14 at best", "this level cannot be won", "no win found within 200000 states", with
/// "the solution line no longer wins; " before it when the level's `solution` does not win.
std::string LevelVerdict(const game::LevelFile& level, std::int64_t maxStates = kVerdictStates);

/// The moves of `moves` that move the snake in `level`, up to the first that would end it (a
/// death or the exit): the rest change nothing or would leave the level.
std::string MovesThatStillFit(const game::LevelFile& level, std::string_view moves);

}  // namespace tools
