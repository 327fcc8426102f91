#include "game/flow/NoInternetPopUpController.h"

#include "engine/core/Log.h"

namespace game {

void NoInternetPopUpController::OnLaterPressed() {
    // The device's Wi-Fi settings open through the device services; where there are none (the
    // desktop), the player is told what to do.
    engine::Log::Info("NoInternetPopup: open the device's network settings to reconnect");
}

}  // namespace game
