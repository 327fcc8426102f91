#pragma once
// The game's entry point for level events (analytics) and attribution events. Level events are
// sent for levels 1 to 100 only, named with three digits ("start_level_007"). Nothing is sent while
// a SilentReplay runs: an undo's replay is not a level start.
#include <map>
#include <string>

#include "game/common/KV_Singleton.h"

namespace game {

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

    /// "<prefix>" + level with at least three digits.
    static std::string LevelEventName(const std::string& prefix, int level);

protected:
    void Awake() override;
};

}  // namespace game
