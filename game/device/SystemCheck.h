#pragma once
// The connectivity watch. After every frame's work it asks whether the device is reachable; when
// the connection goes it freezes the game (time scale 0, the earlier scale kept) and opens the
// no-internet popup once; when it comes back the popup is closed and the earlier time scale put
// back, whatever it was (0 after a win stays 0).
//
// It lives for the whole run on its own object, made by the first scene. While the loading scene
// is up the watch records the state but does not freeze: the loading bar counts scaled time, and
// without a connection it must still end by its time-out; the popup opens on the next scene.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/common/KV_Singleton.h"
#include "game/screens/ScreenManager.h"

namespace engine {
class Text;
}

namespace game {

class SystemCheck : public PersistentSingleton<SystemCheck> {
public:
    static constexpr const char* kClassName = "SystemCheck";
    static constexpr const char* kPopupName = "NoInternetPopup";

    /// Switches the popup on: while false the watch never opens the popup (nor freezes the game)
    /// and removes one that is open when the connection is lost.
    bool _internetDailog = false;
    /// The no-internet popup's screen component, as the scene that places the watch knows it.
    ScreenType popupScreen;
    /// Inverts the reachability answer (to see the popup with a connection).
    bool switchChecking = false;
    /// The scenes during which the watch does not freeze the game: the first scene and the
    /// loading scene, whose bar counts scaled time.
    std::vector<std::string> holdOffScenes = {"Entry", "LoadataScene"};

    bool _isConnectInternet = true;
    bool _isShowInternetDailog = false;
    bool isShow = false;
    float cacheTimeScale = 1;

    bool _showFPS = false;
    float _frequency = 1;
    std::string _fps;
    std::string platformDevice;

    bool IsConnectInternet() const { return _isConnectInternet; }
    /// Records the platform; true on phones. Desktops and the web page are not.
    bool IsMobileDevice();
    void GoToWifiSetting();
    void InternetChecking();
    /// The frame-rate readout: "FPS: n" every `_frequency` seconds of scaled time.
    engine::Routine FPS();

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    bool HeldOff() const;
    /// The open no-internet popup, if any.
    engine::Component* FindPopup() const;
    void ShowFpsLabel();

    engine::Handle<engine::Component> popup_;
    engine::Handle<engine::Text> fpsLabel_;
    std::optional<bool> lastTraced_;
};

}  // namespace game
