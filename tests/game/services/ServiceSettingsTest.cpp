// The service settings file: the shipped default, a replacement in the data directory, and a bad
// file named with the place of its fault while the next file holds.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "game/common/AssetFolders.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/services/AdsConfig.h"
#include "game/services/BaseService.h"
#include "game/services/FirebaseManager.h"
#include "game/services/MediationManager.h"
#include "game/services/ServiceSettings.h"
#include "tests/support/TempDir.h"

namespace {

using game::ServiceSettings;

const std::string kShipped = (game::AssetFolders::Assets() / "services" / "ServiceSettings.json").string();

TEST(ServiceSettingsTest, TheShippedFileGivesEveryFormatItsUnitsAndHouseBehaviour) {
    engine::LogCapture log;
    const ServiceSettings s = ServiceSettings::Load(kShipped, "");
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(s.remoteValues.url.empty());
    EXPECT_TRUE(s.analytics.collectorUrl.empty());
    for (const char* format : {"interstitial", "rewarded", "banner", "mrec", "appOpen"}) {
        SCOPED_TRACE(format);
        EXPECT_FALSE(s.adsJson.at("units").at(format).empty());
        EXPECT_GT(s.adsJson.at("house").at(format).at("ecpm").get<double>(), 0);
    }
    EXPECT_FALSE(s.adsJson.at("sdkKey").get<std::string>().empty());
    EXPECT_EQ(s.adsJson.at("region"), "EEA");
}

TEST(ServiceSettingsTest, AFaultIsNamedByItsPlace) {
    struct Case {
        const char* text;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"[]", "not a JSON object"},
        {R"({"remoteValues": {"url": 3}})", "remoteValues.url: expected a text"},
        {R"({"remoteValues": {"timeoutSeconds": 0}})", "remoteValues.timeoutSeconds: must be from 0.1 to 600"},
        {R"({"analytics": {"batchSize": 2.5}})", "analytics.batchSize: expected a whole number"},
        {R"({"analytics": {"batchSize": 18446744073709551615}})", "analytics.batchSize: must be from 1 to 100000"},
        {R"({"ads": []})", "ads: expected an object"},
        // The ads layer's part is checked with the rest: a fault in it refuses the file too.
        {R"({"ads": {"house": {"rewarded": {"fill": 1.5}}}})", "ads.house.rewarded.fill: must be from 0 to 1"},
        {R"({"ads": {"units": {"banner": ["a", 2]}}})", "ads.units.banner: expected a list of texts"},
        {R"({"ads": {"house": {"banner": {"failFirst": 1.5}}}})",
         "ads.house.banner.failFirst: expected a whole number"},
    };
    for (const Case& c : cases) {
        const auto parsed = ServiceSettings::Parse(c.text);
        EXPECT_FALSE(parsed) << c.text;
        EXPECT_EQ(parsed.Error(), c.error) << c.text;
    }
    const auto partial = ServiceSettings::Parse(R"({"analytics": {"collectorUrl": "http://c"}})");
    ASSERT_TRUE(partial) << partial.Error();
    EXPECT_EQ(partial->analytics.collectorUrl, "http://c");
    EXPECT_EQ(partial->analytics.batchSize, 200) << "what the file leaves out keeps its default";
}

TEST(ServiceSettingsTest, TheDataDirectorysFileReplacesTheShippedOneUnlessItIsBroken) {
    testing_support::TempDir dir;
    const std::string replacement = (dir.path / "services.json").string();
    std::ofstream(replacement) << R"({"remoteValues": {"url": "https://values.example/v1"}})";
    EXPECT_EQ(ServiceSettings::Load(kShipped, dir.path.string()).remoteValues.url, "https://values.example/v1");
    EXPECT_TRUE(ServiceSettings::Load(kShipped, dir.path.string()).adsJson.empty()) << "replaced whole";

    std::ofstream(replacement) << R"({"remoteValues": {"url": 1}})";
    engine::LogCapture log;
    const ServiceSettings s = ServiceSettings::Load(kShipped, dir.path.string());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, replacement + ": remoteValues.url: expected a text"));
    EXPECT_TRUE(s.adsJson.contains("units")) << "the shipped file holds";
}

