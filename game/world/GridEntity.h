#pragma once
// A level object's entry in the grid registry: its kind and the cell it is registered under.
// It leaves the registry when it is destroyed.
#include "engine/core/Component.h"
#include "game/world/GridCoord.h"

namespace game {

enum class EntityType : int { None = 0, WormHead = 1, WormBody = 2, Apple = 3, Stone = 4, Trap = 5, Goal = 6 };

class GridEntity : public engine::Component {
public:
    /// Set in the level template.
    EntityType Type = EntityType::None;

    /// The cell this entity is registered under.
    GridCoord GridPosition() const { return gridPosition_; }
    void SetGridPosition(GridCoord position) { gridPosition_ = position; }

protected:
    void OnDestroy() override;

private:
    GridCoord gridPosition_;
};

}  // namespace game
