// Remote values: fetched over loopback HTTP (or from a file), stored under their own names, read
// with their listed defaults before; an answer that lacks a value, or gives it in a form its type
// cannot take, leaves that value as it was; no URL or no answer leaves the defaults.
#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/Prefs.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "engine/platform/Reachability.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/HttpClient.h"
#include "game/flow/GameRuntime.h"
#include "game/services/FirebaseManager.h"
#include "game/services/KV_Data.h"
#include "game/services/KV_Utils.h"
#include "game/services/ServiceSettings.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempDir.h"

namespace {

using engine::LogLevel;
using game::KV_Data;
using game::RemoteValues;

class RemoteConfigTest : public testing_support::EngineTest {
protected:
    RemoteConfigTest() {
        game::RegisterGameResources();
        engine::HttpTransfer::SetInline(true);  // each fetch is answered within the frame that asks
        fetched = game::FirebaseManager::OnRemoteConfigFetched().Connect([this](bool ok) { fetchedEvents.push_back(ok); });
    }
    /// Starts the services with remote values at `url` and runs until they are stored.
    void StartWith(const std::string& url) {
        game::ServiceSettings settings;
        settings.remoteValues.url = url;
        game::ServiceSettings::Set(settings);
        game::FirebaseManager::Instance();
        ASSERT_TRUE(host.RunUntil([&] { return trace.OfKind("remote.stored").size() == 1; }, 1));
    }
    /// Serves `body` as the remote values at /values.
    std::string Serve(std::string body, int status = 200) {
        server.server.Get("/values", [body, status](const httplib::Request&, httplib::Response& r) {
            r.status = status;
            r.set_content(body, "application/json");
        });
        return server.Url("/values");
    }

    /// Serves an answer that never ends at /endless.
    std::string ServeEndless() {
        server.server.Get("/endless", [](const httplib::Request&, httplib::Response& r) {
            r.set_chunked_content_provider("application/json", [](size_t, httplib::DataSink& sink) {
                static const std::string block = "{\"ads_interval\": " + std::string(64 * 1024, ' ');
                return sink.write(block.data(), block.size());
            });
        });
        return server.Url("/endless");
    }

    engine::TraceCapture trace;
    testing_support::LoopbackServer server;
    std::vector<bool> fetchedEvents;
    engine::ScopedConnection fetched;
};

TEST_F(RemoteConfigTest, FetchedValuesAreStoredUnderTheirNamesAndTheDefaultsAreReadBefore) {
    struct Case {
        std::variant<game::RemoteInt, game::RemoteBool> value;
        int before, after;  // GetIntData, or GetBoolData as 0/1
        const char* Name() const { return std::visit([](auto v) { return v.name; }, value); }
    };
    const std::vector<Case> cases = {
        {RemoteValues::ADS_INTERVAL, 30, 29},      // 29.9 truncated toward zero
        {RemoteValues::LEVEL_SHOW_INTER, 4, 0},    // -0.5 likewise
        {RemoteValues::RATING_LOCATION, 5, 12},    // a number given as text
        {RemoteValues::HIEN_QC, 1, 0},             // "False", any letter case
        {RemoteValues::SHOW_MREC_MAX, 0, 1},
    };
    auto read = [](const Case& c) {
        return std::visit(
            [](auto v) {
                if constexpr (std::is_same_v<decltype(v), game::RemoteBool>) return int(KV_Data::GetBoolData(v));
                else return KV_Data::GetIntData(v);
            },
            c.value);
    };
    for (const Case& c : cases) EXPECT_EQ(read(c), c.before) << c.Name() << " before the fetch";

    StartWith(Serve(R"({"entries": {"ads_interval": 29.9, "level_show_inter": -0.5, "rating_location": "12",
                                     "hien_qc": "False", "show_mrec_MAX": true, "not_listed": 3}})"));
    for (const Case& c : cases) {
        EXPECT_EQ(read(c), c.after) << c.Name();
        EXPECT_EQ(engine::Prefs::GetInt(c.Name(), -1), c.after) << c.Name() << " is stored under its own name";
    }
    EXPECT_FALSE(engine::Prefs::HasKey("not_listed"));
    EXPECT_EQ(fetchedEvents, (std::vector<bool>{true}));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Remote Config fetch success! variable: ads_interval, value: 29, type Number"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Remote Config fetch success! variable: hien_qc, value: False, type Boolean"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Remote data loaded and ready (last fetch time " +
                                                 game::FirebaseManager::Instance().RemoteValues().LastFetchTime() + ")."));
    const auto fetches = trace.OfKind("remote.fetch");
    ASSERT_EQ(fetches.size(), 2u);
    EXPECT_EQ(fetches[0]["source"], "http://127.0.0.1:" + std::to_string(server.port) + "/…");
    EXPECT_EQ(trace.OfKind("remote.stored")[0]["stored"], 5);
}

