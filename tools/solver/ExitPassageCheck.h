#pragma once
// The shape an exit must have so that the run into it looks right: the snake is carried straight
// on from the exit for its length plus two steps, hidden by the passage's mask.
#include "game/assets/LevelFile.h"

#include <string>
#include <vector>

namespace tools {

/// Problems with the level's exits, one message each ("exit (x, y): ..."), naming what is wrong with
/// the most nearly sound way in: the sides that are not ground, or the cell that cuts the passage
/// short and the length needed; empty when all are sound.
/// An exit is sound when, for some direction d: the cell before it (exit − d) is neither ground nor
/// passage (an exit with no such side has no way in, and is named so), the two
/// cells beside it are ground (so it can only be entered along d), and the cells exit + d … exit +
/// (maxLength + 1)·d are passage `~` or outside the grid, where maxLength is the start length plus
/// every apple of the level.
std::vector<std::string> CheckExitPassages(const game::LevelFile& level);

}  // namespace tools
