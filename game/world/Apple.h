#pragma once
// An apple: a collider tagged "Apple" that the snake eats when its head moves in. Before its first
// frame it moves onto the level's raster: to the cell anchor, or to the cell centre when hovering.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class GridLayout;
}

namespace game {

class Apple : public engine::Component {
public:
    /// The level's grid layout, given by the level template when the level is built.
    engine::Handle<engine::GridLayout> grid;
    /// Drawn at the cell centre instead of the anchor.
    bool isHovering = false;

    /// The anchor of the cell containing `position` (corner + (w / 3, h / 1.5)), depth 0.
    engine::Vec3 SnapToGrid(engine::Vec3 position) const;
    /// The centre of the cell containing `position`, depth 0.
    engine::Vec3 SnapToGridY(engine::Vec3 position) const;

protected:
    void Start() override;
};

}  // namespace game
