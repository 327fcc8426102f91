// Analytics, attribution and game-analytics events: exact names and parameters, queued until the
// service is ready and then sent in order, play-time milestones on scaled time, and the summary
// that `burrowfig events` prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/services/AnalyticsService.h"
#include "game/flow/GameRuntime.h"
#include "game/services/EventReport.h"
#include "game/services/FirebaseManager.h"
#include "game/services/KV_Data.h"
#include "game/services/SDKManager.h"
#include "game/services/ServiceSettings.h"
#include "tests/support/BinaryRun.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace {

using engine::AnalyticsEvent;

// Checks what the game's managers record as events and how those events are queued, delivered and
// summed up. The fixture tests call SDKManager and FirebaseManager and read the engine's outbox
// back through Recorded(), with the trace and the captured log as further evidence. The installed
// AnalyticsService is shared state, so a test that needs an empty outbox or a database on disk
// installs its own. The report test builds its events by hand, and the last test runs the real
// command on a directory it has filled.
class AnalyticsEventsTest : public testing_support::EngineTest {
protected:
    AnalyticsEventsTest() {
        game::RegisterGameResources();
    }

    /// "service/name" of every event in the outbox, in recording order.
    static std::vector<std::string> Recorded(const std::string& service = "") {
        std::vector<std::string> names;
        auto& outbox = engine::AnalyticsService::Get().Outbox();
        // The flag splits the outbox into two parts, and both are needed for the full record,
        // whether or not a frame has delivered some events in between.
        std::vector<AnalyticsEvent> all = outbox.Read(true, 100000);
        for (auto& e : outbox.Read(false, 100000)) all.push_back(e);
        // Joining the two parts loses the order between them; sorting by id brings back the order
        // of recording that the tests compare against.
        std::sort(all.begin(), all.end(), [](auto& a, auto& b) { return a.id < b.id; });
        // Without a filter a name carries its service, as in "analytics/start_level_007"; with one
        // it is the bare "start_level_007".
        for (const auto& e : all)
            if (service.empty() || e.service == service) names.push_back(service.empty() ? e.service + "/" + e.name : e.name);
        return names;
    }

    // As a member it is built after the base fixture and before the constructor body, so it
    // already listens when a test begins.
    engine::TraceCapture trace;
};

// No frame runs between the first four calls, so readiness cannot arrive halfway and each of them
// must queue.
TEST_F(AnalyticsEventsTest, EventsAskedForBeforeReadinessWaitAndAreSentInOrderAfter) {
    game::SDKManager& sdk = game::SDKManager::Instance();
    game::FirebaseManager& firebase = game::FirebaseManager::Instance();  // ready on a later frame
    sdk.PushStartLevelFirebase(7);
    sdk.PushWinLevelFirebase(7);
    // Asked for third, between two level events, yet expected fourth in the outbox: names and
    // impressions wait separately, and the names go first.
    firebase.LogAdImpression({"AppLovin", "HouseAds", "house-inter-a", "INTER", 0.008, "USD"});
    sdk.PushStartLevelFirebase(8);
    EXPECT_TRUE(Recorded("analytics").empty());
    // Four entries: start 7, win 7, the impression and start 8.
    EXPECT_EQ(trace.OfKind("analytics.queued").size(), 4u);

    ASSERT_TRUE(host.RunUntil([] { return game::FirebaseManager::IsReady(); }, 1));
    // Called once the service is ready, so it is recorded behind everything that had been waiting.
    sdk.PushWinLevelFirebase(8);
    EXPECT_EQ(Recorded("analytics"),
              (std::vector<std::string>{"start_level_007", "win_level_007", "start_level_008", "ad_impression", "win_level_008"}))
        << "the queued names first, in order, then the queued impression, then what came after";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Firebase log: start_level_007"));
    const auto events = engine::AnalyticsService::Get().Outbox().Read(false, 100);
    const auto impression = std::find_if(events.begin(), events.end(), [](auto& e) { return e.name == "ad_impression"; });
    // A fatal check, because the next statement dereferences the iterator and the end iterator
    // must not be dereferenced.
    ASSERT_NE(impression, events.end());
    // The whole object is compared, so an extra parameter fails as surely as a missing or renamed
    // one, and the value must stay a number.
    EXPECT_EQ(impression->params, (nlohmann::json{{"ad_platform", "AppLovin"}, {"ad_source", "HouseAds"},
                                                 {"ad_unit_name", "house-inter-a"}, {"ad_format", "INTER"},
                                                 {"value", 0.008}, {"currency", "USD"}}));
    // The four queued events plus win 8: queueing neither lost nor doubled one.
    EXPECT_EQ(trace.OfKind("analytics.event").size(), 5u);
}

