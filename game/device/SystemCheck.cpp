/*
 * Polls reachability in LateUpdate and turns its answer into a freeze or a thaw. isShow marks that
 * the watch has frozen the game: it is set along with cacheTimeScale and cleared when that scale
 * goes back. The popup is tracked by a handle filled when its screen loads, with the top of the
 * screen stack as fallback. FPS measures into _fps, which ShowFpsLabel copies to a label.
 */
#include "game/device/SystemCheck.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/platform/Reachability.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/device/NativeUtils.h"
#include "game/screens/Core.h"
#include "game/services/MediationManager.h"

namespace game {

void SystemCheck::Awake() {
    // A second watch is having its object destroyed; stopping here leaves the rest to the recorded
    // one.
    if (!ClaimInstance()) return;
    IsMobileDevice();
    // The ads layer sits below this one: it asks through these before a resume ad.
    AdsState& ads = MediationManager::State();
    ads.isInternetReachable = [] { return engine::Reachability::IsConnected(); };
    // Exists is asked first because Instance would create a watch when there is none.
    ads.isNoInternetPopupOpen = [] { return SystemCheck::Exists() && SystemCheck::Instance().isShow; };
}

bool SystemCheck::IsMobileDevice() {
#if defined(__ANDROID__)
    platformDevice = "Android";
#elif defined(__EMSCRIPTEN__)
    platformDevice = "WebGL";
#else
    platformDevice = "Desktop";
#endif
    return platformDevice == "Android" || platformDevice == "IPhonePlayer";
}

void SystemCheck::GoToWifiSetting() { NativeUtils::GoToWifiSetting(); }

void SystemCheck::LateUpdate() {
    InternetChecking();
    if (_showFPS) ShowFpsLabel();
}

bool SystemCheck::HeldOff() const {
    if (!engine::Engine::HasCurrent()) return false;
    const engine::Scene* active = engine::Engine::Current().Scenes().ActiveScene();
    return active && std::find(holdOffScenes.begin(), holdOffScenes.end(), active->Name()) != holdOffScenes.end();
}

// The handle wins over the screen stack. A popup already waiting for destruction counts as gone,
// so it is not destroyed twice.
engine::Component* SystemCheck::FindPopup() const {
    if (engine::Component* open = popup_.Get(); open && !open->Object().IsPendingDestroy()) return open;
    // One opened by someone else, on top of the screen stack.
    const ScreenManager* screens = Core::GetScreenManager();
    engine::Component* top = screens ? screens->GetTopScreen() : nullptr;
    if (top && popupScreen.find && !top->Object().IsPendingDestroy())
        if (engine::Component* found = popupScreen.find(top->Object())) return found;
    return nullptr;
}

void SystemCheck::InternetChecking() {
    bool connected = engine::Reachability::IsConnected();
    if (switchChecking) connected = !connected;
    _isConnectInternet = connected;
    _isShowInternetDailog = !connected;
    // lastTraced_ starts empty, so the first check is recorded too; after that only changes are.
    // With switchChecking on, `connected` is the inverted answer while `reachability` is the
    // queried one.
    if (lastTraced_ != connected) {
        lastTraced_ = connected;
        if (engine::Trace::Enabled())
            engine::Trace::Record("connectivity", {{"connected", connected},
                                                   {"reachability", engine::ToString(engine::Reachability::Query())}});
    }

    if (!connected) {
        if (!_internetDailog || !popupScreen.find) {
            if (engine::Component* open = FindPopup()) Core::Destroy(open);
            return;
        }
        engine::Log::Info("No internet");
        // This is reached every frame while offline. Without the isShow test the second frame
        // would cache the 0 set below and lose the real scale. A held-off scene leaves isShow
        // false, so the first check after it freezes if the connection is still gone.
        if (isShow || HeldOff()) return;
        isShow = true;
        cacheTimeScale = engine::Time::TimeScale();
        engine::Time::SetTimeScale(0);
        if (engine::Trace::Enabled()) engine::Trace::Record("connectivity.freeze", {{"cachedScale", cacheTimeScale}});
        ScreenRequest request;
        request.screenName = kPopupName;
        request.showAnimation = "ScaleShow";
        request.hideAnimation = "ScaleHide";
        request.useExistingScreen = true;
        // A handle rather than `this`: the screen may load after the watch is gone, and the
        // callback then does nothing.
        engine::Handle<SystemCheck> self(this);
        request.onScreenLoad = [self](engine::Component* screen) {
            if (SystemCheck* watch = self.Get()) watch->popup_ = engine::Handle<engine::Component>(screen);
        };
        Core::Add(popupScreen, std::move(request));
        return;
    }

    // Only a freeze made here is undone; otherwise cacheTimeScale is stale and would overwrite the
    // game's own scale.
    if (_internetDailog && isShow) {
        isShow = false;
        engine::Time::SetTimeScale(cacheTimeScale);
        if (engine::Trace::Enabled()) engine::Trace::Record("connectivity.restore", {{"scale", cacheTimeScale}});
        if (engine::Component* open = FindPopup()) Core::Destroy(open);
        popup_.Reset();
    }
}

// Frames over real seconds, rounded: 61 frames in 1.02 s give 59.8, shown as "FPS: 60". The wait
// runs on scaled time, so a freeze stretches the window; dividing by unscaled time still gives the
// average over it.
engine::Routine SystemCheck::FPS() {
    uint64_t markFrame = engine::Time::FrameCount();
    double markTime = engine::Time::UnscaledNow();
    while (true) {
        co_await engine::WaitSeconds{_frequency};
        const double elapsed = engine::Time::UnscaledNow() - markTime;
        if (elapsed > 0) {
            const double fps = std::nearbyint(static_cast<double>(engine::Time::FrameCount() - markFrame) / elapsed);
            _fps = "FPS: " + std::to_string(static_cast<long long>(fps));
            if (engine::Trace::Enabled()) engine::Trace::Record("fps", {{"text", _fps}});
        }
        markFrame = engine::Time::FrameCount();
        markTime = engine::Time::UnscaledNow();
    }
}

void SystemCheck::ShowFpsLabel() {
    // Built on first use, and again if the label has been destroyed, as the handle then reads as
    // none.
    if (!fpsLabel_) {
        // Its own canvas above every screen, at the top right: 150 x 50, 250 in from the right edge.
        engine::SceneObject& canvasObject = engine::SceneObject::Create("FPSCanvas", &Object());
        canvasObject.AddComponent<engine::Canvas>().sortingOrder = 2000;
        engine::SceneObject& label = engine::SceneObject::Create("FPS", &canvasObject);
        auto& rect = engine::RectTransform::Ensure(label);
        rect.SetAnchors({1, 1}, {1, 1});
        rect.pivot = {0, 1};
        rect.sizeDelta = {150, 50};
        rect.SetAnchoredPosition({-250, -10});
        auto& text = label.AddComponent<engine::Text>();
        text.fontSize = 50;
        text.raycastTarget = false;
        fpsLabel_ = engine::Handle<engine::Text>(&text);
    }
    if (engine::Text* text = fpsLabel_.Get()) text->text = _fps;
}

}  // namespace game
