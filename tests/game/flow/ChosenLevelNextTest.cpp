// A campaign level chosen by number (the desktop's and the web page's --level N): once it is won,
// the win popup's Next plays the level after it, and after the last level the last one again. The
// saved progress is never moved by it.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/flow/FlowFixture.h"

namespace {

struct NextCase {
    int chosen;
    int next;  ///< the level Next plays
};

TEST(ChosenLevelNextTest, NextAfterAWonChosenLevelPlaysTheLevelAfterItOrTheLastAgain) {
    constexpr int kLast = game::GamePlayController::TOTAL_LEVEL;
    for (const NextCase c : {NextCase{5, 6}, NextCase{kLast - 1, kLast}, NextCase{kLast, kLast}}) {
        SCOPED_TRACE("level " + std::to_string(c.chosen));
        testing_support::FlowApp app;
        ASSERT_EQ(game::FlowScreens::ChooseCampaignLevel(c.chosen), "");
        game::FlowScreens::StartApp(app.engine);
        ASSERT_TRUE(app.RunUntil([&] { return app.InScene("GamePlay"); }, 5)) << "scene " << app.SceneName();
        EXPECT_EQ(app.TextOf("GamePlayScreen/LevelPlate/LevelText"), std::to_string(c.chosen));

        app.WinLevel();
        EXPECT_EQ(app.TextOf("WinPopup/Panel/LevelWinText"), std::to_string(c.chosen) + "完成!");
        app.log.Clear();
        ASSERT_TRUE(app.Tap("WinPopup/Panel/NextButton"));
        ASSERT_TRUE(app.RunUntil([&] { return app.InScene("GamePlay") && !app.Find("WinPopup"); }, 5));
        EXPECT_EQ(app.TextOf("GamePlayScreen/LevelPlate/LevelText"), std::to_string(c.next));
        const std::string file = "Level_" + std::to_string(c.next);
        EXPECT_TRUE(app.log.Contains(engine::LogLevel::Info,
                                     "Load Level/" + file + " level " + std::to_string(c.next) + " - go: " + file))
            << "the level after the win is not " << file;
        EXPECT_EQ(engine::Prefs::GetInt(game::ProgressStore::kCurrentLevel, 1), 1)
            << "a chosen level moved the progress";
    }
}

}  // namespace