TEST(ServiceSettingsTest, TheFileNamedByTheEnvironmentWinsOverTheDataDirectorysUnlessItCannotBeRead) {
    testing_support::TempDir dir;
    std::ofstream(dir.path / "services.json") << R"({"remoteValues": {"url": "https://data-dir.example/v"}})";
    const std::string named = (dir.path / "named.json").string();
    std::ofstream(named) << R"({"remoteValues": {"url": "https://named.example/v"}})";
    struct Restore {
        ~Restore() { ::unsetenv("BURROWFIG_SERVICES"); }
    } restore;
    ::setenv("BURROWFIG_SERVICES", named.c_str(), 1);
    EXPECT_EQ(ServiceSettings::Load(kShipped, dir.path.string()).remoteValues.url, "https://named.example/v");

    std::ofstream(named) << "{";
    engine::LogCapture log;
    EXPECT_EQ(ServiceSettings::Load(kShipped, dir.path.string()).remoteValues.url, "https://data-dir.example/v");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, named + ": not a JSON object"));

    std::filesystem::remove(named);
    EXPECT_EQ(ServiceSettings::Load(kShipped, dir.path.string()).remoteValues.url, "https://data-dir.example/v");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, named + ": cannot read the settings: No such file or directory"))
        << "a file named on purpose is missed aloud";
}

TEST(ServiceSettingsTest, TheExportFileIsAFileNameInTheDataDirectory) {
    for (const char* name : {"../events.jsonl", "/tmp/events.jsonl", "logs/events.jsonl", "..", ""}) {
        const auto parsed = ServiceSettings::Parse(nlohmann::json{{"analytics", {{"exportFile", name}}}}.dump());
        EXPECT_FALSE(parsed) << name;
        EXPECT_EQ(parsed.Error(), "analytics.exportFile: must be a file name in the data directory, without a folder")
            << name;
    }
    const auto fine = ServiceSettings::Parse(R"({"analytics": {"exportFile": "my events.jsonl"}})");
    ASSERT_TRUE(fine) << fine.Error();
    EXPECT_EQ(fine->analytics.exportFile, "my events.jsonl");
}

TEST(ServiceSettingsTest, IdentifiersKeysAndUrlsAreLoggedOnlyInPart) {
    struct Case {
        const char* id;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {"house-sdk-key-0001", "hous…(18)"},
        {"", "(none)"},
        {"https://user:secret@collector.example:8123/?query=INSERT", "https://collector.example:8123/…"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
    };
    for (const Case& c : cases) EXPECT_EQ(ServiceSettings::Redacted(c.id), c.shown) << c.id;
}

TEST(ServiceStateTest, ANewEngineStartsWithTheShippedSettingsAndTheServicesNotReady) {
    std::vector<std::string> notices;
    {
        engine::Engine first;
        ServiceSettings settings;
        settings.remoteValues.url = "http://127.0.0.1:9/values.json";
        ServiceSettings::Set(settings);
        game::AdsConfig ads;
        ads.sdkKey = "first-engine-key";
        game::AdsConfig::Set(ads);
        game::FirebaseManager::State().pendingImpressions.push_back(
            {"AppLovin", "HouseAds", "u", "INTER", 0.01, "USD"});
        game::FirebaseManager::State().ready = true;
        game::MediationManager::State().isInternetReachable = [] { return false; };
        game::BaseService::NoticeRequested().Connect([&](const std::string& text) { notices.push_back(text); });
        game::BaseService::RequestNotice("first");
    }
    engine::Engine second;
    EXPECT_TRUE(ServiceSettings::Get().remoteValues.url.empty()) << "the shipped file again";
    EXPECT_NE(game::AdsConfig::Get().sdkKey, "first-engine-key");
    EXPECT_FALSE(game::AdsConfig::Get().sdkKey.empty());
    EXPECT_FALSE(game::FirebaseManager::IsReady());
    EXPECT_TRUE(game::FirebaseManager::State().pendingImpressions.empty());
    EXPECT_FALSE(game::MediationManager::State().isInternetReachable);
    game::BaseService::RequestNotice("second");
    EXPECT_EQ(notices, std::vector<std::string>{"first"}) << "the first engine's listener went with it";
}

}  // namespace
