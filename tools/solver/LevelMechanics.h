#pragma once
// Names of the mechanics a level exercises, for level tables.
#include "game/assets/LevelFile.h"
#include "tools/solver/Simulation.h"

#include <string>
#include <vector>

namespace tools {

/// Mechanics that the level's solution run uses (from `run`, the simulation of that solution) or
/// that the level contains (hazards, hovering apples), in a fixed order: "apples", "hovering apples",
/// "long snake", "falls", "push", "double push", "stone on snake", "falling stones", "spikes",
/// "saws", "traps".
std::vector<std::string> LevelMechanics(const game::LevelFile& level, const SimulationResult& run);

/// The names joined with ", ".
std::string JoinMechanics(const std::vector<std::string>& names);

}  // namespace tools
