// The device services' own parts: the machine's reachability from its routing table and the
// forced state, the services' belonging to their engine, and the desktop's stored notification
// schedule.
#include <gtest/gtest.h>

#include "engine/core/Prefs.h"
#include "engine/platform/NotificationService.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/StoreReview.h"
#include "engine/platform/UrlOpener.h"
#include "engine/platform/Vibrator.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::NetworkReachability;
using engine::Reachability;
using engine::SystemReachability;

// Column heads in the layout of Linux's /proc/net/route. Each case appends its tab-separated rows.
constexpr const char* kHeader = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

// A row counts only if its destination is all zeros (the default route), its flags contain the up
// bit and its interface is up. Flags 0003 include that bit, value 1; flags 0002 do not.
TEST(ReachabilityTest, ConnectedWhenAnInterfaceThatIsUpCarriesADefaultRoute) {
    struct Case {
        const char* name;
        std::string table;
        bool connected;
    };
    // Apart from the two plain cases, each table breaks one condition. The last one checks that a
    // line which cannot be parsed is skipped and does not end the search.
    const Case cases[] = {
        {"no routes", kHeader, false},
        {"default route on an up interface", std::string(kHeader) + "wlan0\t00000000\t0101A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n", true},
        {"default route on a down interface", std::string(kHeader) + "eth1\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n", false},
        {"only the local network", std::string(kHeader) + "wlan0\t0001A8C0\t00000000\t0001\t0\t0\t600\t00FFFFFF\t0\t0\t0\n", false},
        {"default route not up", std::string(kHeader) + "wlan0\t00000000\t0101A8C0\t0002\t0\t0\t600\t00000000\t0\t0\t0\n", false},
        {"a broken line then a good one", std::string(kHeader) + "junk\nwlan0\t00000000\t0101A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n", true},
    };
    // The interface state is passed in as a function, so the result does not depend on the machine
    // running the test. Only wlan0 is up, which is why the eth1 row fails despite its good flags.
    const auto up = [](const std::string& iface) { return iface == "wlan0"; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SystemReachability::HasDefaultRoute(c.table, up), c.connected);
    }
}

using DeviceServiceTest = testing_support::EngineTest;

TEST_F(DeviceServiceTest, AForcedStateOverridesTheSourceUntilLifted) {
    auto scripted = std::make_unique<engine::ScriptedReachability>(NetworkReachability::ReachableViaCarrierDataNetwork);
    // Install takes ownership, so this pointer is kept to change the source's answer later. It is
    // last used before Install(nullptr) replaces the source.
    engine::ScriptedReachability* source = scripted.get();
    Reachability::Install(std::move(scripted));
    EXPECT_TRUE(Reachability::IsConnected());
    Reachability::Force(false);
    EXPECT_EQ(Reachability::Query(), NetworkReachability::NotReachable);
    // The source is turned to unreachable before the forced state becomes true, so the two
    // disagree again and the forced one must win in this direction too.
    source->Set(NetworkReachability::NotReachable);
    Reachability::Force(true);
    EXPECT_TRUE(Reachability::IsConnected());
    // Without a forced state the source answers again, with the value it was given while it was
    // overridden.
    Reachability::Force(std::nullopt);
    EXPECT_FALSE(Reachability::IsConnected());
    Reachability::Install(nullptr);
    EXPECT_TRUE(Reachability::IsConnected()) << "no source: counted as connected";
}

// The services belong to the engine they were installed in: an engine made while another runs
// starts with none and leaves the other's in place when it goes.
TEST_F(DeviceServiceTest, ANewEngineStartsWithNoServicesAndLeavesTheOthersAlone) {
    engine::Vibrator::Install(std::make_unique<engine::RecordingVibrator>());
    engine::UrlOpener::Install(std::make_unique<engine::RecordingUrlOpener>());
    engine::NotificationService::Install(std::make_unique<engine::RecordingNotificationService>());
    engine::StoreReview::Install(std::make_unique<engine::ScriptedStoreReview>());
    Reachability::Install(std::make_unique<engine::ScriptedReachability>(NetworkReachability::NotReachable));
    // Forced to false because both an engine without a forced state and one forced to true would
    // answer differently, so a mix-up shows.
    Reachability::Force(false);
    engine::Prefs::SetInt("kept", 1);
    {
        // From here to the end of the block the static calls act on this engine, and its
        // destruction makes the fixture's engine current again.
        engine::Engine fresh;
        EXPECT_EQ(engine::Vibrator::Device(), nullptr);
        EXPECT_EQ(engine::UrlOpener::Device(), nullptr);
        EXPECT_EQ(engine::NotificationService::Device(), nullptr);
        EXPECT_EQ(engine::StoreReview::Device(), nullptr);
        EXPECT_FALSE(Reachability::Forced().has_value());
        EXPECT_TRUE(Reachability::IsConnected());
        EXPECT_FALSE(engine::Prefs::HasKey("kept"));
        // These changes must go away with the inner engine. The check after the block still
        // expects the outer forced state, false.
        engine::Vibrator::Install(std::make_unique<engine::RecordingVibrator>());
        Reachability::Force(true);
    }
    EXPECT_NE(dynamic_cast<engine::RecordingVibrator*>(engine::Vibrator::Device()), nullptr);
    EXPECT_NE(engine::UrlOpener::Device(), nullptr);
    EXPECT_NE(engine::NotificationService::Device(), nullptr);
    EXPECT_NE(engine::StoreReview::Device(), nullptr);
    EXPECT_EQ(Reachability::Forced(), std::optional<bool>(false));
    EXPECT_EQ(engine::Prefs::GetInt("kept"), 1);
}

