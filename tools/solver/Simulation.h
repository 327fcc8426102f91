#pragma once
// Plays a move string through the rule model, for tests, level statistics and comparison with a
// run of the real game (the fields match the headless `play` report).
#include "game/assets/LevelFile.h"
#include "tools/solver/RuleModel.h"

#include <string>
#include <string_view>
#include <vector>

namespace tools {

enum class SimulationOutcome { Won, Lost, Playing };

/// "won", "lost" or "playing".
const char* SimulationOutcomeName(SimulationOutcome o);

/// What happened over the whole run (for the mechanics column of the level table).
struct SimulationStats {
    int applesEaten = 0;
    int singlePushes = 0;
    int doublePushes = 0;
    int falls = 0;  ///< steps after which the snake fell
    int longestFall = 0;  ///< cells
    int stonesDropped = 0;  ///< stone falls caused by the moves
    bool stoneOnSnake = false;
    int refusedClimbs = 0;
    int maxLength = 0;
};

struct SimulationResult {
    SimulationOutcome outcome = SimulationOutcome::Playing;
    DeathCause death = DeathCause::None;
    game::LevelPos deathCell;  ///< the hazard's or trap's cell, or where the head of a fall lands
    int movesSent = 0;  ///< moves played, up to and with the one that won or lost
    int movesTaken = 0;  ///< moves that started a step, growth, push or exit run
    std::vector<game::LevelPos> snake;  ///< head first
    std::vector<game::LevelPos> stones;  ///< top row first, then by column
    int applesLeft = 0;
    SimulationStats stats;
    /// Set when `moves` holds something other than U, D, L, R (nothing is played then).
    std::string error;
};

/// Plays the moves from the level's start; moves after a win or loss are not played.
SimulationResult Simulate(const game::LevelFile& level, std::string_view moves);

}  // namespace tools
