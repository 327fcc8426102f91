/*
 * Asks the device's opener for the network settings, traces the outcome, and falls back to a
 * notice when that did not work.
 */
#include "game/device/NativeUtils.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/platform/UrlOpener.h"
#include "game/services/BaseService.h"

namespace game {

void NativeUtils::GoToWifiSetting() {
    // Stands when there is no opener at all, since the && then skips the call that could replace
    // it.
    std::string error = "this device has no settings opener";
    engine::UrlOpener* opener = engine::UrlOpener::Device();
    const bool opened = opener && opener->OpenNetworkSettings(error);
    if (engine::Trace::Enabled())
        engine::Trace::Record("device.wifi_settings", opened ? nlohmann::json{{"opened", true}}
                                                             : nlohmann::json{{"opened", false}, {"error", error}});
    if (opened) {
        engine::Log::Info("NativeUtils: opened the network settings");
        return;
    }
    engine::Log::Error("NativeUtils: cannot open the network settings: " + error);
    BaseService::RequestNotice(kNoSettingsNotice);
}

}  // namespace game
