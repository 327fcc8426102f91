#pragma once
// How the snake dies: walking into spikes or a saw, a trap's mark on a segment, or a fall too long.
// Each records what killed it and where (the first cause stays) and ends the game.
#include "engine/core/Math.h"

namespace game {

class SnakeController;

class SnakeDeaths {
public:
    explicit SnakeDeaths(SnakeController& snake) : snake_(snake) {}

    /// The hazard branch of the look-ahead: the snake moves onto it, and the game is over 0.5 s
    /// later.
    void WalkIntoHazard(engine::Vec3 next);
    /// SnakeController::OnCheckBodyStatus: game over at once when a segment carries a trap mark.
    void CheckBodyStatus();
    /// The end of the fall time-out.
    void FellTooLong();

private:
    SnakeController& snake_;
};

}  // namespace game
