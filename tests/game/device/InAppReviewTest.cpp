// The rate button's review: the store's flow when it runs, else the store page, and that only
// with a connection.
#include <gtest/gtest.h>

#include "engine/platform/Reachability.h"
#include "engine/platform/StoreReview.h"
#include "engine/platform/UrlOpener.h"
#include "game/device/InAppReview.h"
#include "game/device/StoreSettings.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

#include <fstream>

namespace {

using engine::LogLevel;
using game::InAppReview;

// The page expected when the settings name no usable one: the settings test gets it for a missing
// store object and for rejected values alike.
constexpr const char* kStorePage = "https://play.google.com/store/apps/details?id=com.burrowfig.snakepuzzle";

// Replaces the URL opener and the network with scripted ones for each test. The store review is
// left out here, because whether one is installed is part of what the tests vary.
class InAppReviewTest : public testing_support::EngineTest {
protected:
    InAppReviewTest() {
        auto recording = std::make_unique<engine::RecordingUrlOpener>();
        opener = recording.get();
        engine::UrlOpener::Install(std::move(recording));
        auto scripted = std::make_unique<engine::ScriptedReachability>();
        network = scripted.get();
        engine::Reachability::Install(std::move(scripted));
    }
    // StoreReview takes ownership, so the returned reference is for use only while this service
    // stays installed.
    engine::ScriptedStoreReview& InstallReview() {
        auto scripted = std::make_unique<engine::ScriptedStoreReview>();
        auto& review = *scripted;
        engine::StoreReview::Install(std::move(scripted));
        return review;
    }

    // Neither pointer owns its object; the constructor handed both to their Install calls.
    engine::RecordingUrlOpener* opener = nullptr;
    engine::ScriptedReachability* network = nullptr;
};

TEST_F(InAppReviewTest, FailingStepsFallBackToTheStorePageOnlyWhenConnected) {
    struct Case {
        const char* name;
        bool serviceInstalled;
        const char* requestError;
        const char* launchError;
        bool connected;
        const char* logLine;
        bool storePageOpened;
    };
    // An empty error text means that the step succeeds. The page needs both a failed step and a
    // connection: "request fails offline" has the failure but no network, so it only logs.
    const Case cases[] = {
        {"flow runs", true, "", "", true, "==> In app review: In-App Review đã hiển thị thành công!", false},
        {"request fails online", true, "API_NOT_AVAILABLE", "", true,
         "==> In app review: Lỗi khi yêu cầu Review: API_NOT_AVAILABLE", true},
        {"launch fails online", true, "", "PLAY_STORE_NOT_FOUND", true,
         "==> In app review: Lỗi khi hiển thị Review: PLAY_STORE_NOT_FOUND", true},
        {"request fails offline", true, "NETWORK_ERROR", "", false,
         "==> In app review: Không có kết nối mạng, không thể mở Play Store.", false},
        {"no review service here", false, "", "", true,
         "==> In app review: Lỗi khi yêu cầu Review: REVIEW_SERVICE_UNAVAILABLE", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the service of the round before; otherwise the last case, which installs none,
        // would still find one.
        engine::StoreReview::Install(nullptr);
        if (c.serviceInstalled) {
            auto& review = InstallReview();
            review.requestError = c.requestError;
            review.launchError = c.launchError;
        }
        network->Set(c.connected ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                 : engine::NetworkReachability::NotReachable);
        opener->openedUrls.clear();
        log.Clear();
        InAppReview& review = InAppReview::Instance();
        // InAppReview is a single instance shared by the rounds, so the manager it holds is
        // dropped to make this request start afresh.
        review.reviewManager = nullptr;
        review.RequestReviewFlow();
        // The outcome is read only after some frames have run, which gives the flow time to finish
        // or fall back.
        Run(0.1);
        EXPECT_TRUE(log.Contains(LogLevel::Info, c.logLine));
        // Comparing the whole list also catches a page opened twice, which a search for the
        // address would miss.
        EXPECT_EQ(opener->openedUrls, c.storePageOpened ? std::vector<std::string>{kStorePage} : std::vector<std::string>{});
        if (c.storePageOpened) {
            EXPECT_TRUE(log.Contains(LogLevel::Info, "==> In app review: Mở trang đánh giá trên Play Store..."));
        }
    }
}

// Both requests are made before a frame runs, so they overlap. Each fails and opens the page
// itself, giving two entries; a second request swallowed by the first would leave one. The network
// is not set here, so the test relies on its initial state counting as connected.
TEST_F(InAppReviewTest, TwoQuickRequestsRunAndFallBackEachOnItsOwn) {
    InstallReview().requestError = "INTERNAL_ERROR";
    InAppReview::Instance().RequestReviewFlow();
    InAppReview::Instance().RequestReviewFlow();
    Run(0.1);
    EXPECT_EQ(opener->openedUrls.size(), 2u);
}

TEST_F(InAppReviewTest, StorePageComesFromTheServiceSettings) {
    struct Case {
        const char* name;
        const char* file;
        const char* url;
    };
    // The page address is detailsUrl, then "?id=", then packageId with its space escaped as %20. A
    // field that is missing or rejected falls back to its own default.
    const Case cases[] = {
        {"own page", R"({"store": {"detailsUrl": "https://store.example/app", "packageId": "org.example.snake game"}})",
         "https://store.example/app?id=org.example.snake%20game"},
        {"no store object", R"({"ads": {}})", kStorePage},
        {"not a web link", R"({"store": {"detailsUrl": "file:///etc/passwd"}})", kStorePage},
        {"not a string", R"({"store": {"packageId": 7}})", kStorePage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::Parsed<game::ServiceSettings> services = game::ServiceSettings::Parse(c.file);
        // A bad field must not fail the parse: the file is still accepted and the problem shows up
        // only as a warning.
        ASSERT_TRUE(services) << services.Error();
        EXPECT_EQ(game::StoreSettings::From(*services).StorePageUrl(), c.url);
    }
    // The log is not cleared between these cases, so the warnings of both bad files can be checked
    // after the loop.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "service settings: store.detailsUrl: not an http(s) link; the default holds"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "service settings: store.packageId: expected a text; the default holds"));
}

}  // namespace
