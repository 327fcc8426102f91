#pragma once
// Shown while the device is offline; its button (and the back key) open the Wi-Fi settings. The
// connectivity watch closes it when the connection returns.
#include "engine/core/Component.h"
#include "game/screens/IKeyBack.h"

namespace game {

class NoInternetPopUpController : public engine::Component, public IKeyBack {
public:
    static constexpr const char* NAME = "NoInternetPopup";

    void OnLaterPressed();
    void OnKeyBack() override { OnLaterPressed(); }
};

}  // namespace game
