// The mediation core and the four formats over a scripted network: rotation and real-time
// back-off, pacing, the master switch, the frozen clock under a full-screen ad, rewarded answers,
// revenue reports.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "game/services/AppOpenAdManager.h"
#include "game/services/Banner.h"
#include "game/services/FirebaseManager.h"
#include "game/services/Interstitials.h"
#include "game/services/Mrec.h"
#include "game/services/Rewarded.h"
#include "tests/game/services/AdsTestFixture.h"

namespace {

using engine::LogLevel;
using game::AdFormat;

// Fixture for the format tests. The network's decide callback says for each request whether it
// fills, and interstitial pacing is steered by writing timeInter directly, so no test has to wait
// out a real interval.
class AdFormatsTest : public testing_support::AdsTest {
protected:
    /// The interstitial ready and its pacing timer past any interval.
    void ReadyInterstitial() {
        StartAds();
        Mediation().Inter().timeInter = 1000;
        ASSERT_TRUE(Mediation().Inter().IsReady());
    }
};

TEST_F(AdFormatsTest, FailedLoadsRotateThroughTheUnitsThenBackOffInRealTimeWhileTheGameIsFrozen) {
    // Interstitial requests fail while the other formats still load, so the rotation is seen on
    // its own.
    network->decide = [](const auto& r, int) { return r.format != AdFormat::Interstitial; };
    engine::Time::SetTimeScale(0);
    StartAds();
    // The first pass starts at once and seven waits follow, 190 s in total, which gives eight
    // passes. The extra second covers the frames spent stepping through the units and starting
    // each pass.
    host.RunFor(2 + 4 + 8 + 16 + 32 + 64 + 64 + 1);

    // Group the interstitial requests into passes of four and check the wait before each pass.
    std::vector<game::ScriptedAdNetwork::Request> inter;
    for (const auto& r : network->Requests())
        if (r.format == AdFormat::Interstitial) inter.push_back(r);
    ASSERT_EQ(inter.size(), 8u * 4u);
    const double frame = 1.0 / 60;
    // Waits double from 2 s and stop growing at 64 s, which matches two to the power of countFail
    // with the counter held at 6. That is why eight failed passes still leave countFail at 6
    // below.
    const double expectedWait[] = {2, 4, 8, 16, 32, 64, 64};
    for (size_t pass = 0; pass < 8; ++pass) {
        SCOPED_TRACE(pass);
        for (size_t i = 0; i < 4; ++i) {
            // Four units are tried per pass in order: pass 1 with i = 2 is request 6 and must be
            // for inter-unit-3.
            EXPECT_EQ(inter[pass * 4 + i].unit, "inter-unit-" + std::to_string(i + 1));
            if (i > 0) {
                EXPECT_NEAR(inter[pass * 4 + i].time - inter[pass * 4 + i - 1].time, frame, 1e-6)
                    << "next unit at once";
            }
        }
        if (pass > 0) {
            // Measured from the last request of the previous pass to the first of this one. Up to
            // three frames of slack are allowed because a failure and the end of a wait are
            // noticed on frame steps.
            const double gap = inter[pass * 4].time - inter[pass * 4 - 1].time;
            EXPECT_GE(gap, expectedWait[pass - 1]);
            EXPECT_LE(gap, expectedWait[pass - 1] + 3 * frame);
        }
    }
    EXPECT_EQ(Mediation().Inter().countFail, 6);
    EXPECT_EQ(engine::Time::TimeScale(), 0);
}

TEST_F(AdFormatsTest, ASuccessfulLoadKeepsTheBackOffAndAClosedAdResetsIt) {
    int n = 0;
    // The first pass fails; then the first unit fills.
    network->decide = [&](const auto& r, int) { return r.format != AdFormat::Interstitial || ++n > 4; };
    StartAds();
    host.RunFor(3);
    game::Interstitials& inter = Mediation().Inter();
    ASSERT_TRUE(inter.IsReady());
    // One failed pass is still remembered after the fill; the reset comes when the ad is closed,
    // together with the return to the first unit.
    EXPECT_EQ(inter.countFail, 1);
    inter.timeInter = 1000;
    inter.ShowInterstitial(false, {});
    network->Close();
    EXPECT_EQ(inter.countFail, 0);
    EXPECT_EQ(inter.indexAds, 0);
}

TEST_F(AdFormatsTest, InterstitialsArePacedByTheIntervalOfRunningGameTime) {
    engine::Prefs::SetInt("ads_interval", 30);
    StartAds();
    struct Case {
        float timer;
        bool isResume;
        bool shown;
    };
    // The interval is inclusive: 29.9 s is refused and 30 s shows. A resume request shows at 10 s,
    // so it skips the interval.
    for (const Case& c :
         {Case{10, false, false}, Case{29.9f, false, false}, Case{30, false, true}, Case{10, true, true}}) {
        SCOPED_TRACE(std::to_string(c.timer) + (c.isResume ? " resume" : ""));
        log.Clear();
        trace.Clear();
        game::Interstitials& inter = Mediation().Inter();
        inter.timeInter = c.timer;
        std::optional<bool> answer;
        game::BaseService::Instance().ShowInterstitials(c.isResume, [&](bool shown) { answer = shown; });
        EXPECT_EQ(network->Showing(), c.shown);
        EXPECT_EQ(trace.OfKind("attribution.event").size() > 0, c.shown) << "eligibility only when the interval passed";
        if (!c.shown) {
            // A refusal answers false before the call returns, whereas a shown ad answers at its
            // close. Callers that wait for the callback therefore go on in both cases.
            EXPECT_EQ(answer, false);
            continue;
        }
        EXPECT_FALSE(answer) << "told at the close";
        network->Close();
        EXPECT_EQ(answer, true);
        // Pacing counts from the close, not from the moment the ad appeared.
        EXPECT_EQ(inter.timeInter, 0);
        RunFrames(2);  // the next ad loads
    }
    // Ten seconds after a close with a 30 s interval: 20 s left.
    log.Clear();
    Mediation().Inter().timeInter = 10;
    Mediation().Inter().ShowInterstitial(false, {});
    EXPECT_TRUE(log.Contains(LogLevel::Info, "====> Korvane SDK: Interstitial threshold not reacherd 20 sec left"));
}

TEST_F(AdFormatsTest, ThePacingTimerStandsStillWhileTheGameIsStopped) {
    StartAds();
    game::Interstitials& inter = Mediation().Inter();
    inter.timeInter = 0;
    engine::Time::SetTimeScale(0);
    host.RunFor(5);
    EXPECT_EQ(inter.timeInter, 0);
    engine::Time::SetTimeScale(1);
    host.RunFor(2);
    // The timer follows scaled game time, unlike the load back-off. The tolerance of 0.02 s is a
    // little more than one frame at 60 frames per second.
    EXPECT_NEAR(inter.timeInter, 2, 0.02);
}

TEST_F(AdFormatsTest, TheLoadingInterstitialRunsOnlyAboveTheConfiguredLevel) {
    engine::Prefs::SetInt("level_show_inter", 4);
    engine::Prefs::SetInt("ads_interval", 30);
    StartAds();
    // The configured level itself is excluded: with 4 stored, level 4 gets nothing and level 5
    // gets the ad.
    for (const auto& [level, due] : {std::pair{4, false}, std::pair{5, true}}) {
        SCOPED_TRACE(level);
        Mediation().Inter().timeInter = 30;
        int shown = 0, done = 0;
        // The first callback runs at once for the overlay, the 1 is the delay in seconds before
        // the ad, and the second callback runs when the ad closes. When the ad is not due, the
        // call returns false and the overlay callback stays untouched.
        const bool started = game::BaseService::Instance().CheckShowLoadingInter(
            level, [&] { ++shown; }, 1, [&] { ++done; }, false);
        EXPECT_EQ(started, due);
        EXPECT_EQ(shown, due ? 1 : 0) << "the overlay at once";
        if (!due) continue;
        host.RunFor(0.9);
        EXPECT_FALSE(network->Showing());
        host.RunFor(0.2);
        ASSERT_TRUE(network->Showing()) << "after the delay";
        network->Close();
        EXPECT_EQ(done, 1);
    }
}

TEST_F(AdFormatsTest, TheMasterSwitchStopsEveryFormat) {
    engine::Prefs::SetInt("show_mrec_MAX", 1);
    engine::Prefs::SetInt("hien_qc", 0);
    ReadyInterstitial();
    game::BaseService& service = game::BaseService::Instance();
    std::optional<bool> inter, reward;
    std::string notice;
    engine::ScopedConnection c =
        game::BaseService::NoticeRequested().Connect([&](const std::string& t) { notice = t; });
    // Asked for as a resume, so the pacing interval cannot be the reason for the refusal.
    service.ShowInterstitials(true, [&](bool shown) { inter = shown; });
    service.ShowRewarded([&](bool earned) { reward = earned; });
    service.ShowBanner(true);
    service.ShowMrec(true, false);
    EXPECT_EQ(inter, false);
    EXPECT_EQ(reward, false);
    EXPECT_EQ(notice, "No Ads Available");
    EXPECT_FALSE(network->Showing());
    EXPECT_TRUE(network->VisibleViews().empty());
    EXPECT_EQ(engine::Time::TimeScale(), 1);

    // The switch is read when an ad is asked for: turning it on lets the next show calls through
    // without starting the ads again.
    engine::Prefs::SetInt("hien_qc", 1);
    service.ShowBanner(true);
    service.ShowMrec(true, false);
    EXPECT_EQ(network->VisibleViews(), (std::set<std::string>{"banner-unit-1", "mrec-unit-1"}));
}

TEST_F(AdFormatsTest, AFullScreenAdFreezesTheGameAndGivesBackTheTimeScaleItFound) {
    struct Case {
        const char* name;
        float before;
        std::optional<float> setUnderTheAd;  // a gameplay scene started under the ad
        float after;
    };
    for (const Case& c :
         {Case{"running", 1, {}, 1}, Case{"the win popup", 0, {}, 0}, Case{"a reload under the ad", 0, 1, 1}}) {
        SCOPED_TRACE(c.name);
        ReadyInterstitial();
        engine::Time::SetTimeScale(c.before);
        int stateChanges = 0;
        // The scoped connection and its counter live for one round, so an earlier round's listener
        // does not add to this count.
        engine::ScopedConnection watch = State().onAdsStateChange.Connect([&](bool) { ++stateChanges; });
        Mediation().Inter().ShowInterstitial(true, {});
        ASSERT_TRUE(network->Showing());
        EXPECT_EQ(engine::Time::TimeScale(), 0);
        EXPECT_TRUE(State().IsShowingAds);
        // Going through the manager replaces the scale to be given back while the game stays
        // frozen. In the reload case the ad finds 0, the new scene asks for 1, and the close
        // yields 1.
        if (c.setUnderTheAd) game::MediationManager::SetGameTimeScale(*c.setUnderTheAd);
        EXPECT_EQ(engine::Time::TimeScale(), 0) << "still frozen under the ad";
        // A second enter must not store the frozen 0 as the scale to restore, or the running case
        // would end at 0 and not 1. It also must not notify listeners, which leaves two changes:
        // one at the opening and one at the close.
        game::MediationManager::ToggleIsShowingAds(true);  // a second enter changes nothing
        network->Close();
        EXPECT_EQ(engine::Time::TimeScale(), c.after);
        EXPECT_FALSE(State().IsShowingAds);
        EXPECT_EQ(stateChanges, 2);
        RunFrames(2);
    }
}

TEST_F(AdFormatsTest, ARewardedAdRewardsOnlyWhenWatchedToTheEnd) {
    StartAds();
    for (const bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "watched" : "closed early");
        std::vector<bool> answers;
        game::BaseService::Instance().ShowRewarded([&](bool earned) { answers.push_back(earned); });
        ASSERT_TRUE(network->Showing());
        EXPECT_EQ(engine::Time::TimeScale(), 0);
        if (watched) network->WatchToEnd();
        else network->Close();
        // Comparing the whole vector checks the number of answers as well as the value, so a close
        // that follows the reward cannot answer a second time.
        EXPECT_EQ(answers, std::vector<bool>{watched}) << "told exactly once";
        EXPECT_EQ(engine::Time::TimeScale(), 1);
        EXPECT_EQ(Mediation().Inter().timeInter, 0) << "a rewarded ad counts for the pacing";
        RunFrames(2);
    }
    // Totals over both rounds: each ad closes, but only the watched one is rewarded.
    EXPECT_EQ(Count("ad.reward", "rewarded"), 1);
    EXPECT_EQ(Count("ad.closed", "rewarded"), 2);
}

