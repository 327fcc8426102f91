// What the screens get from the services before the ads layer and analytics start: remote values
// read their listed defaults (or what was stored), level events are named and queued, the rating
// check says yes once, no ad and no rewarded callback.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Resources.h"
#include "game/common/AssetFolders.h"
#include "game/common/SilentReplay.h"
#include "game/flow/GameRuntime.h"
#include "game/services/BaseService.h"
#include "game/services/FirebaseManager.h"
#include "game/services/KV_Data.h"
#include "game/services/RemoteConfigData.h"
#include "game/services/SDKManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace {

using engine::LogLevel;

// Asks the services what the screens ask them, with neither the ads layer nor analytics started.
// The fixture registers the game's resources, so a remote value that is not stored in the
// preferences falls back to the shipped list of defaults, unless a test registers a list of its
// own. Calls that need a layer not yet running are checked by what they leave behind, such as a
// queued event name, or by a callback that stays uncalled.
class ServiceFacadeTest : public testing_support::EngineTest {
protected:
    ServiceFacadeTest() { game::RegisterGameResources(); }
};

TEST_F(ServiceFacadeTest, RemoteValuesReadTheListedDefaultsUntilSomethingIsStored) {
    EXPECT_EQ(game::KV_Data::GetIntData(game::RemoteValues::LEVEL_SHOW_BANNER), 3);
    EXPECT_EQ(game::KV_Data::GetIntData(game::RemoteValues::LEVEL_SHOW_INTER), 4);
    EXPECT_TRUE(game::KV_Data::GetBoolData(game::RemoteValues::RATING_POPUP));
    EXPECT_FALSE(game::KV_Data::GetBoolData(game::RemoteValues::SHOW_MREC_MAX));
    engine::Prefs::SetInt("level_show_banner", 7);
    // Bools are stored as integers, so 0 reads as false and overrides the listed default of true.
    engine::Prefs::SetInt("rating_popup", 0);
    EXPECT_EQ(game::KV_Data::GetIntData(game::RemoteValues::LEVEL_SHOW_BANNER), 7);
    EXPECT_FALSE(game::KV_Data::GetBoolData(game::RemoteValues::RATING_POPUP));
}

TEST_F(ServiceFacadeTest, EveryDeclaredValueIsListedWithItsTypeAndNothingElseIs) {
    std::ifstream in(game::AssetFolders::Assets() / "remoteconfig" / "RemoteConfigData.json");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const engine::Parsed<game::KV_RemoteConfig> listed = game::KV_RemoteConfig::Parse(text);
    ASSERT_TRUE(listed) << listed.Error();
    // Both loops are needed: this one finds a declared value that is unlisted or listed under
    // another type, the next one a listed name that nothing declares.
    for (const auto& declared : game::RemoteValues::kAll) {
        const game::RemoteConfigData* entry = listed->Find(declared.name);
        ASSERT_TRUE(entry) << declared.name << " is not listed";
        EXPECT_EQ(entry->Type, declared.type) << declared.name;
    }
    for (const game::RemoteConfigData& entry : listed->Data)
        EXPECT_TRUE(std::any_of(std::begin(game::RemoteValues::kAll), std::end(game::RemoteValues::kAll),
                                [&](const auto& declared) { return entry.VariableName == declared.name; }))
            << entry.VariableName << " is listed but not declared";
}

TEST_F(ServiceFacadeTest, TheListIsReadOnceAndAValueItLacksReadsAsNothing) {
    testing_support::TempDir dir;
    const std::filesystem::path file = dir.path / "RemoteConfigData.json";
    std::ofstream(file) << R"({"Data": [{"VariableName": "ads_interval", "Type": "NUMBER", "DefaultValue": "12"}]})";
    // Registered before the first read, because the list is read once and kept. It holds
    // ads_interval alone, so the other two names have no entry: the int reads 0, the bool false,
    // and each leaves a warning.
    game::KV_RemoteConfig::Register(file.string());
    EXPECT_EQ(game::KV_Data::GetIntData(game::RemoteValues::ADS_INTERVAL), 12);
    EXPECT_EQ(game::KV_Data::GetIntData(game::RemoteValues::RATING_LOCATION), 0);
    EXPECT_FALSE(game::KV_Data::GetBoolData(game::RemoteValues::HIEN_QC));
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "====> Korvane SDK: Fetching Remote Config Data Key rating_location not found!"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "====> Korvane SDK: Fetching Remote Config Data Key hien_qc not found!"));

    std::ofstream(file) << R"({"Data": [{"VariableName": "ads_interval", "Type": "NUMBER", "DefaultValue": "99"}]})";
    // With the file rewritten to 99 and unused assets dropped, the 12 from the first read must
    // still stand.
    engine::Resources::UnloadUnusedAssets();
    EXPECT_EQ(game::KV_Data::GetIntData(game::RemoteValues::ADS_INTERVAL), 12) << "the list is not read again";
}

