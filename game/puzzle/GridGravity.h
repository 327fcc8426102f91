#pragma once
// An object that drops one cell at a time until something of `groundLayer` holds it up.
#include "engine/core/Component.h"
#include "engine/core/Layers.h"

namespace game {

class GridGravity : public engine::Component {
public:
    /// What holds the object up.
    engine::LayerMask groundLayer = 0;
    /// Seconds of one cell of falling.
    float fallDuration = 0.1f;
    float gridSize = 1.f;
    /// A fall tween runs.
    bool isFalling = false;

    /// Drops one cell when nothing holds the object up, and checks again after landing there.
    void CheckForFall();
};

}  // namespace game
