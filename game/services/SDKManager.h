#pragma once
// The game's entry point for level events (analytics) and attribution events. Level events are
// sent for levels 1 to 100 only, named with three digits ("start_level_007"). Nothing is sent while
// a SilentReplay runs: an undo's replay is not a level start.
#include <map>
#include <string>

#include "game/common/KV_Singleton.h"

namespace game {

/// An ad's revenue as the attribution service's ad-revenue module takes it.
struct AdRevenue {
    std::string network;  ///< the network that showed the ad
    std::string networkType;  ///< the SDK's mediation network type
    double revenue = 0;
    std::string currency = "USD";
    std::map<std::string, std::string> values;  ///< "ad_unit", "ad_type", "placement", ...
};

class SDKManager : public KV_Singleton<SDKManager> {
public:
    static constexpr const char* kClassName = "SDKManager";

    /// The analytics event `name` without parameters.
    static void AddTrackingEvent(const std::string& name);
    /// "start_level_" + three digits, for levels up to 100.
    void PushStartLevelFirebase(int level);
    /// "win_level_" + three digits, for levels up to 100.
    void PushWinLevelFirebase(int level);
    /// The attribution event `name` with `values` (logged "af_sendEvent ...").
    static void PushAFEvent(const std::string& name, const std::map<std::string, std::string>& values = {});
    /// "af_achieved_level" with {"complete_level": level}.
    void PushAFEventAchieved(int level);
    /// Levels 1 to 500: "completed_level_" + level for levels up to 20 and multiples of 5, then
    /// "af_achieved_level".
    void PushCompletedLevelAF(int level);
    /// Counts an interstitial display; the n-th of the installation, for n up to 20, sends
    /// "af_inters_displayed_{n}_times".
    void LogAFInterDisplayedTime();
    /// The attribution service's ad-revenue report, sent at once.
    static void PushAdRevenue(const AdRevenue& revenue);

    /// "<prefix>" + level with at least three digits.
    static std::string LevelEventName(const std::string& prefix, int level);

protected:
    /// Configures the attribution host (a deployment setting).
    void Awake() override;
    /// Starts the game-analytics service and the attribution ad-revenue module.
    void Start() override;
};

}  // namespace game
