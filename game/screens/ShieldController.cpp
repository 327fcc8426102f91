/*
 * Marks the shield as being destroyed, a one-way flag never reset here.
 */
#include "game/screens/ShieldController.h"

namespace game {

void ShieldController::OnDestroy() { BeingDestroyed = true; }

}  // namespace game
