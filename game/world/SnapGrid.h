#pragma once
// Puts a piece of scenery onto the level's raster before its first frame, at the cell anchor (the
// same place as a resting apple).
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GridLayout;
}

namespace game {

class SnapGrid : public engine::Component {
public:
    /// The level's grid layout, given by the level template when the level is built.
    engine::Handle<engine::GridLayout> grid;

protected:
    void Start() override;
};

}  // namespace game
