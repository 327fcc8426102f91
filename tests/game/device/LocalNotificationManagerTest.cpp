// The daily reminders: the two times on any day (in a fixed zone, across daylight-saving changes),
// the texts of each group, one pair scheduled per start, and the inactivity reschedule.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "engine/core/Clock.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/NotificationService.h"
#include "game/device/LocalNotificationManager.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Clock;
using engine::DateTime;
using game::LocalNotificationManager;

// A wall-clock reading without a zone; SetNow turns it into an instant using the zone set in the
// fixture.
DateTime Local(int year, int month, int day, int hour, int minute = 0, int second = 0) {
    return DateTime{year, month, day, hour, minute, second};
}

// Pins the zone to one with daylight saving, so results do not depend on the machine, and keeps
// preferences in memory, so a test does not meet keys stored by another run.
class LocalNotificationTest : public testing_support::EngineTest {
protected:
    LocalNotificationTest() {
        Clock::SetTimeZone("Europe/Berlin");
        engine::Prefs::Install(std::make_unique<engine::MemoryPrefsStore>());
        auto recording = std::make_unique<engine::RecordingNotificationService>();
        service = recording.get();
        engine::NotificationService::Install(std::move(recording));
    }
    // Freezes the clock: the instant is worked out once and returned on each call, so running
    // frames does not move the time of day.
    void SetNow(const DateTime& local) {
        const Clock::TimePoint at = Clock::FromLocal(local);
        Clock::SetSource([at] { return at; });
    }
    // Sets the texts by hand before a frame runs. A test that runs no frame afterwards sees only
    // what it calls itself; the tests of the start follow this with Run(0.05).
    LocalNotificationManager& AddManager() {
        auto& manager = engine::SceneObject::Create("Notifications").AddComponent<LocalNotificationManager>();
        manager.messages = LocalNotificationManager::DefaultMessages();
        return manager;
    }
    // Turns a fire time back into local text, so the expected values can be written as clock
    // readings even across a change of offset.
    static std::string LocalText(std::int64_t unixSeconds) {
        return LocalNotificationManager::FormatLocal(Clock::ToLocal(std::chrono::system_clock::from_time_t(unixSeconds)));
    }

    engine::RecordingNotificationService* service = nullptr;
};

struct TimesCase {
    const char* name;
    DateTime now;
    const char* morning;
    const char* evening;
    double hoursToMorning;  ///< real hours from now: differs from the clock's reading across a change
};

TEST_F(LocalNotificationTest, SchedulesNineAndTwentyOneLocalTimeNextAfterNow) {
    // A time equal to now counts as passed, so 9:00 at 9:00 gives tomorrow, 24 hours on. From
    // 22:00 to 9:00 the clock reads 11 hours apart, but over the spring change only 10 pass; from
    // 21:30 it reads 11.5, but over the autumn change 12.5 pass. A schedule made by adding 24
    // hours to an earlier instant would miss 9:00 by an hour there.
    const TimesCase cases[] = {
        {"both ahead", Local(2026, 6, 10, 8, 59), "2026-06-10 09:00:00", "2026-06-10 21:00:00", 1.0 / 60},
        {"nine exactly is passed", Local(2026, 6, 10, 9, 0), "2026-06-11 09:00:00", "2026-06-10 21:00:00", 24},
        {"both passed", Local(2026, 6, 10, 22, 30), "2026-06-11 09:00:00", "2026-06-11 21:00:00", 10.5},
        {"end of a month", Local(2026, 6, 30, 21, 0, 1), "2026-07-01 09:00:00", "2026-07-01 21:00:00", 12 - 1.0 / 3600},
        // 29 March 2026: clocks go from 2:00 to 3:00; the night is an hour shorter.
        {"spring forward", Local(2026, 3, 28, 22, 0), "2026-03-29 09:00:00", "2026-03-29 21:00:00", 10},
        // 25 October 2026: clocks go from 3:00 back to 2:00; the night is an hour longer.
        {"fall back", Local(2026, 10, 24, 21, 30), "2026-10-25 09:00:00", "2026-10-25 21:00:00", 12.5},
    };
    for (const TimesCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetNow(c.now);
        service->scheduled.clear();
        AddManager().ScheduleDailyNotifications();
        ASSERT_EQ(service->scheduled.size(), 2u);
        EXPECT_EQ(LocalText(service->scheduled[0].fireTime), c.morning);
        EXPECT_EQ(LocalText(service->scheduled[1].fireTime), c.evening);
        // Fire times are whole seconds, so now is floored to the same unit before the two are
        // subtracted.
        const auto now = std::chrono::floor<std::chrono::seconds>(Clock::NowTimePoint().time_since_epoch()).count();
        EXPECT_DOUBLE_EQ((service->scheduled[0].fireTime - now) / 3600.0, c.hoursToMorning);
        for (const auto& n : service->scheduled) {
            EXPECT_EQ(n.repeatSeconds, 24 * 3600);
            EXPECT_EQ(n.channel, "default");
        }
        EXPECT_TRUE(log.Contains(engine::LogLevel::Info, std::string("==> local notify: schedule notification:") + c.morning));
    }
}

