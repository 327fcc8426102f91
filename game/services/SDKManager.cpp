/*
 * Builds the names of level, attribution and revenue events and passes them on: level events go to
 * FirebaseManager, attribution and revenue events to the AnalyticsService. The level methods
 * decide which levels count and then go through AddTrackingEvent or PushAFEvent, where a running
 * SilentReplay drops the event. PushAdRevenue records directly, so it makes that check itself.
 */
#include "game/services/SDKManager.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/Trace.h"
#include "engine/services/AnalyticsService.h"
#include "game/services/KV_Data.h"
#include "game/services/ServiceSettings.h"
#include "game/common/SilentReplay.h"
#include "game/services/FirebaseManager.h"
#include "game/services/KV_Utils.h"

namespace game {

void SDKManager::Awake() {
    const AttributionSettings& a = ServiceSettings::Get().attribution;
    KV_Utils::Log("attribution host: " + (a.hostName.empty() ? std::string("(default)") : a.hostPrefix + a.hostName));
    engine::SceneObject::DontDestroyOnLoad(Object());
}

void SDKManager::Start() {
    KV_Utils::Log("game analytics started");
    KV_Utils::Log("attribution ad revenue module started");
    if (engine::Trace::Enabled())
        engine::Trace::Record("services.started", {{"services", {"game_analytics", "attribution_ad_revenue"}}});
}

std::string SDKManager::LevelEventName(const std::string& prefix, int level) {
    // Three digits are a minimum, not a limit: 7 gives "007" and 1234 stays "1234". The longest
    // int, "-2147483648", needs 12 bytes with its terminator, so 16 are enough.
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
    if (values.empty()) KV_Utils::Log("af_sendEvent " + name);
    else KV_Utils::Log("af_sendEvent " + name + ", " + map.dump());
    // The id that Record returns goes into the trace, so a trace entry can be matched to its
    // recorded event.
    const std::int64_t id = engine::AnalyticsService::Get().Record("attribution", name, map);
    if (engine::Trace::Enabled())
        engine::Trace::Record("attribution.event", {{"event", name}, {"values", map}, {"id", id}});
}

void SDKManager::PushCompletedLevelAF(int level) {
    if (level < 1 || level > 500) return;
    // Level 20 sends both events, 21 only the achieved one, 25 both again; 501 has already
    // returned and sends neither.
    if (level <= 20 || level % 5 == 0) PushAFEvent("completed_level_" + std::to_string(level));
    PushAFEventAchieved(level);
}

void SDKManager::LogAFInterDisplayedTime() {
    // The new count is stored before PushAFEvent checks for a replay, so a display counts even
    // when its event is dropped. From the 21st on, displays are only counted.
    KV_Data::SetAFInterDisplayedTime(KV_Data::AFInterDisplayedTime() + 1);
    const int n = KV_Data::AFInterDisplayedTime();
    if (n >= 1 && n <= 20) PushAFEvent("af_inters_displayed_" + std::to_string(n) + "_times");
}

void SDKManager::PushAdRevenue(const AdRevenue& r) {
    if (SilentReplay::Active()) return;
    const nlohmann::json params = {{"network", r.network},
                                   {"network_type", r.networkType},
                                   {"revenue", r.revenue},
                                   {"currency", r.currency},
                                   {"values", r.values}};
    const std::int64_t id = engine::AnalyticsService::Get().Record("attribution_revenue", "ad_revenue", params);
    if (engine::Trace::Enabled()) {
        // The id exists only once Record has returned, so it is added to a copy for the trace and
        // is not part of the recorded parameters.
        nlohmann::json fields = params;
        fields["id"] = id;
        engine::Trace::Record("attribution.revenue", std::move(fields));
    }
}

void SDKManager::PushAFEventAchieved(int level) {
    PushAFEvent("af_achieved_level", {{"complete_level", std::to_string(level)}});
}

}  // namespace game
