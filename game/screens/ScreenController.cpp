/*
 * Flags the screen as being destroyed before the manager looks for one to reveal.
 */
#include "game/screens/ScreenController.h"

#include "game/screens/ScreenManager.h"

namespace game {

void ScreenController::OnDestroy() {
    BeingDestroyed = true;
    if (ScreenManager* manager = Manager.Get()) manager->OnScreenClosed(Screen.Get());
}

}  // namespace game