TEST_F(LocalNotificationTest, MorningTextsComeFromTheFirstGroupAndEveningTextsFromTheSecond) {
    SetNow(Local(2026, 6, 10, 7, 0));
    const auto messages = LocalNotificationManager::DefaultMessages();
    std::set<int> morning, evening;
    LocalNotificationManager& manager = AddManager();
    // The text is picked at random, so many seeds are tried. Fixed seeds make the outcome
    // repeatable, and with even picks the chance that a given text never came up in 60 tries would
    // be (2/3)^60, about 3 in 100 billion.
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        engine::Random::Seed(seed);
        manager.ScheduleDailyNotifications();
        // The list is not cleared between rounds, so a count of two shows that each scheduling
        // replaces the pair before it.
        ASSERT_EQ(service->scheduled.size(), 2u);
        // The default of -1 lies outside both ranges, so a key that was never stored fails the
        // checks below.
        const int i9 = engine::Prefs::GetInt(LocalNotificationManager::LastNotiIndex9hKey, -1);
        const int i21 = engine::Prefs::GetInt(LocalNotificationManager::LastNotiIndex21hKey, -1);
        ASSERT_GE(i9, 0);
        ASSERT_LE(i9, 2);
        ASSERT_GE(i21, 3);
        ASSERT_LE(i21, 5);
        // The stored indices name the texts that went out.
        EXPECT_EQ(service->scheduled[0].title, messages[i9].title);
        EXPECT_EQ(service->scheduled[0].body, messages[i9].body);
        EXPECT_EQ(service->scheduled[1].title, messages[i21].title);
        morning.insert(i9);
        evening.insert(i21);
    }
    // Equal sets show that each text of a group can be picked and that none comes from the other
    // group.
    EXPECT_EQ(morning, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(evening, (std::set<int>{3, 4, 5}));
}

TEST_F(LocalNotificationTest, EachStartReplacesWhatWasScheduledAndStoresTheSchedulingAtOnce) {
    SetNow(Local(2026, 6, 10, 7, 0));
    // With the permission refused, both starts must ask for it, and the reminders are scheduled
    // all the same.
    service->permissionGranted = false;
    AddManager();
    Run(0.05);
    // Between the starts 9:00 passes but 21:00 does not, so the morning reminder moves to the next
    // day, which tells the second schedule from the first.
    SetNow(Local(2026, 6, 10, 18, 0));
    AddManager();  // a second start on the same day
    Run(0.05);
    EXPECT_EQ(service->cancelAllCalls, 2);
    ASSERT_EQ(service->scheduled.size(), 2u) << "two reminders in the end, not four";
    EXPECT_EQ(LocalText(service->scheduled[0].fireTime), "2026-06-11 09:00:00");
    ASSERT_FALSE(service->channels.empty());
    EXPECT_EQ(service->channels[0].id, "default");
    EXPECT_EQ(service->channels[0].name, "Default Channel");
    EXPECT_EQ(service->channels[0].importance, 3);
    EXPECT_EQ(service->channels[0].description, "Generic notifications");
    EXPECT_EQ(service->permissionRequests,
              (std::vector<std::string>{"android.permission.POST_NOTIFICATIONS", "android.permission.POST_NOTIFICATIONS"}));
    // What is stored is the moment of scheduling, 18:00 on the frozen clock, and not the time of a
    // reminder; the inactivity check measures from it.
    EXPECT_EQ(engine::Prefs::GetString(LocalNotificationManager::LastNotiTimeKey), "2026-06-10 18:00:00");
    EXPECT_FALSE(engine::Prefs::Store().HasPendingChanges()) << "the scheduling is written to storage at once";
}