TEST_F(AnalyticsEventsTest, EventNamesAndParametersAreExact) {
    // `recorded` lists "service/name" across all services, so an event sent to the wrong service,
    // or an additional one, fails the case. An empty list means the call must record nothing.
    struct Case {
        const char* what;
        std::function<void(game::SDKManager&)> act;
        std::vector<std::string> recorded;
    };
    // The rows sit around the limits. Level numbers are padded to three digits (7 gives 007), 100
    // still records and 101 does not. Completing 23 gives only the general event, 25 gives its own
    // event first and then the general one, and 501 gives none.
    const std::vector<Case> cases = {
        {"level 7 start", [](auto& s) { s.PushStartLevelFirebase(7); }, {"analytics/start_level_007"}},
        {"level 100 win", [](auto& s) { s.PushWinLevelFirebase(100); }, {"analytics/win_level_100"}},
        {"level 101", [](auto& s) { s.PushStartLevelFirebase(101); s.PushWinLevelFirebase(101); }, {}},
        {"completed 23", [](auto& s) { s.PushCompletedLevelAF(23); }, {"attribution/af_achieved_level"}},
        {"completed 25", [](auto& s) { s.PushCompletedLevelAF(25); }, {"attribution/completed_level_25", "attribution/af_achieved_level"}},
        {"completed 501", [](auto& s) { s.PushCompletedLevelAF(501); }, {}},
        {"first display", [](auto& s) { s.LogAFInterDisplayedTime(); }, {"attribution/af_inters_displayed_1_times"}},
        {"21st display", [](auto& s) {
             // Sets the counter so that the next display is the 21st: it records no event, but the
             // count still moves from 20 to 21.
             game::KV_Data::SetAFInterDisplayedTime(20);
             s.LogAFInterDisplayedTime();
             EXPECT_EQ(game::KV_Data::AFInterDisplayedTime(), 21) << "the counter keeps counting";
         }, {}},
        {"revenue", [](auto&) { game::SDKManager::PushAdRevenue({"HouseAds", "house", 0.014, "USD", {{"ad_type", "REWARDED"}}}); },
         {"attribution_revenue/ad_revenue"}},
    };
    // Set by hand so that events go straight to the outbox without running frames; otherwise the
    // analytics rows would only be queued.
    game::FirebaseManager::State().ready = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Recorded() reads everything in the outbox, so events left by the previous row would make
        // this one fail. The prefs are cleared for the same reason: stored counts must not carry
        // over.
        engine::AnalyticsService::Install(nullptr);
        engine::Prefs::DeleteAll();
        c.act(game::SDKManager::Instance());
        EXPECT_EQ(Recorded(), c.recorded);
    }
    engine::AnalyticsService::Install(nullptr);
    game::SDKManager::Instance().PushCompletedLevelAF(5);
    const auto events = engine::AnalyticsService::Get().Outbox().Read(false, 10);
    // Level 5 gives two events, its own and the general one; the size is checked fatally because
    // index 1 is read next.
    ASSERT_EQ(events.size(), 2u);
    // The level is sent as the string "5", not as a number, and the log line below shows the same
    // quoting.
    EXPECT_EQ(events[1].params, (nlohmann::json{{"complete_level", "5"}}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "====> Korvane SDK: af_sendEvent af_achieved_level, {\"complete_level\":\"5\"}"));
}

