// App-open ads: the start-up decision through the whole start-up sequence (remote values, consent,
// mediation, decision), the 4-hour validity, and the resume ad after a real trip to the background
// but not after a short focus loss, even over a stopped game.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "game/services/AppOpenAdManager.h"
#include "game/services/CheckQC.h"
#include "game/services/FirebaseManager.h"
#include "tests/game/services/AdsTestFixture.h"

namespace {

using game::AdFormat;

class AppOpenAdsTest : public testing_support::AdsTest {
protected:
    AppOpenAdsTest() {
        engine::Clock::SetSource([this] { return clockStart + std::chrono::seconds(clockOffset); });
        game::BaseService::Instance().SetCallBackLoadingDone([this] {
            ++released;
            game::BaseService::Instance().isLoadingDone = true;
        });
    }

    /// The loading scene's start-up: the remote values answered, then consent and the ads layer.
    void StartUp() {
        game::CheckQC::Ensure();
        game::CheckQC::Ensure().OnRemoteConfigFetched(true);
        RunFrames(3);
    }
    int AppOpenShows() const { return Count("ad.show", "appOpen"); }
    /// The app away for a while (no frames), then back.
    void Background() {
        engine.SetAppFocused(false);
        engine.SetAppPaused(true);
        clockOffset += 60;
        engine.SetAppPaused(false);
        engine.SetAppFocused(true);
    }

    engine::Clock::TimePoint clockStart = std::chrono::system_clock::from_time_t(1'800'000'000);
    long long clockOffset = 0;
    int released = 0;
};

TEST_F(AppOpenAdsTest, TheStartUpAdShowsOnlyWhenTheRemoteValuesAllowIt) {
    struct Case {
        const char* name;
        bool firstLaunch;
        bool showOpenAds;
        bool firstOpen;
        bool masterSwitch;
        bool shown;
    };
    for (const Case& c : {Case{"later launch", false, true, false, true, true},
                          Case{"first launch", true, true, false, true, false},
                          Case{"first launch allowed", true, true, true, true, true},
                          Case{"switched off", false, false, false, true, false},
                          Case{"master switch off", false, true, false, false, false}}) {
        SCOPED_TRACE(c.name);
        engine::Prefs::Store().DeleteAll();
        engine::Prefs::SetInt("remote_check_qc", 1);
        engine::Prefs::SetInt("IS_NEW_USER_DF", c.firstLaunch ? 0 : 1);
        engine::Prefs::SetInt("show_open_ads", c.showOpenAds);
        engine::Prefs::SetInt("show_open_ads_first_open", c.firstOpen);
        engine::Prefs::SetInt("hien_qc", c.masterSwitch);
        released = 0;
        trace.Clear();
        game::BaseService::Instance().isLoadingDone = false;
        StartUp();
        host.RunFor(1);
        EXPECT_EQ(AppOpenShows(), c.shown ? 1 : 0);
        if (c.shown) {
            EXPECT_EQ(released, 0) << "the loading scene waits for the ad";
            EXPECT_EQ(engine::Time::TimeScale(), 0);
            EXPECT_FALSE(State().IsShowingAds) << "the start-up ad leaves the ads state alone";
            network->Close();
            EXPECT_EQ(engine::Time::TimeScale(), 1);
        }
        EXPECT_EQ(released, 1);
        host.RunFor(2);  // the next app-open ad loads: it waits for a resume
        EXPECT_EQ(AppOpenShows(), c.shown ? 1 : 0) << "never twice";
        // One start-up per test run: a fresh sequencer for the next case.
        engine::SceneObject::Destroy(&game::CheckQC::Instance()->Object());
        RunFrames(1);
    }
}

TEST_F(AppOpenAdsTest, AStartUpAdThatLoadsAfterTheLoadingSceneIsKeptForTheNextResume) {
    engine::Prefs::SetInt("IS_NEW_USER_DF", 1);
    network->loadSeconds = 2;
    game::BaseService::Instance().isLoadingDone = false;
    StartUp();
    game::BaseService::Instance().isLoadingDone = true;  // the loading scene's own time-out
    host.RunFor(3);
    EXPECT_EQ(AppOpenShows(), 0);
    EXPECT_TRUE(game::AppOpenAdManager::Instance().IsAdAvailable());
    Background();
    host.RunFor(0.45);
    EXPECT_EQ(AppOpenShows(), 0) << "asked for 0.5 s of real time after the return";
    host.RunFor(0.1);
    EXPECT_EQ(AppOpenShows(), 1);
    EXPECT_TRUE(State().IsShowingAds);
    network->Close();
    EXPECT_FALSE(State().IsShowingAds);
}

TEST_F(AppOpenAdsTest, ResumeAdsFollowTheFocusAndTheAdsAge) {
    engine::Prefs::SetInt("IS_NEW_USER_DF", 1);
    engine::Prefs::SetInt("show_open_ads", 0);
    StartAds();
    game::AppOpenAdManager& aoa = game::AppOpenAdManager::Instance();
    aoa.Init(true);
    RunFrames(2);
    ASSERT_TRUE(aoa.IsAdAvailable());

    // A system overlay over the win popup: the clock stands still, frames run on.
    engine::Time::SetTimeScale(0);
    engine.SetAppFocused(false);
    host.RunFor(1);
    engine.SetAppFocused(true);
    host.RunFor(1);
    EXPECT_EQ(AppOpenShows(), 0) << "a focus loss on screen is no return to the app";

    // A real return over the stopped game shows it, and the time scale comes back as it was.
    Background();
    host.RunFor(0.6);
    EXPECT_EQ(AppOpenShows(), 1);
    network->Close();
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    // The ad's own focus change brings no second one.
    Background();
    host.RunFor(1);
    EXPECT_EQ(AppOpenShows(), 1);

    // An ad loaded five hours ago is not shown; a fresh one is loaded.
    host.RunFor(1);
    ASSERT_TRUE(aoa.IsAdAvailable());
    clockOffset += 5 * 3600;
    const size_t loads = network->RequestedUnits(AdFormat::AppOpen).size();
    Background();
    host.RunFor(1);
    EXPECT_EQ(AppOpenShows(), 1);
    EXPECT_EQ(network->RequestedUnits(AdFormat::AppOpen).size(), loads + 1);

    // Back from the store after rating: no resume ad; the next return shows one.
    host.RunFor(1);
    game::BaseService::Instance().OnRate();
    Background();
    host.RunFor(1);
    EXPECT_EQ(AppOpenShows(), 1);
    Background();
    host.RunFor(1);
    EXPECT_EQ(AppOpenShows(), 2);
}

}  // namespace
