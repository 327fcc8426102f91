#include "engine/platform/NotificationService.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Trace.h"

namespace engine {
namespace {

nlohmann::json ToJson(const LocalNotification& n) {
    return {{"channel", n.channel}, {"title", n.title}, {"body", n.body}, {"fireTime", n.fireTime},
            {"repeatSeconds", n.repeatSeconds}};
}

}  // namespace

NotificationService* NotificationService::Device() { return CurrentService<NotificationService>(); }

std::unique_ptr<NotificationService> NotificationService::Install(std::unique_ptr<NotificationService> service) {
    return InstallService(std::move(service));
}

void StoredNotificationSchedule::RegisterChannel(const NotificationChannel&) {
    // Freedesktop notifications have no channels: every one goes out with the app's name.
}

void StoredNotificationSchedule::CancelAll() { Prefs::DeleteKey(kScheduleKey); }

void StoredNotificationSchedule::Send(const LocalNotification& notification) {
    std::vector<LocalNotification> list = Scheduled();
    list.push_back(notification);
    Store(list);
}

std::vector<LocalNotification> StoredNotificationSchedule::Scheduled() const {
    std::vector<LocalNotification> list;
    const std::string text = Prefs::GetString(kScheduleKey);
    if (text.empty()) return list;
    const nlohmann::json stored = nlohmann::json::parse(text, nullptr, false);
    if (!stored.is_array()) {
        Log::Warning(std::string("preferences: ") + kScheduleKey + ": not a JSON list; the next scheduling replaces it");
        return list;
    }
    for (const nlohmann::json& e : stored) {
        if (!e.is_object() || !e.contains("fireTime") || !e["fireTime"].is_number_integer()) continue;
        list.push_back({e.value("channel", ""), e.value("title", ""), e.value("body", ""), e["fireTime"].get<std::int64_t>(),
                        e.value("repeatSeconds", std::int64_t{0})});
    }
    return list;
}

void StoredNotificationSchedule::Store(const std::vector<LocalNotification>& list) {
    nlohmann::json out = nlohmann::json::array();
    for (const LocalNotification& n : list) out.push_back(ToJson(n));
    Prefs::SetString(kScheduleKey, out.dump());
}

void StoredNotificationSchedule::ShowDue(std::int64_t now) {
    std::vector<LocalNotification> list = Scheduled();
    bool changed = false;
    for (auto it = list.begin(); it != list.end();) {
        if (it->fireTime > now) {
            ++it;
            continue;
        }
        std::string error;
        const bool shown = present_ && present_(*it, error);
        if (shown)
            Log::Info("notification shown: " + it->title);
        else
            Log::Warning("notification not shown: " + it->title + ": " + (error.empty() ? "no desktop notifications" : error));
        if (Trace::Enabled())
            Trace::Record("notification.shown", {{"title", it->title}, {"shown", shown}, {"fireTime", it->fireTime}});
        changed = true;
        if (it->repeatSeconds > 0) {
            const std::int64_t missed = (now - it->fireTime) / it->repeatSeconds + 1;
            it->fireTime += missed * it->repeatSeconds;
            ++it;
        } else {
            it = list.erase(it);
        }
    }
    if (changed) {
        Store(list);
        Prefs::Save();
    }
}

}  // namespace engine