// The milestones are checked on both sides of the two-minute edge and again after the last one.
TEST_F(AnalyticsEventsTest, PlayTimeMilestonesCountScaledTimeOnlyAndFireOnce) {
    game::FirebaseManager::Instance();
    host.RunFrames(2);
    ASSERT_TRUE(game::FirebaseManager::IsReady());
    // Keeps only the names starting with "session_", so other analytics events cannot disturb the
    // comparison.
    auto sessions = [] {
        std::vector<std::string> names;
        for (const auto& n : Recorded("analytics"))
            if (n.starts_with("session_")) names.push_back(n);
        return names;
    };
    // Four minutes on the win popup (time scale 0), then two minutes of play.
    engine::Time::SetTimeScale(0);
    // 240 seconds would be well past the first milestone if unscaled time counted.
    Run(240);
    EXPECT_TRUE(sessions().empty());
    engine::Time::SetTimeScale(1);
    // 119.9 s stays just short of the 120 s milestone, and the 0.2 s that follow bring the total
    // to 120.1 s. The small margins keep frame rounding from deciding the result.
    Run(119.9);
    EXPECT_TRUE(sessions().empty());
    Run(0.2);
    EXPECT_EQ(sessions(), (std::vector<std::string>{"session_2m"}));
    // 28 minutes more make 1800.1 s, just over the 30-minute mark, so each milestone up to it must
    // appear once and in order.
    Run(28 * 60);
    EXPECT_EQ(sessions(), (std::vector<std::string>{"session_2m", "session_5m", "session_10m", "session_15m", "session_20m", "session_30m"}));
    // One more minute shows that nothing fires after 30 minutes and that no milestone repeats.
    Run(60);
    EXPECT_EQ(sessions().size(), 6u);
}

/// Events as a launch records them.
std::vector<AnalyticsEvent> Launch(std::int64_t session, const std::vector<std::pair<std::string, nlohmann::json>>& events) {
    std::vector<AnalyticsEvent> out;
    for (const auto& [name, params] : events) {
        AnalyticsEvent e;
        // The size is read before the event is added, so launch 1 gets 100, 101 and so on, and
        // launch 2 starts at 200. Ids stay unique and ordered while a launch has at most 100
        // events.
        e.id = static_cast<std::int64_t>(out.size()) + session * 100;
        e.installId = "i";
        e.session = session;
        e.service = "analytics";
        e.name = name;
        e.params = params;
        out.push_back(e);
    }
    return out;
}

// A loss is never sent as an event of its own; the report has to derive it from starts that no win
// followed.
TEST(EventReportTest, TheSummaryCountsStartsWinsLossesAndAdRevenue) {
    const nlohmann::json none = nlohmann::json::object();
    auto events = Launch(1, {{"start_level_001", none}, {"win_level_001", none},
                             {"ad_impression", {{"ad_format", "INTER"}, {"value", 0.008}}},
                             {"start_level_002", none},   // died: restarted
                             {"start_level_002", none},   // died again
                             {"start_level_002", none}, {"win_level_002", none},
                             {"ad_impression", {{"ad_format", "INTER"}, {"value", 0.008}}},
                             {"start_level_003", none}});  // the launch ended in it
    // Level 3 was started in launch 1 and is started again here before it is won, so the
    // unfinished start must count as a loss across launches.
    auto second = Launch(2, {{"start_level_003", none}, {"ad_impression", {{"ad_format", "REWARDED"}, {"value", 0.014}}},
                             {"win_level_003", none}});
    events.insert(events.end(), second.begin(), second.end());
    const game::EventReport report = game::EventReport::Summarise(events);
    struct Row { int level, starts, wins, losses; };
    // Level 2 has three starts and one win, hence two losses; level 3 has two starts and one win,
    // hence one.
    for (const Row& r : std::vector<Row>{{1, 1, 1, 0}, {2, 3, 1, 2}, {3, 2, 1, 1}}) {
        SCOPED_TRACE(r.level);
        EXPECT_EQ(report.levels.at(r.level).starts, r.starts);
        EXPECT_EQ(report.levels.at(r.level).wins, r.wins);
        EXPECT_EQ(report.levels.at(r.level).losses, r.losses);
    }
    EXPECT_EQ(report.ads.at("INTER").impressions, 2);
    // Two impressions of 0.008 each. The sum is floating point, so the comparison allows for
    // rounding in the last digits.
    EXPECT_DOUBLE_EQ(report.ads.at("INTER").revenue, 0.016);
    EXPECT_EQ(report.ads.at("REWARDED").impressions, 1);
}