TEST_F(LocalNotificationTest, GrantedPermissionIsNotAskedAgain) {
    SetNow(Local(2026, 6, 10, 7, 0));
    AddManager();
    Run(0.05);
    EXPECT_TRUE(service->permissionRequests.empty());
    EXPECT_EQ(service->scheduled.size(), 2u);
}

// One row of the inactivity table. The two entry fields are not read when expectScheduled is 0,
// because the loop moves on before it compares texts.
struct InactiveCase {
    const char* name;
    double hoursLater;
    int storedMorning;
    int storedEvening;
    int expectScheduled;
    int expectMorningEntry;
    int expectEveningEntry;
};

TEST_F(LocalNotificationTest, InactivityRescheduleWaitsADayAndClampsStoredTexts) {
    // The wait is over at exactly 24 hours. Stored indices are clamped to the whole list, 0 to 5,
    // and not to their own group: 7 becomes 5 and -3 becomes 0.
    const InactiveCase cases[] = {
        {"23 hours: nothing", 23, 1, 4, 0, 0, 0},
        {"24 hours: the stored texts again", 24, 1, 4, 2, 1, 4},
        {"index past the list: the last entry", 30, 7, -3, 2, 5, 0},
    };
    const auto messages = LocalNotificationManager::DefaultMessages();
    for (const InactiveCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Prefs::SetString(LocalNotificationManager::LastNotiTimeKey, "2026-06-10 07:00:00");
        engine::Prefs::SetInt(LocalNotificationManager::LastNotiIndex9hKey, c.storedMorning);
        engine::Prefs::SetInt(LocalNotificationManager::LastNotiIndex21hKey, c.storedEvening);
        SetNow(Local(2026, 6, 10, 7, 0));
        // The later instant is computed from the frozen clock before the source is replaced, and
        // added as real seconds: 24 hours is 86400.
        const Clock::TimePoint later = Clock::NowTimePoint() + std::chrono::seconds(static_cast<int>(c.hoursLater * 3600));
        Clock::SetSource([later] { return later; });
        service->scheduled.clear();
        auto& manager = engine::SceneObject::Create("N").AddComponent<LocalNotificationManager>();
        manager.messages = messages;
        // No frame runs in this test, so the start's own cancelling and scheduling stay out of the
        // counts below.
        manager.CheckAndRescheduleIfInactive();
        ASSERT_EQ(static_cast<int>(service->scheduled.size()), c.expectScheduled);
        EXPECT_EQ(service->cancelAllCalls, 0) << "the reschedule cancels nothing";
        if (c.expectScheduled == 0) {
            // When nothing is sent, the stored time must stay as it was; moving it would restart
            // the 24 hours at each check.
            EXPECT_EQ(engine::Prefs::GetString(LocalNotificationManager::LastNotiTimeKey), "2026-06-10 07:00:00");
            continue;
        }
        EXPECT_EQ(service->scheduled[0].title, messages[c.expectMorningEntry].title);
        EXPECT_EQ(service->scheduled[1].title, messages[c.expectEveningEntry].title);
        // After a reschedule the stored time becomes now, so the next wait is counted from here.
        EXPECT_EQ(engine::Prefs::GetString(LocalNotificationManager::LastNotiTimeKey),
                  LocalNotificationManager::FormatLocal(Clock::Now()));
    }
}

TEST_F(LocalNotificationTest, InactivityRescheduleSkipsMissingKeysAndUnreadableTimes) {
    SetNow(Local(2026, 6, 20, 7, 0));
    LocalNotificationManager& manager = AddManager();
    manager.CheckAndRescheduleIfInactive();  // nothing stored yet
    // Valid indices go in beside the bad time, so the unreadable text alone has to stop the
    // reschedule.
    engine::Prefs::SetString(LocalNotificationManager::LastNotiTimeKey, "yesterday-ish");
    engine::Prefs::SetInt(LocalNotificationManager::LastNotiIndex9hKey, 0);
    engine::Prefs::SetInt(LocalNotificationManager::LastNotiIndex21hKey, 3);
    manager.CheckAndRescheduleIfInactive();
    EXPECT_TRUE(service->scheduled.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "==> local notify: LastNotificationTime: not a date and time: yesterday-ish"));
}

}  // namespace
