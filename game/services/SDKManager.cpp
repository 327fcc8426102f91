#include "game/services/SDKManager.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/Trace.h"
#include "game/common/SilentReplay.h"
#include "game/services/FirebaseManager.h"
#include "game/services/KV_Utils.h"

namespace game {

void SDKManager::Awake() { engine::SceneObject::DontDestroyOnLoad(Object()); }

std::string SDKManager::LevelEventName(const std::string& prefix, int level) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", level);
    return prefix + digits;
}

void SDKManager::AddTrackingEvent(const std::string& name) {
    if (SilentReplay::Active()) return;
    FirebaseManager::Instance().LogEvent(name);
}

void SDKManager::PushStartLevelFirebase(int level) {
    if (level <= 100) AddTrackingEvent(LevelEventName("start_level_", level));
}

void SDKManager::PushWinLevelFirebase(int level) {
    if (level <= 100) AddTrackingEvent(LevelEventName("win_level_", level));
}

void SDKManager::PushAFEvent(const std::string& name, const std::map<std::string, std::string>& values) {
    if (SilentReplay::Active()) return;
    const nlohmann::json map(values);
    if (values.empty())
        KV_Utils::Log("af_sendEvent " + name);
    else
        KV_Utils::Log("af_sendEvent " + name + ", " + map.dump());
    if (engine::Trace::Enabled()) engine::Trace::Record("attribution.event", {{"event", name}, {"values", map}});
}

void SDKManager::PushAFEventAchieved(int level) { PushAFEvent("af_achieved_level", {{"complete_level", std::to_string(level)}}); }

}  // namespace game