TEST(ReachabilityTest, WithNoEngineRunningTheDeviceCountsAsConnectedAndHasNoServices) {
    // A precondition: with an engine still running, the calls below would answer for that engine.
    // For the same reason this is a plain TEST without the engine fixture.
    ASSERT_FALSE(engine::Engine::HasCurrent());
    EXPECT_TRUE(Reachability::IsConnected());
    EXPECT_EQ(engine::Vibrator::Device(), nullptr);
    EXPECT_EQ(engine::UrlOpener::Device(), nullptr);
}

// Gives the schedule a callback that records titles and can be told to refuse.
class StoredScheduleTest : public testing_support::EngineTest {
protected:
    // The callback uses members declared after the schedule. That works because it captures only
    // this and is called from ShowDue, once the fixture is complete. The title is recorded before
    // the refusal, so shown lists attempts, including refused ones.
    engine::StoredNotificationSchedule schedule{[this](const engine::LocalNotification& n, std::string& error) {
        shown.push_back(n.title);
        if (refuse) error = "org.freedesktop.Notifications: not running";
        return !refuse;
    }};
    std::vector<std::string> shown;
    bool refuse = false;
};

TEST_F(StoredScheduleTest, ShowsWhatFallsDueOnceAndMovesRepeatsToTheirNextTime) {
    // Times are in seconds, and every check is relative to nine.
    constexpr std::int64_t day = 86400, nine = 1'000'000;
    schedule.Send({"default", "Morning", "m", nine, day});
    // A repeat of 0 means the notification is shown once and then dropped.
    schedule.Send({"default", "Once", "o", nine + 10, 0});
    schedule.ShowDue(nine - 1);
    EXPECT_TRUE(shown.empty());
    // An entry is due when its time is reached, not only when it has passed: "Once" is set for
    // exactly this moment.
    schedule.ShowDue(nine + 10);
    EXPECT_EQ(shown, (std::vector<std::string>{"Morning", "Once"}));
    schedule.ShowDue(nine + 20);
    EXPECT_EQ(shown.size(), 2u) << "each shown once";
    // Three days away: one reminder, not three, and the next one still at nine.
    schedule.ShowDue(nine + 3 * day + 5);
    EXPECT_EQ(shown.size(), 3u);
    // A second schedule object sees the same entry, so the list lives in the preferences and not
    // in the object. Its callback is not needed for reading.
    const auto left = engine::StoredNotificationSchedule([](auto&, auto&) { return true; }).Scheduled();
    ASSERT_EQ(left.size(), 1u) << "kept in the preferences store";
    EXPECT_EQ(left[0].fireTime, nine + 4 * day);
    // The schedule has already saved its changes, so they do not wait for another save.
    EXPECT_FALSE(engine::Prefs::Store().HasPendingChanges());
    schedule.CancelAll();
    EXPECT_TRUE(schedule.Scheduled().empty());
}

TEST_F(StoredScheduleTest, ARefusedShowingIsLoggedAndAnUnreadableScheduleIsReplaced) {
    refuse = true;
    schedule.Send({"default", "Evening", "e", 100, 0});
    schedule.ShowDue(100);
    // The warning joins the title with the error text the callback filled in.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "notification not shown: Evening: org.freedesktop.Notifications: not running"));
    // Overwrites the stored list with text that cannot be parsed.
    engine::Prefs::SetString(engine::StoredNotificationSchedule::kScheduleKey, "{not json");
    EXPECT_TRUE(schedule.Scheduled().empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "preferences: ScheduledNotifications: not a JSON list; the next scheduling replaces it"));
    // Sending starts from an empty list when the stored one is unreadable, so only the new entry
    // is there afterwards.
    schedule.Send({"default", "Morning", "m", 200, 0});
    EXPECT_EQ(schedule.Scheduled().size(), 1u);
}

TEST_F(StoredScheduleTest, AnEntryOfTheWrongShapeIsSkippedAndTheOthersKept) {
    // The first entry has a number as its title and the second a text as its repeat. The third has
    // no repeatSeconds at all and is still accepted, so that field may be left out.
    engine::Prefs::SetString(engine::StoredNotificationSchedule::kScheduleKey,
                             R"([{"fireTime": 5, "title": 7}, {"fireTime": 6, "repeatSeconds": "daily"},
                                 {"channel": "default", "title": "Kept", "body": "b", "fireTime": 9}])");
    const auto list = schedule.Scheduled();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].title, "Kept");
    EXPECT_EQ(list[0].fireTime, 9);
    // Each warning gives the position in the stored list and the field, so a dropped entry can be
    // found.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "preferences: ScheduledNotifications[0].title: expected a text; the entry is dropped"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "preferences: ScheduledNotifications[1].repeatSeconds: expected a whole number; the entry is dropped"));
}

}  // namespace
