#pragma once
// Puts a piece of scenery onto the level's raster before its first frame, at the cell anchor (the
// same place as a resting apple).
#include "engine/core/Component.h"

namespace game {

class SnapGrid : public engine::Component {
protected:
    void Start() override;
};

}  // namespace game
