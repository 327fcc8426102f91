#include "game/flow/NoInternetPopUpController.h"

#include "game/device/NativeUtils.h"

namespace game {

void NoInternetPopUpController::OnLaterPressed() {
    // The popup stays up: the connectivity watch closes it when the connection returns.
    NativeUtils::GoToWifiSetting();
}

}  // namespace game
