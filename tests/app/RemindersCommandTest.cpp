// `burrowfig reminders` over the real binary: what has fallen due is handed to the desktop once
// and the schedule moves on to the next day, kept in the data directory's store.
#if BURROWFIG_HAS_DESKTOP
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/core/SqlitePrefsStore.h"
#include "engine/platform/NotificationService.h"
#include "tests/support/BinaryRun.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::RunBurrowfig;
using testing_support::ShellQuoted;

// Runs the binary's `reminders` command against a store the test has filled itself, then reads
// that store again. A schedule of two daily entries, one a minute overdue and one an hour ahead,
// is written under the schedule key as JSON text. After the command has ended, a new store object
// on the same file shows which entries it rescheduled.
TEST(RemindersCommandTest, ADueReminderGoesToTheDesktopOnceAndMovesToTheNextDay) {
    const testing_support::TempDir temp("burrowfig-reminders");
    const auto data = temp.path / "data";
    std::filesystem::create_directories(data);
    const std::int64_t now =
        std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const std::int64_t due = now - 60, later = now + 3600, day = 86400;
    {
        // The inner block ends this store's life before the binary opens the same file, and the
        // asserted flush makes sure there is a schedule for it to find.
        engine::SqlitePrefsStore store(data / "prefs.sqlite");
        nlohmann::json list = nlohmann::json::array();
        list.push_back({{"channel", "default"},
                        {"title", "Good morning!"},
                        {"body", "b"},
                        {"fireTime", due},
                        {"repeatSeconds", day}});
        list.push_back(
            {{"channel", "default"}, {"title", "Evening"}, {"body", "b"}, {"fireTime", later}, {"repeatSeconds", day}});
        store.SetString(engine::StoredNotificationSchedule::kScheduleKey, list.dump());
        ASSERT_TRUE(store.Flush());
    }
    const auto r = RunBurrowfig("reminders --data-dir " + ShellQuoted(data.string()));
    ASSERT_EQ(r.status, 0) << r.err;
    engine::SqlitePrefsStore store(data / "prefs.sqlite");
    const auto list = nlohmann::json::parse(store.GetString(engine::StoredNotificationSchedule::kScheduleKey));
    ASSERT_EQ(list.size(), 2u);
    // With `due` at now - 60, one repeat of 86400 s gives now + 86340, which is ahead of the clock
    // again. The entries are compared by position, so the command must also keep their order.
    EXPECT_EQ(list[0]["fireTime"], due + day)
        << "shown (or refused by a desktop without the service) once, then tomorrow";
    EXPECT_EQ(list[1]["fireTime"], later) << "not yet due";
}

}  // namespace

#endif  // BURROWFIG_HAS_DESKTOP
