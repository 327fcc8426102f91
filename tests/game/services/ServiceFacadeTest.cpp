// What the screens get from the services before the ads layer and analytics start: remote values
// read their listed defaults (or what was stored), level events are named and queued, the rating
// check says yes once, no ad and no rewarded callback.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "game/common/SilentReplay.h"
#include "game/flow/GameRuntime.h"
#include "game/services/BaseService.h"
#include "game/services/FirebaseManager.h"
#include "game/services/KV_Data.h"
#include "game/services/RemoteConfigData.h"
#include "game/services/SDKManager.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::LogLevel;

class ServiceFacadeTest : public testing_support::EngineTest {
protected:
    ServiceFacadeTest() {
        game::RegisterGameResources();
    }
};

TEST_F(ServiceFacadeTest, RemoteValuesReadTheListedDefaultsUntilSomethingIsStored) {
    EXPECT_EQ(game::KV_Data::GetIntData("level_show_banner"), 3);
    EXPECT_EQ(game::KV_Data::GetIntData("level_show_inter"), 4);
    EXPECT_TRUE(game::KV_Data::GetBoolData("rating_popup"));
    EXPECT_FALSE(game::KV_Data::GetBoolData("show_mrec_MAX"));
    engine::Prefs::SetInt("level_show_banner", 7);
    engine::Prefs::SetInt("rating_popup", 0);
    EXPECT_EQ(game::KV_Data::GetIntData("level_show_banner"), 7);
    EXPECT_FALSE(game::KV_Data::GetBoolData("rating_popup"));
    // A name the list lacks.
    EXPECT_EQ(game::KV_Data::GetIntData("no_such_value"), 0);
    EXPECT_FALSE(game::KV_Data::GetStringData("no_such_value"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "====> Korvane SDK: Fetching Remote Config Data Key no_such_value not found!"));
}

TEST_F(ServiceFacadeTest, TheDefaultsListRejectsAMalformedEntryNamingIt) {
    std::string error;
    EXPECT_FALSE(game::KV_RemoteConfig::Parse(R"({"Data": [{"VariableName": "a", "Type": "NUMBER", "DefaultValue": "1"},
        {"VariableName": "b", "Type": "INTEGER", "DefaultValue": "1"}]})", error));
    EXPECT_EQ(error, "Data[1].Type: 'INTEGER' is not NUMBER, BOOLEAN or STRING");
    EXPECT_FALSE(game::KV_RemoteConfig::Parse("[]", error));
    EXPECT_EQ(error, "expected an object with a list \"Data\"");
    for (const char* bad : {" 30", "0x1E", "4.5", ""}) {
        EXPECT_FALSE(game::KV_RemoteConfig::Parse(
            nlohmann::json{{"Data", {{{"VariableName", "a"}, {"Type", "NUMBER"}, {"DefaultValue", bad}}}}}.dump(), error));
        EXPECT_EQ(error, "Data[0].DefaultValue: '" + std::string(bad) + "' is not a decimal integer");
    }
}

TEST_F(ServiceFacadeTest, LevelEventsAreNamedWithThreeDigitsUpToLevel100AndWaitForAnalytics) {
    game::SDKManager& sdk = game::SDKManager::Instance();
    for (int level : {7, 100, 101}) sdk.PushStartLevelFirebase(level);
    sdk.PushWinLevelFirebase(1);
    {
        game::SilentReplay replay;
        sdk.PushStartLevelFirebase(8);
    }
    EXPECT_EQ(game::FirebaseManager::Instance()._listTempEventFirebase,
              (std::vector<std::string>{"start_level_007", "start_level_100", "win_level_001"}));
}

TEST_F(ServiceFacadeTest, RatingCheckSaysYesOnceFromTheConfiguredLevel) {
    game::BaseService& service = game::BaseService::Instance();
    EXPECT_FALSE(service.OnCheckShowRatePopup(4));
    EXPECT_TRUE(service.OnCheckShowRatePopup(5));
    EXPECT_FALSE(service.OnCheckShowRatePopup(5));
    EXPECT_FALSE(service.OnCheckShowRatePopup(50));
}

TEST_F(ServiceFacadeTest, NoRewardedCallbackBeforeTheAdsLayerAndTheNoAdsNoticeReachesItsListener) {
    game::BaseService& service = game::BaseService::Instance();
    int calls = 0;
    service.ShowRewarded([&](bool) { ++calls; });
    Run(1);
    EXPECT_EQ(calls, 0);
    std::string notice;
    engine::ScopedConnection c = game::BaseService::NoticeRequested().Connect([&](const std::string& text) { notice = text; });
    service.OnNotifyNoAds();
    EXPECT_EQ(notice, "No Ads Available");
}

TEST_F(ServiceFacadeTest, LoadingDoneCallsTheRegisteredCallbackEachTimeAndOnlyLogsWithoutOne) {
    game::BaseService& service = game::BaseService::Instance();
    service.OnLoadingDone();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "base service on loading done"));
    int calls = 0;
    service.SetCallBackLoadingDone([&] { ++calls; });
    service.OnLoadingDone();
    service.OnLoadingDone();
    EXPECT_EQ(calls, 2);
}

}  // namespace
