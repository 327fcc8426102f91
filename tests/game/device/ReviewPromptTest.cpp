// The game's own review prompt, where the device has no store review: the rate button opens it,
// high ratings go on to the store page, low ones are thanked for, "not now" does nothing more.
#include <gtest/gtest.h>

#include "engine/platform/Reachability.h"
#include "engine/platform/StoreReview.h"
#include "engine/platform/UrlOpener.h"
#include "game/device/ReviewPromptService.h"
#include "tests/game/flow/FlowFixture.h"

namespace {

TEST(ReviewPromptTest, TheRatingDecidesBetweenTheStorePageAndAThankYou) {
    struct Case {
        const char* button;
        bool storePage;
        bool thanks;
    };
    const Case cases[] = {
        {"ReviewPrompt/Panel/Star5", true, false},
        {"ReviewPrompt/Panel/Star4", true, false},
        {"ReviewPrompt/Panel/Star2", false, true},
        {"ReviewPrompt/Panel/NotNowButton", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        testing_support::FlowApp app;  // its first scene installs the prompt
        auto recording = std::make_unique<engine::RecordingUrlOpener>();
        engine::RecordingUrlOpener* opener = recording.get();
        engine::UrlOpener::Install(std::move(recording));
        app.BootToGameplay();
        game::BaseService::Instance().OnRate();
        ASSERT_TRUE(app.RunUntil([&] { return app.ScreenOpen("ReviewPrompt"); }, 2));
        ASSERT_TRUE(app.Tap(c.button));
        app.Run(0.5);
        EXPECT_EQ(app.Find("ReviewPrompt"), nullptr) << "any answer closes it";
        EXPECT_EQ(opener->openedUrls.size(), c.storePage ? 1u : 0u);
        EXPECT_EQ(app.TextOf("SimpleNotify/Banner/Label") == game::ReviewPromptService::kThanksNotice, c.thanks);
        EXPECT_TRUE(app.log.Contains(engine::LogLevel::Info, "==> In app review: In-App Review đã hiển thị thành công!"));
    }
}

}  // namespace
