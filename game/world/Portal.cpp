/*
 * Takes the grid handle from the game manager on waking.
 */
#include "game/world/Portal.h"

#include "game/puzzle/GameManager.h"

namespace game {

void Portal::Awake() { grid = GameManager::Instance().grid; }

}  // namespace game
