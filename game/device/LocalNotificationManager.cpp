/*
 * Schedules the reminders through the device's notification service and keeps the last choice in
 * the preferences. Start sets up the channel, asks for the permission and then schedules; Update
 * only lets the service show what is due. Scheduling takes its moments from GetNextTimeAtHour and
 * hands them over in ScheduleNotification. The time and two text indexes it stores are what
 * CheckAndRescheduleIfInactive reads back. A device may have no service, so each use is checked
 * for null.
 */
#include "game/device/LocalNotificationManager.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/platform/NotificationService.h"

namespace game {

using engine::Clock;
using engine::DateTime;

namespace {

std::int64_t UnixSeconds(Clock::TimePoint t) {
    return std::chrono::floor<std::chrono::seconds>(t.time_since_epoch()).count();
}

}  // namespace

engine::NotificationService* LocalNotificationManager::Service() { return engine::NotificationService::Device(); }

// The order matters: ScheduleDailyNotifications picks by position, so a morning text moved past
// index 2 would turn up in the evening.
std::vector<NotificationMessage> LocalNotificationManager::DefaultMessages() {
    return {
        {"Good morning!", "The snake is hungry. A few apples before breakfast?"},
        {"A fresh puzzle", "Your next level is waiting. Can you find the way out?"},
        {"Rise and slither", "Start the day with one clever move."},
        {"Evening puzzle time", "Wind down with a level or two."},
        {"The exit is calling", "You left a level unsolved. Tonight is the night."},
        {"One more move", "The snake missed you today. Come back and play."},
    };
}

void LocalNotificationManager::Start() {
    InitializeNotificationChannel();
    if (engine::NotificationService* service = Service(); service && !service->HasPermission(kPermission)) {
        engine::Log::Info("==> local notify: request permission " + std::string(kPermission));
        if (engine::Trace::Enabled()) engine::Trace::Record("notification.permission", {{"permission", kPermission}});
        service->RequestPermission(kPermission);
    }
    ScheduleDailyNotifications();
}

void LocalNotificationManager::Update() {
    if (engine::Time::UnscaledNow() < nextDueCheck_) return;
    // Counted from now, not from the missed moment, so a long stall leads to one check and not a
    // burst.
    nextDueCheck_ = engine::Time::UnscaledNow() + 1;
    if (engine::NotificationService* service = Service()) service->ShowDue(UnixSeconds(Clock::NowTimePoint()));
}

void LocalNotificationManager::InitializeNotificationChannel() {
    if (engine::NotificationService* service = Service())
        service->RegisterChannel({kChannelId, "Default Channel", 3, "Generic notifications"});
}

Clock::TimePoint LocalNotificationManager::GetNextTimeAtHour(int hour) {
    const Clock::TimePoint now = Clock::NowTimePoint();
    DateTime at = Clock::ToLocal(now);
    at.hour = hour;
    at.minute = 0;
    at.second = 0;
    Clock::TimePoint next = Clock::FromLocal(at);
    // At 21:30, hour 9 first gives 09:00 today, which is past, so the day goes up by one. At
    // exactly 09:00:00 the comparison also moves on, so a reminder is not set for the current
    // instant.
    if (next <= now) {
        // Tomorrow by the calendar, not 24 hours on: a daylight-saving change keeps it at hour:00.
        ++at.day;
        next = Clock::FromLocal(at);
    }
    return next;
}

void LocalNotificationManager::ScheduleDailyNotifications() {
    engine::NotificationService* service = Service();
    // Clearing first keeps repeated starts from piling up daily repeats of the same reminders.
    if (service) service->CancelAll();
    if (engine::Trace::Enabled()) engine::Trace::Record("notification.cancel_all");
    const DateTime now = Clock::Now();
    const Clock::TimePoint t9 = GetNextTimeAtHour(9);
    const Clock::TimePoint t21 = GetNextTimeAtHour(21);
    // The upper bound is left out of the draw: 0 to 2 here, 3 to 5 on the next line.
    const int i9 = engine::Random::Range(0, 3);
    const int i21 = engine::Random::Range(3, 6);
    engine::Prefs::SetString(LastNotiTimeKey, FormatLocal(now));
    engine::Prefs::SetInt(LastNotiIndex9hKey, i9);
    engine::Prefs::SetInt(LastNotiIndex21hKey, i21);
    engine::Prefs::Save();
    // i21 can be 5, so a shorter list would be indexed past its end.
    if (messages.size() < 6) {
        engine::Log::Error("==> local notify: " + std::to_string(messages.size()) +
                           " messages; six are needed (0-2 morning, 3-5 evening): nothing scheduled");
        return;
    }
    ScheduleNotification(t9, messages[static_cast<size_t>(i9)]);
    ScheduleNotification(t21, messages[static_cast<size_t>(i21)]);
}

// The log and trace entries are written even without a service; only the hand-over is skipped.
void LocalNotificationManager::ScheduleNotification(Clock::TimePoint time, const NotificationMessage& message) {
    const std::string when = FormatLocal(Clock::ToLocal(time));
    engine::Log::Info("==> local notify: schedule notification:" + when);
    if (engine::Trace::Enabled())
        engine::Trace::Record("notification.scheduled",
                              {{"time", when}, {"title", message.title}, {"body", message.body}});
    if (engine::NotificationService* service = Service())
        service->Send({kChannelId, message.title, message.body, UnixSeconds(time), kDaySeconds});
}

void LocalNotificationManager::CheckAndRescheduleIfInactive() {
    if (!engine::Prefs::HasKey(LastNotiTimeKey) || !engine::Prefs::HasKey(LastNotiIndex9hKey) ||
        !engine::Prefs::HasKey(LastNotiIndex21hKey))
        return;
    DateTime last;
    if (!ParseLocal(engine::Prefs::GetString(LastNotiTimeKey), last)) {
        engine::Log::Warning(std::string("==> local notify: ") + LastNotiTimeKey +
                             ": not a date and time: " + engine::Prefs::GetString(LastNotiTimeKey));
        return;
    }
    const Clock::TimePoint now = Clock::NowTimePoint();
    if (now - Clock::FromLocal(last) < std::chrono::hours(24)) return;
    // With no messages top would be -1, and std::clamp needs its low bound not above its high one.
    if (messages.empty()) return;
    const int top = static_cast<int>(messages.size()) - 1;
    // The stored index may come from a longer list: 5 with four messages becomes 3.
    const int i9 = std::clamp(engine::Prefs::GetInt(LastNotiIndex9hKey), 0, top);
    const int i21 = std::clamp(engine::Prefs::GetInt(LastNotiIndex21hKey), 0, top);
    ScheduleNotification(GetNextTimeAtHour(9), messages[static_cast<size_t>(i9)]);
    ScheduleNotification(GetNextTimeAtHour(21), messages[static_cast<size_t>(i21)]);
    // Restarts the 24-hour count; the stored indexes stay, so the same texts are used next time.
    engine::Prefs::SetString(LastNotiTimeKey, FormatLocal(Clock::ToLocal(now)));
    engine::Prefs::Save();
}

std::string LocalNotificationManager::FormatLocal(const DateTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

// Leaves t untouched on failure. %n gives the characters read without counting towards the six
// fields, so comparing it with the length rejects trailing text: "2026-12-24 07:30:00x" reads 19
// of 20.
bool LocalNotificationManager::ParseLocal(const std::string& text, DateTime& t) {
    DateTime parsed;
    int used = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &parsed.year, &parsed.month, &parsed.day, &parsed.hour,
                    &parsed.minute, &parsed.second, &used) != 6 ||
        used != static_cast<int>(text.size()))
        return false;
    // Ranges only, not the calendar: day 31 passes in any month, and second 60 allows for a leap
    // second.
    if (parsed.month < 1 || parsed.month > 12 || parsed.day < 1 || parsed.day > 31 || parsed.hour > 23 ||
        parsed.minute > 59 || parsed.second > 60)
        return false;
    t = parsed;
    return true;
}

}  // namespace game