TEST_F(AdFormatsTest, NoRewardedAdReadyTellsThePlayerAndAnswersNo) {
    network->decide = [](const auto& r, int) { return r.format != AdFormat::Rewarded; };
    StartAds();
    std::optional<bool> answer;
    std::string notice;
    engine::ScopedConnection c =
        game::BaseService::NoticeRequested().Connect([&](const std::string& t) { notice = t; });
    game::BaseService::Instance().ShowRewarded([&](bool earned) { answer = earned; });
    EXPECT_EQ(answer, false);
    EXPECT_EQ(notice, "No Ads Available");
    // Eligibility is reported even though no ad is ready, because it marks the request and not the
    // showing.
    ASSERT_EQ(trace.OfKind("attribution.event").back()["event"], "af_rewarded_ad_eligible");
}

TEST_F(AdFormatsTest, ImpressionsReportRevenueAndWaitForAnalyticsInOrder) {
    network->revenuePerImpression = 0.008;
    ReadyInterstitial();
    Mediation().Inter().ShowInterstitial(true, {});
    network->Close();
    game::BaseService::Instance().ShowBanner(true);
    // Reported directly to the app-open manager, with no ad shown, to prove that its impressions
    // join the same queue as those of the mediation formats.
    game::AppOpenAdManager::Instance().LogAdImpression({"HouseAds", "open-unit-1", AdFormat::AppOpen, "", 0.002});
    EXPECT_EQ(game::FirebaseManager::State().pendingImpressions.size(), 3u) << "one queue, before analytics is ready";
    const auto revenue = trace.OfKind("attribution.revenue");
    ASSERT_EQ(revenue.size(), 3u) << "attribution at once";
    EXPECT_DOUBLE_EQ(revenue[0]["revenue"].get<double>(), 0.008);
    EXPECT_TRUE(trace.OfKind("analytics.event").empty());

    // Readiness is set before the flush, and the queue then drains in arrival order: interstitial,
    // banner, app open.
    game::FirebaseManager::State().ready = true;
    game::FirebaseManager::SendPendingImpressions();
    const auto sent = trace.OfKind("analytics.event");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0]["params"]["ad_format"], "INTER");
    EXPECT_EQ(sent[1]["params"]["ad_format"], "BANNER");
    EXPECT_EQ(sent[2]["params"]["ad_format"], "Open Ads");
    EXPECT_EQ(sent[2]["params"]["ad_platform"], "Admob");
    EXPECT_EQ(sent[0]["params"]["ad_platform"], "AppLovin");
    EXPECT_TRUE(game::FirebaseManager::State().pendingImpressions.empty());
    // Unit identifiers never appear whole in the trace or the log.
    for (const auto& r : trace.Records()) EXPECT_EQ(r.dump().find("inter-unit-1"), std::string::npos) << r.dump();
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("inter-unit-1"), std::string::npos) << line.text;
}

TEST_F(AdFormatsTest, TheBannerComesBackAfterALoadingInterstitialAndAFailedFirstLoadRetries) {
    int bannerLoads = 0;
    // Counts banner requests alone: the first fails, since 1 > 1 is false, and the second fills.
    network->decide = [&](const auto& r, int) { return r.format != AdFormat::Banner || ++bannerLoads > 1; };
    StartAds();
    EXPECT_EQ(network->RequestedUnits(AdFormat::Banner).size(), 1u);
    host.RunFor(3.1);
    EXPECT_EQ(network->RequestedUnits(AdFormat::Banner).size(), 2u) << "retried after 3 s";
    game::BaseService::Instance().ShowBanner(true);
    EXPECT_TRUE(network->VisibleViews().count("banner-unit-1"));
    // Hiding removes the view but leaves the enabled flag set, and that flag lets the resume below
    // bring the banner back without a new ShowBanner call.
    Mediation().HideBannerAndMrec();
    EXPECT_TRUE(network->VisibleViews().empty());
    EXPECT_TRUE(Mediation().BannerAd().GetEnable()) << "the wish is kept";
    Mediation().ResumeBannerAndMrec();
    EXPECT_TRUE(network->VisibleViews().count("banner-unit-1"));
}

}  // namespace
