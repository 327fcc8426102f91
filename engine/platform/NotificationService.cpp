/*
 * Keeps a list of local notifications as JSON text in the preferences store and shows those whose
 * time has come. The store holds the only copy: `Send` and `ShowDue` read the whole list, change
 * it in memory and write it back whole. No timer runs here; a notification appears only when a
 * caller passes the time to `ShowDue`.
 */
#include "engine/platform/NotificationService.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Trace.h"

namespace engine {
namespace {

// The keys must match those `Scheduled` reads; otherwise a field comes back as its default or, for
// `fireTime`, the entry is dropped.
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
    // With exceptions off, malformed text parses to a discarded value, which is no array and so
    // takes the same path as JSON of another type.
    const nlohmann::json stored = nlohmann::json::parse(text, nullptr, false);
    if (!stored.is_array()) {
        Log::Warning(std::string("preferences: ") + kScheduleKey + ": not a JSON list; the next scheduling replaces it");
        return list;
    }
    for (const JsonReader& entry : JsonReader(stored, kScheduleKey).Elements()) {
        // Each entry on its own: one of the wrong shape is dropped, the others kept.
        Parsed<LocalNotification> n = ReadJson<LocalNotification>(entry.Value(), [](const JsonReader& e) {
            e.RequireObject();
            // A missing time would otherwise read as 0, long past, and the entry would fire at the
            // next `ShowDue`.
            if (!e.Has("fireTime")) e.FailAt("fireTime", "missing");
            return LocalNotification{e.String("channel", ""), e.String("title", ""), e.String("body", ""),
                                     e.Integer("fireTime", 0), e.Integer("repeatSeconds", 0, 0)};
        }, entry.Field());
        if (n) list.push_back(std::move(*n));
        else Log::Warning("preferences: " + n.Error() + "; the entry is dropped");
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
        // Set for a refused notification too: it is moved on or erased like a shown one, not tried
        // again at the next call.
        changed = true;
        if (it->repeatSeconds > 0) {
            // The + 1 puts the new time strictly after `now`: with fireTime 100, repeatSeconds 60
            // and now 250, missed is 150 / 60 + 1 = 3 and the next time is 280.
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
