/*
 * Takes the entity out of the current registry, if there is one, on destruction.
 */
#include "game/world/GridEntity.h"

#include "game/world/GridManager.h"

namespace game {

void GridEntity::OnDestroy() {
    if (GridManager* registry = GridManager::Instance()) registry->UnregisterEntity(this);
}

}  // namespace game
