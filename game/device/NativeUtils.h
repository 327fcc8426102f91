#pragma once
// The device's own screens the game sends the player to.
namespace game {

class NativeUtils {
public:
    static constexpr const char* kNoSettingsNotice = "Connect from your system's network menu";

    /// Opens the device's network (Wi-Fi) settings. Where there are none to open, the player is
    /// told where to connect instead (the notice banner); failures are logged, never raised.
    static void GoToWifiSetting();

    NativeUtils() = delete;
};

}  // namespace game