TEST_F(RemoteConfigTest, AValueTheAnswerLacksOrCannotTakeKeepsWhatWasStored) {
    engine::Prefs::SetInt("hien_qc", 1);
    engine::Prefs::SetInt("level_show_banner", 6);
    // A number as text must be written as a JSON number: no hexadecimal, no space around it.
    StartWith(Serve(R"({"ads_interval": 45, "level_show_banner": "many", "show_banner_max": 7,
                        "level_show_inter": "0x10", "rating_location": "5 "})"));
    EXPECT_EQ(KV_Data::GetIntData(RemoteValues::ADS_INTERVAL), 45);
    EXPECT_EQ(KV_Data::GetIntData(RemoteValues::LEVEL_SHOW_INTER), 4);
    EXPECT_EQ(KV_Data::GetIntData(RemoteValues::RATING_LOCATION), 5);
    EXPECT_FALSE(engine::Prefs::HasKey("level_show_inter"));
    EXPECT_FALSE(engine::Prefs::HasKey("rating_location"));
    EXPECT_TRUE(KV_Data::GetBoolData(RemoteValues::HIEN_QC)) << "the master switch is not turned off by its absence";
    EXPECT_EQ(KV_Data::GetIntData(RemoteValues::LEVEL_SHOW_BANNER), 6);
    EXPECT_TRUE(KV_Data::GetBoolData(RemoteValues::SHOW_BANNER_MAX)) << "7 is no bool: the default holds";
    EXPECT_FALSE(engine::Prefs::HasKey("show_banner_max"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "==> remote value level_show_banner = \"many\" does not fit its type: kept as before"));
    EXPECT_EQ(fetchedEvents, (std::vector<bool>{true}));
}

