// The ads layer inside the whole app: the start-up releasing the loading scene, consent before any
// ad request (our own form, the settings' privacy entry), and an interstitial between levels with
// the next gameplay scene started under it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "game/flow/SettingsController.h"
#include "game/screens/Core.h"
#include "game/services/AdsConfig.h"
#include "game/services/BaseService.h"
#include "game/services/CheckQC.h"
#include "game/services/FirebaseManager.h"
#include "game/services/HouseConsent.h"
#include "game/services/MediationManager.h"
#include "game/services/ScriptedAdNetwork.h"
#include "tests/game/flow/FlowFixture.h"
#include "tests/game/services/AdsTestFixture.h"

namespace {

class AdsFlowTest : public ::testing::Test {
protected:
    AdsFlowTest() {
        game::AdsConfig::Set(testing_support::TestAdsConfig());
        auto scripted = std::make_unique<game::ScriptedAdNetwork>();
        network = scripted.get();
        game::MediationManager::Instance().UseNetwork(std::move(scripted));
    }

    /// Boots to the loading scene and lets the remote values answer.
    void BootWithServices() {
        app.Boot();
        ASSERT_TRUE(app.RunUntil([&] { return app.SceneName() == "LoadataScene"; }, 2));
        game::CheckQC::Ensure().OnRemoteConfigFetched(true);
    }
    int SceneLoads(const std::string& scene) const {
        int n = 0;
        for (const auto& r : trace.OfKind("scene.load.start")) n += r["scene"] == scene;
        return n;
    }

    engine::TraceCapture trace;
    testing_support::FlowApp app;
    game::ScriptedAdNetwork* network = nullptr;
};

TEST_F(AdsFlowTest, TheServicesReleaseTheLoadingSceneOnceAndItsFlagHoldsForTheLaunch) {
    BootWithServices();
    // First launch: no app-open ad; the loading scene finishes by the services' signal, not by its 10 s.
    ASSERT_TRUE(app.RunUntil([&] { return app.InScene("Home"); }, 3));
    EXPECT_TRUE(network->initialized);
    EXPECT_EQ(SceneLoads("Home"), 1);
    // The facade is asked again after the loading scene is gone: nothing happens.
    game::BaseService::Instance().OnLoadingDone();
    app.Run(1);
    EXPECT_EQ(SceneLoads("Home"), 1);
    ASSERT_TRUE(app.Tap("Home/PlayButton"));
    ASSERT_TRUE(app.RunUntil([&] { return app.InScene("GamePlay"); }, 5));
    EXPECT_TRUE(game::BaseService::Instance().isLoadingDone) << "the flag outlives the scenes";
}

TEST_F(AdsFlowTest, NoAdIsRequestedBeforeTheConsentFormIsAnswered) {
    game::HouseConsent::OverrideRegion("EEA");
    BootWithServices();
    ASSERT_TRUE(app.RunUntil([&] { return app.Find("ConsentForm/Panel/AcceptButton") != nullptr; }, 2));
    app.Run(12);
    EXPECT_FALSE(network->initialized);
    EXPECT_TRUE(network->Requests().empty());
    EXPECT_EQ(engine::Time::TimeScale(), 0) << "the game waits under the form";
    EXPECT_TRUE(trace.OfKind("ad.init").empty());

    ASSERT_TRUE(app.Tap("ConsentForm/Panel/AcceptButton"));
    app.Run(0.5);
    EXPECT_TRUE(network->initialized);
    EXPECT_TRUE(network->personalised);
    EXPECT_FALSE(network->Requests().empty());
    EXPECT_EQ(engine::Prefs::GetInt(game::HouseConsent::kStatusKey), game::HouseConsent::Accepted);
    ASSERT_TRUE(app.RunUntil([&] { return app.InScene("Home"); }, 12));

    // The settings popup's privacy entry changes the answer; the network hears it at once.
    game::Core::Add<game::SettingsController>("Settings");
    ASSERT_TRUE(app.RunUntil([&] { return app.ScreenOpen("Settings"); }, 2));
    ASSERT_TRUE(app.Tap("Settings/Panel/PrivacyButton"));
    EXPECT_EQ(app.TextOf("ConsentForm/Panel/Current"), "Now: ads that suit you") << "the form shows the answer standing";
    ASSERT_TRUE(app.Tap("ConsentForm/Panel/DeclineButton"));
    EXPECT_FALSE(network->personalised);
    EXPECT_EQ(engine::Prefs::GetInt(game::HouseConsent::kStatusKey), game::HouseConsent::Declined);
    // Opened again, its close button leaves the answer as it is and the settings open beneath.
    ASSERT_TRUE(app.Tap("Settings/Panel/PrivacyButton"));
    EXPECT_EQ(app.TextOf("ConsentForm/Panel/Current"), "Now: ads not personalised");
    ASSERT_TRUE(app.Tap("ConsentForm/Panel/CloseButton"));
    app.Run(0.1);
    EXPECT_EQ(app.Find("ConsentForm"), nullptr);
    EXPECT_TRUE(app.ScreenOpen("Settings"));
    EXPECT_EQ(engine::Prefs::GetInt(game::HouseConsent::kStatusKey), game::HouseConsent::Declined);
    game::HouseConsent::OverrideRegion(std::nullopt);
}

TEST_F(AdsFlowTest, AnInterstitialBetweenLevelsKeepsTheNextLevelFrozenUntilItCloses) {
    engine::Prefs::SetInt("IS_NEW_USER_DF", 1);
    engine::Prefs::SetInt("show_open_ads", 0);
    engine::Prefs::SetInt("level_show_inter", 1);
    engine::Prefs::SetInt("ads_interval", 0);
    engine::Prefs::SetInt(game::ProgressStore::kCurrentLevel, 2);
    BootWithServices();
    ASSERT_TRUE(app.RunUntil([&] { return app.InScene("Home"); }, 3));
    ASSERT_TRUE(app.Tap("Home/PlayButton"));
    ASSERT_TRUE(app.RunUntil([&] { return app.InScene("GamePlay"); }, 5));
    app.WinLevel();
    ASSERT_TRUE(app.Tap("WinPopup/Panel/NextButton"));
    ASSERT_TRUE(network->Showing());
    ASSERT_TRUE(app.RunUntil([&] { return app.InScene("GamePlay") && !app.Find("WinPopup"); }, 5));
    app.Run(1);
    EXPECT_EQ(engine::Time::TimeScale(), 0) << "the new level waits under the ad";
    network->Close();
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    EXPECT_EQ(trace.OfKind("ad.closed").size(), 1u);
}

}  // namespace
