#pragma once
// Two reminders a day, at 9:00 and 21:00 local time, each repeating daily. At every start (before
// its first frame) everything scheduled before is cancelled and both are scheduled again with
// texts picked at random: entries 0 to 2 of `messages` are the morning texts, 3 to 5 the evening
// ones. The permission is asked for where the device needs one (the answer is not awaited).
// While the app runs, the service is given the chance to show what has fallen due (the desktop's
// schedule), once a second of real time.
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"

namespace engine {
class NotificationService;
}

namespace game {

struct NotificationMessage {
    std::string title;
    std::string body;
};

class LocalNotificationManager : public engine::Component {
public:
    static constexpr const char* LastNotiTimeKey = "LastNotificationTime";
    static constexpr const char* LastNotiIndex9hKey = "LastNotificationIndex9h";
    static constexpr const char* LastNotiIndex21hKey = "LastNotificationIndex21h";
    static constexpr const char* kChannelId = "default";
    static constexpr const char* kPermission = "android.permission.POST_NOTIFICATIONS";
    static constexpr int kDaySeconds = 24 * 60 * 60;

    /// At least six: 0-2 morning, 3-5 evening.
    std::vector<NotificationMessage> messages;

    void InitializeNotificationChannel();
    void ScheduleDailyNotifications();
    /// Today at hour:00:00 local time; if that is not later than now, the same time tomorrow.
    static engine::Clock::TimePoint GetNextTimeAtHour(int hour);
    void ScheduleNotification(engine::Clock::TimePoint time, const NotificationMessage& message);
    /// When 24 hours or more have passed since the last scheduling, the stored texts are scheduled
    /// again (without cancelling). Nothing in the game calls it.
    void CheckAndRescheduleIfInactive();

    /// The stored form of a local date and time ("2026-12-24 07:30:00") and back; false for text
    /// that is not in that form.
    static std::string FormatLocal(const engine::DateTime& local);
    static bool ParseLocal(const std::string& text, engine::DateTime& local);

    /// The game's six reminder texts.
    static std::vector<NotificationMessage> DefaultMessages();

protected:
    void Start() override;
    void Update() override;

private:
    static engine::NotificationService* Service();
    double nextDueCheck_ = 0;
};

}  // namespace game
