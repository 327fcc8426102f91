// The house network as a player meets it: its overlays, the close button after the countdown, the
// rewarded ad's reward only at its end, the settings' failures and load time, revenue per eCPM.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/services/HouseAdNetwork.h"
#include "game/services/Interstitials.h"
#include "game/services/ServiceOverlay.h"
#include "tests/game/services/AdsTestFixture.h"

namespace {

// Plays the house network's ads through the mediation as a player would. The constructor sets the
// timings and failures and installs the network; each test then calls StartAds and runs the host's
// clock until an ad has loaded. An ad is shown through the mediation or the base service,
// inspected by looking up named objects on the overlay canvas, and closed by a button or key, its
// result arriving in the callback given when it was shown.
class HouseAdNetworkTest : public testing_support::AdsTest {
protected:
    HouseAdNetworkTest() {
        game::AdsConfig config = testing_support::TestAdsConfig();
        // The waits in the tests follow from these numbers: the second is the load time in
        // seconds, the third how many loads fail first, the fourth the eCPM, the last the seconds
        // until the close button or the reward.
        config.house["interstitial"] = {1, 0.5, 2, 8, 3};
        config.house["rewarded"] = {1, 0.5, 0, 12, 5};
        game::AdsConfig::Set(config);
        Mediation().UseNetwork(std::make_unique<game::HouseAdNetwork>());
    }
    // Walks the path one name at a time from the canvas: "HouseAd/Card" finds HouseAd, then Card
    // inside it. A missing name ends the walk with null, which is how the tests see that an
    // overlay is gone.
    engine::SceneObject* Overlay(const std::string& path) {
        engine::SceneObject* at = &game::ServiceOverlay::Canvas();
        size_t start = 0;
        while (at && start <= path.size()) {
            const size_t slash = path.find('/', start);
            at = at->FindChild(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        return at;
    }
    void Press(const std::string& path) {
        engine::SceneObject* o = Overlay(path);
        // A failed ASSERT returns from Press only, so the calling test runs on with the button
        // unpressed.
        ASSERT_TRUE(o && o->ActiveInHierarchy()) << path;
        o->GetComponent<engine::Button>()->Press();
    }
};

TEST_F(HouseAdNetworkTest, TheFirstLoadsFailAsConfiguredThenTheAdShowsWithACountdownBeforeItsCloseButton) {
    StartAds();
    // Each load takes 0.5 s, so two failures and the success end at 1.5 s, a tenth before this
    // wait does.
    host.RunFor(0.5 * 2 + 0.6);
    EXPECT_EQ(Count("ad.load.failed", "interstitial"), 2) << "failFirst 2: the second unit after the first";
    game::Interstitials& inter = Mediation().Inter();
    ASSERT_TRUE(inter.IsReady());
    EXPECT_EQ(inter._adUnitId, "inter-unit-3");

    std::optional<bool> answer;
    inter.ShowInterstitial(true, [&](bool shown) { answer = shown; });
    ASSERT_NE(Overlay("HouseAd/Card"), nullptr);
    EXPECT_FALSE(Overlay("HouseAd/CloseButton")->ActiveInHierarchy());
    host.RunFor(2.9);
    EXPECT_FALSE(Overlay("HouseAd/CloseButton")->ActiveInHierarchy()) << "3 s of real time at time scale 0";
    host.RunFor(0.2);
    Press("HouseAd/CloseButton");
    EXPECT_EQ(answer, true);
    RunFrames(1);
    EXPECT_EQ(Overlay("HouseAd"), nullptr);
    const auto revenue = trace.OfKind("ad.revenue");
    ASSERT_EQ(revenue.size(), 1u);
    EXPECT_DOUBLE_EQ(revenue[0]["revenue"].get<double>(), 0.008) << "eCPM 8 per thousand";
}

TEST_F(HouseAdNetworkTest, ARewardedAdGrantsItsRewardOnlyAtTheEnd) {
    StartAds();
    host.RunFor(1);
    for (const bool watched : {false, true}) {
        SCOPED_TRACE(watched ? "watched" : "skipped");
        std::vector<bool> answers;
        game::BaseService::Instance().ShowRewarded([&](bool earned) { answers.push_back(earned); });
        ASSERT_NE(Overlay("HouseAd"), nullptr);
        host.RunFor(watched ? 5.1 : 4.5);
        // At 5.1 s of a 5 s ad the reward has been answered while the ad is still open, and
        // closing must add no second answer. At 4.5 s nothing has been answered, and closing gives
        // the one false.
        EXPECT_TRUE(answers.empty() == !watched);
        Press("HouseAd/CloseButton");
        EXPECT_EQ(answers, std::vector<bool>{watched});
        host.RunFor(1);  // the next one loads
    }
}

TEST_F(HouseAdNetworkTest, EnterAndEscapeCloseAnAdOnceItsCloseButtonIsLive) {
    StartAds();
    host.RunFor(0.5 * 2 + 0.6);
    // Press and release each get a frame, so the key is seen going down and the next tap is a
    // fresh press.
    auto tap = [&](engine::KeyCode key) {
        host.PressKey(key);
        RunFrames(1);
        host.ReleaseKey(key);
        RunFrames(1);
    };
    for (const engine::KeyCode key : {engine::KeyCode::Escape, engine::KeyCode::Return}) {
        SCOPED_TRACE(int(key));
        std::optional<bool> shown;
        ASSERT_TRUE(Mediation().Inter().IsReady());
        Mediation().Inter().ShowInterstitial(true, [&](bool s) { shown = s; });
        ASSERT_NE(Overlay("HouseAd"), nullptr);
        tap(key);
        EXPECT_NE(Overlay("HouseAd"), nullptr) << "during the countdown the key does nothing";
        host.RunFor(3.1);
        tap(key);
        EXPECT_EQ(Overlay("HouseAd"), nullptr);
        EXPECT_EQ(shown, true);
        host.RunFor(1);  // the next one loads
    }
    // A rewarded ad's button is live from the start (leaving early forfeits the reward), but a
    // key closes it only once the reward is given.
    std::vector<bool> earned;
    game::BaseService::Instance().ShowRewarded([&](bool e) { earned.push_back(e); });
    ASSERT_NE(Overlay("HouseAd"), nullptr);
    tap(engine::KeyCode::Escape);
    EXPECT_NE(Overlay("HouseAd"), nullptr);
    EXPECT_TRUE(earned.empty());
    host.RunFor(5.1);
    tap(engine::KeyCode::Escape);
    EXPECT_EQ(Overlay("HouseAd"), nullptr);
    EXPECT_EQ(earned, std::vector<bool>{true});
}

TEST_F(HouseAdNetworkTest, TheBannerIsAStripAtTheBottomThatComesAndGoes) {
    StartAds();
    host.RunFor(1);
    game::BaseService::Instance().ShowBanner(true);
    ASSERT_NE(Overlay("HouseBanner"), nullptr);
    EXPECT_NE(Overlay("HouseBanner/Card"), nullptr);
    Mediation().HideBannerAndMrec();
    // Hiding is checked after a frame; resuming must bring the strip back with no frame in
    // between.
    RunFrames(1);
    EXPECT_EQ(Overlay("HouseBanner"), nullptr);
    Mediation().ResumeBannerAndMrec();
    EXPECT_NE(Overlay("HouseBanner"), nullptr);
    Press("HouseBanner/InstallButton");
    EXPECT_TRUE(State().IsSkipResumeAds) << "a click leaves for the store: no resume ad on return";
}

}  // namespace
