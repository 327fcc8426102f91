#pragma once
// The per-level registry from cells to the grid entities standing there, at most one per cell.
// One registry is current at a time: a second one created while the first lives destroys its own
// object at once. Nothing in the puzzle rules reads it; they work on colliders and tags.
#include <map>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/world/GridCoord.h"

namespace game {

class GridEntity;

class GridManager : public engine::Component {
public:
    /// The current registry, or null.
    static GridManager* Instance();

    std::map<GridCoord, engine::Handle<GridEntity>> gridObjects;
    /// World units per cell.
    float gridSize = 1;

    /// World x and y divided by `gridSize`, each rounded to the nearest integer, halves to even;
    /// depth is ignored.
    GridCoord WorldToGridPos(engine::Vec3 worldPosition) const;
    /// Stores the entity under its grid position, replacing what was there.
    void RegisterEntity(GridEntity* entity);
    /// Removes the entry at the entity's grid position only when it is this very entity.
    void UnregisterEntity(GridEntity* entity);
    void MoveEntity(GridEntity* entity, GridCoord newPosition);
    /// The live entity stored at the cell, or null.
    GridEntity* GetEntityAt(GridCoord position) const;
    bool IsCellEmpty(GridCoord position) const;
    void ResetGridData();

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