TEST_F(ServiceFacadeTest, TheDefaultsListRejectsAMalformedEntryNamingIt) {
    struct Case {
        std::string text;
        std::string error;
    };
    // Builds a list with one entry; the extra braces make Data an array holding one object rather
    // than the object itself.
    const auto entry = [](const char* type, const char* value) {
        return nlohmann::json{{"Data", {{{"VariableName", "a"}, {"Type", type}, {"DefaultValue", value}}}}}.dump();
    };
    std::vector<Case> cases = {
        {R"({"Data": [{"VariableName": "a", "Type": "NUMBER", "DefaultValue": "1"},
                      {"VariableName": "b", "Type": "INTEGER", "DefaultValue": "1"}]})",
         "Data[1].Type: 'INTEGER' is not one of NUMBER, BOOLEAN, STRING"},
        {"[]", "expected an object with a list \"Data\""},
        {R"({"Data": [{"VariableName": "a", "Type": "BOOLEAN"}]})", "Data[0].DefaultValue: missing"},
        {R"({"Data": [{"VariableName": 3, "Type": "BOOLEAN", "DefaultValue": "true"}]})",
         "Data[0].VariableName: expected a text"},
    };
    // A lenient reader such as strtol would take " 30" as 30 and "4.5" as 4; a listed default must
    // be a decimal integer from end to end.
    for (const char* bad : {" 30", "0x1E", "4.5", ""})
        cases.push_back(
            {entry("NUMBER", bad), "Data[0].DefaultValue: '" + std::string(bad) + "' is not a decimal integer"});
    for (const Case& c : cases) {
        const engine::Parsed<game::KV_RemoteConfig> parsed = game::KV_RemoteConfig::Parse(c.text);
        EXPECT_FALSE(parsed) << c.text;
        EXPECT_EQ(parsed.Error(), c.error) << c.text;
    }
}

TEST_F(ServiceFacadeTest, LevelEventsAreNamedWithThreeDigitsUpToLevel100AndWaitForAnalytics) {
    game::SDKManager& sdk = game::SDKManager::Instance();
    // 7 is padded to 007, 100 fits as it is, and 101 lies past the limit and queues nothing.
    for (int level : {7, 100, 101}) sdk.PushStartLevelFirebase(level);
    sdk.PushWinLevelFirebase(1);
    {
        // While this object lives, level events are dropped, so start_level_008 is not queued; the
        // braces end its life before the check.
        game::SilentReplay replay;
        sdk.PushStartLevelFirebase(8);
    }
    EXPECT_EQ(game::FirebaseManager::Instance()._listTempEventFirebase,
              (std::vector<std::string>{"start_level_007", "start_level_100", "win_level_001"}));
}

TEST_F(ServiceFacadeTest, RatingCheckSaysYesOnceFromTheConfiguredLevel) {
    game::BaseService& service = game::BaseService::Instance();
    // The order of the calls matters, as the yes is given once: 4 is below the configured level
    // and does not use it up, 5 gets it, and after that neither 5 nor 50 does.
    EXPECT_FALSE(service.OnCheckShowRatePopup(4));
    EXPECT_TRUE(service.OnCheckShowRatePopup(5));
    EXPECT_FALSE(service.OnCheckShowRatePopup(5));
    EXPECT_FALSE(service.OnCheckShowRatePopup(50));
}

TEST_F(ServiceFacadeTest, NoRewardedCallbackBeforeTheAdsLayerAndTheNoAdsNoticeReachesItsListener) {
    game::BaseService& service = game::BaseService::Instance();
    int calls = 0;
    service.ShowRewarded([&](bool) { ++calls; });
    // Leaves time for a late callback: not even a false is expected.
    Run(1);
    EXPECT_EQ(calls, 0);
    std::string notice;
    // Declared after notice, so it disconnects before the text its listener writes to is
    // destroyed.
    engine::ScopedConnection c =
        game::BaseService::NoticeRequested().Connect([&](const std::string& text) { notice = text; });
    service.OnNotifyNoAds();
    EXPECT_EQ(notice, "No Ads Available");
}

TEST_F(ServiceFacadeTest, LoadingDoneCallsTheRegisteredCallbackEachTimeAndOnlyLogsWithoutOne) {
    game::BaseService& service = game::BaseService::Instance();
    service.OnLoadingDone();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "base service on loading done"));
    int calls = 0;
    service.SetCallBackLoadingDone([&] { ++calls; });
    // The call made before registration is not made up for, and the callback stays registered
    // after it runs, so these two calls give 2.
    service.OnLoadingDone();
    service.OnLoadingDone();
    EXPECT_EQ(calls, 2);
}

}  // namespace
