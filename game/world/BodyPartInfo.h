#pragma once
// The record every snake segment carries, the head included.
#include "engine/core/Component.h"
#include "engine/render/GridLayout.h"
#include "game/world/MoveDirection.h"

namespace game {

class BodyPartInfo : public engine::Component {
public:
    /// Which of the two segment looks the segment has: 1 or 2.
    int colorSetIndex = 1;
    /// Set by a trap while the segment touches it; the snake's body-status check reads it.
    bool isDeath = false;
    /// The cell of the trap, spikes or saw that set isDeath, and whether it was spikes or a saw.
    engine::CellPos deathCell{};
    bool deathByHazard = false;
    /// The direction the segment moved in its previous step.
    MoveDirection lastDirection = MoveDirection::None;
    /// The direction the segment moves in the current step (as laid out, before its first step).
    MoveDirection currentDirection = MoveDirection::Right;
};

}  // namespace game
