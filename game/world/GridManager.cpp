/*
 * Maps cells to entity handles and keeps the record of the current registry. An entity's own grid
 * position is its key, so while it is registered its position should change only through
 * MoveEntity. Awake claims the record and OnDestroy gives it up.
 */
#include "game/world/GridManager.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/common/KV_Singleton.h"
#include "game/world/GridEntity.h"

namespace game {

GridManager* GridManager::Instance() { return RecordedInstance<GridManager>().Get(); }

void GridManager::Awake() {
    GridManager* current = Instance();
    if (current && current != this) {
        engine::SceneObject::Destroy(&Object());
        return;
    }
    RecordedInstance<GridManager>() = this;
}

// A rejected duplicate is destroyed too, so only the holder may clear the record; otherwise the
// surviving registry could no longer be found.
void GridManager::OnDestroy() {
    gridObjects.clear();
    if (Instance() == this) RecordedInstance<GridManager>().Reset();
}

// With gridSize 2, x = 3 gives 1.5 and cell 2, while x = 5 gives 2.5 and also cell 2.
GridCoord GridManager::WorldToGridPos(engine::Vec3 worldPosition) const {
    // std::nearbyint rounds halves to the even neighbour in the default rounding mode.
    return {static_cast<int>(std::nearbyint(worldPosition.x / gridSize)),
            static_cast<int>(std::nearbyint(worldPosition.y / gridSize))};
}

void GridManager::RegisterEntity(GridEntity* entity) {
    if (!entity) {
        engine::Log::Warning("Attempted to register a null GridEntity.");
        return;
    }
    gridObjects[entity->GridPosition()] = entity;
}

void GridManager::UnregisterEntity(GridEntity* entity) {
    if (!entity) return;
    auto it = gridObjects.find(entity->GridPosition());
    // Another entity may have replaced this one at the cell, and its entry must stay.
    if (it != gridObjects.end() && it->second.Get() == entity) gridObjects.erase(it);
}

void GridManager::MoveEntity(GridEntity* entity, GridCoord newPosition) {
    if (!entity) {
        engine::Log::Warning("Attempted to move a null GridEntity.");
        return;
    }
    // Removal comes first, while the position still names the old key.
    UnregisterEntity(entity);
    entity->SetGridPosition(newPosition);
    RegisterEntity(entity);
}

GridEntity* GridManager::GetEntityAt(GridCoord position) const {
    auto it = gridObjects.find(position);
    return it == gridObjects.end() ? nullptr : it->second.Get();
}

// Looks for an entry, whether or not its handle still leads to a live entity.
bool GridManager::IsCellEmpty(GridCoord position) const { return !gridObjects.contains(position); }

void GridManager::ResetGridData() {
    engine::Log::Info("GridManager: Resetting grid data explicitly.");
    gridObjects.clear();
}

}  // namespace game