TEST(RemoteNumberTextTest, ANumberAsTextIsReadOnlyWhenItIsWrittenAsAJsonNumber) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    const std::vector<Case> cases = {
        {"12", 12}, {"-3", -3}, {"4.9", 4}, {"-0.5", 0}, {"1e3", 1000}, {"2E+1", 20}, {"0", 0},
        {"1e400", std::nullopt},  // infinite
        {"1e-400", 0}, {"-1e-400", 0},  // too small for a double: zero
        {"3000000000", 2147483647},
        {"0x10", std::nullopt}, {" 5", std::nullopt}, {"5 ", std::nullopt}, {"+5", std::nullopt},
        {"05", std::nullopt}, {".5", std::nullopt}, {"5.", std::nullopt}, {"inf", std::nullopt},
        {"nan", std::nullopt}, {"", std::nullopt}, {"-", std::nullopt}, {"1e", std::nullopt},
        {"1,5", std::nullopt}, {"\t7", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(game::KV_Utils::TextToInt(c.text), c.value) << '"' << c.text << '"';
}

TEST_F(RemoteConfigTest, WithoutAUrlOrAGoodAnswerTheDefaultsHoldAndTheStartUpGoesOn) {
    struct Case {
        const char* what;
        std::string url;
        std::string reason;
    };
    testing_support::TempDir dir;
    std::ofstream(dir.path / "broken.json") << "[1, 2";
    const std::vector<Case> cases = {
        {"no URL", "", "no URL set"},
        {"server error", Serve("{}", 503), "HTTP 503"},
        {"not an object", "file://" + (dir.path / "broken.json").string(), "not a JSON object of values"},
        {"missing file", "file://" + (dir.path / "none.json").string(), ""},
        {"endless answer", ServeEndless(), "the answer is larger than 1048576 bytes"},
        {"endless device", "file:///dev/zero", "cannot read /dev/zero: not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartWith(c.url);
        EXPECT_EQ(KV_Data::GetIntData(RemoteValues::ADS_INTERVAL), 30);
        EXPECT_FALSE(engine::Prefs::HasKey("ads_interval"));
        // The first fetch's failure lets the ads layer start at once; the store still reports in.
        EXPECT_EQ(fetchedEvents, (std::vector<bool>{false, true}));
        const auto first = trace.OfKind("remote.fetched").at(0);
        EXPECT_FALSE(first["ok"].get<bool>());
        if (!c.reason.empty()) {
            EXPECT_EQ(first["error"], c.reason);
        }
        EXPECT_TRUE(log.Contains(LogLevel::Info, "Fetch failed for unknown reason"));
        // A fresh launch for the next case.
        engine::SceneObject::Destroy(&game::FirebaseManager::Instance().Object());
        host.RunFrame();
        game::FirebaseManager::Reset();
        fetchedEvents.clear();
        trace.Clear();
    }
}

TEST_F(RemoteConfigTest, AFileUrlServesTheValues) {
    testing_support::TempDir dir;
    std::ofstream(dir.path / "values.json") << R"({"level_show_banner": 9, "resume_ads": false})";
    StartWith("file://" + (dir.path / "values.json").string());
    EXPECT_EQ(KV_Data::GetIntData(RemoteValues::LEVEL_SHOW_BANNER), 9);
    EXPECT_FALSE(KV_Data::GetBoolData(RemoteValues::RESUME_ADS));
}

TEST_F(RemoteConfigTest, OfflineTheServicesWaitAndNoRequestLeavesThenTheyStartWhenTheConnectionReturns) {
    auto scripted = std::make_unique<engine::ScriptedReachability>(engine::NetworkReachability::NotReachable);
    engine::ScriptedReachability* device = scripted.get();
    engine::Reachability::Install(std::move(scripted));
    int asked = 0;
    server.server.Get("/values", [&asked](const httplib::Request&, httplib::Response& r) {
        ++asked;
        r.set_content(R"({"level_show_banner": 7})", "application/json");
    });
    game::ServiceSettings settings;
    settings.remoteValues.url = server.Url("/values");
    game::ServiceSettings::Set(settings);
    game::FirebaseManager::Instance();
    host.RunFor(3);
    EXPECT_EQ(trace.OfKind("services.waiting").size(), 1u);
    EXPECT_TRUE(trace.OfKind("remote.fetch").empty()) << "nothing is fetched while offline";
    EXPECT_FALSE(game::FirebaseManager::IsReady());
    // A request made offline fails at once and never reaches the server; a file still reads.
    engine::HttpRequest request;
    request.url = server.Url("/values");
    const auto offline = engine::HttpTransfer::Start(request);
    ASSERT_TRUE(offline->Done());
    EXPECT_EQ(offline->Response().error, engine::HttpTransfer::kOffline);
    testing_support::TempDir dir;
    std::ofstream(dir.path / "v.json") << "{}";
    request.url = "file://" + (dir.path / "v.json").string();
    EXPECT_TRUE(engine::HttpTransfer::Start(request)->Response().Ok());
    EXPECT_EQ(asked, 0);

    device->Set(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    ASSERT_TRUE(host.RunUntil([&] { return trace.OfKind("remote.stored").size() == 1; }, 1));
    EXPECT_EQ(asked, 2) << "both fetches, once connected";
    EXPECT_EQ(KV_Data::GetIntData(RemoteValues::LEVEL_SHOW_BANNER), 7);
}

TEST_F(RemoteConfigTest, FramesRunOnWhileAFetchWaitsForItsAnswer) {
    engine::HttpTransfer::SetInline(false);  // the fetch as the game makes it, on its own thread
    // libcurl is opened by the first transfer: opened here, the fetch's thread answers within the
    // frames below instead of spending them on loading the library.
    engine::HttpRequest warmUp;
    warmUp.url = server.Url("/not-served");
    ASSERT_EQ(engine::HttpTransfer::Perform(warmUp).status, 404);
    std::promise<void> answer;
    std::shared_future<void> released = answer.get_future().share();
    server.server.Get("/slow", [released](const httplib::Request&, httplib::Response& r) {
        released.wait();
        r.set_content(R"({"ads_interval": 50})", "application/json");
    });
    game::ServiceSettings settings;
    settings.remoteValues.url = server.Url("/slow");
    game::ServiceSettings::Set(settings);
    game::FirebaseManager::Instance();
    host.RunFrames(120);  // two seconds of frames while the server holds its answer
    EXPECT_TRUE(game::FirebaseManager::Instance().RemoteValues().Fetching());
    EXPECT_EQ(KV_Data::GetIntData(RemoteValues::ADS_INTERVAL), 30);
    answer.set_value();
    // Both fetches are answered now; frames run until the values are stored.
    // Each frame lets the fetch's thread run: the frames alone may outrun it on a busy machine.
    EXPECT_TRUE(host.RunUntil(
        [&] {
            std::this_thread::yield();
            return trace.OfKind("remote.stored").size() == 1;
        },
        600));
    EXPECT_EQ(KV_Data::GetIntData(RemoteValues::ADS_INTERVAL), 50);
}

}  // namespace