// Delivery must work from the engine's subsystem alone, as the check that no FirebaseManager
// exists makes sure.
TEST_F(AnalyticsEventsTest, TheEnginesFrameDeliversWithNoGameComponentAlive) {
    testing_support::TempDir dir;
    engine::EventDeliverySettings settings;
    settings.exportFile = dir.path / "events.jsonl";
    std::string error;
    auto service = engine::AnalyticsService::Open((dir.path / "events.sqlite").string(), settings, error);
    // Open reports failure through an empty result and `error`, so the text is printed before
    // anything uses the service.
    ASSERT_TRUE(service) << error;
    engine::AnalyticsService::Install(std::move(service));
    engine.AddSubsystem<engine::AnalyticsDelivery>();
    ASSERT_FALSE(game::FirebaseManager::Exists());

    engine::AnalyticsService::Get().Record("attribution", "af_achieved_level", {{"complete_level", "3"}});
    // A single frame has to be enough to export the event and take it out of the outbox.
    host.RunFrame();
    std::vector<std::string> problems;
    const auto exported = engine::AnalyticsService::ReadExportFile(settings.exportFile, problems);
    ASSERT_EQ(exported.size(), 1u);
    EXPECT_EQ(exported[0].name, "af_achieved_level");
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(engine::AnalyticsService::Get().Outbox().Count(), 0) << "delivered, it leaves the outbox";
}

// Events lie in two places, the export file and the outbox, and the command has to show both as
// one record.
TEST(EventsCommandTest, ListsAndSumsUpWhatADataDirectoryRecorded) {
    testing_support::TempDir dir;
    {
        engine::EventDeliverySettings settings;
        settings.exportFile = dir.path / "events.jsonl";
        std::string error;
        // The service lives only in this block, so it is gone before the command, a separate
        // process, opens the same files.
        auto service = engine::AnalyticsService::Open((dir.path / "events.sqlite").string(), settings, error);
        ASSERT_TRUE(service) << error;
        service->Record("analytics", "start_level_001");
        service->Record("analytics", "win_level_001");
        // Splits the record: what was recorded before the pump goes to the export file, and the
        // banner event after it stays in the database.
        service->Pump(1.0 / 60);  // these two are exported and delivered
        service->Record("analytics", "ad_impression", {{"ad_format", "BANNER"}, {"value", 0.0006}});  // still in the outbox
    }
    const auto list = testing_support::RunBurrowfig("events --data-dir " + testing_support::ShellQuoted(dir.path.string()));
    ASSERT_EQ(list.status, 0) << list.err;
    std::vector<std::string> lines;
    std::istringstream in(list.out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Two exported events and one waiting; only the waiting one ends in "(outbox)".
    ASSERT_EQ(lines.size(), 3u) << list.out;
    EXPECT_NE(lines[0].find("analytics  start_level_001"), std::string::npos) << lines[0];
    EXPECT_TRUE(lines[2].ends_with("analytics  ad_impression  {\"ad_format\":\"BANNER\",\"value\":0.0006}  (outbox)")) << lines[2];

    const auto summary = testing_support::RunBurrowfig("events --summary --data-dir " + testing_support::ShellQuoted(dir.path.string()));
    ASSERT_EQ(summary.status, 0) << summary.err;
    // The full text is compared, so column widths count too. The banner is still in the outbox but
    // is summed as well, and 0.0006 is printed with six decimals.
    EXPECT_EQ(summary.out,
              "level  starts  wins  losses\n"
              "    1       1     1       0\n"
              "\n"
              "ad format        impressions  revenue (USD)\n"
              "BANNER                     1       0.000600\n");
    // An unknown option must end in status 2, unlike the 0 of the runs above.
    EXPECT_EQ(testing_support::RunBurrowfig("events --bogus").status, 2);
}

}  // namespace
