// The app's loop from its first scene: loading, home, a level played to its win popup and on.
#include <gtest/gtest.h>

#include "game/assets/LevelFile.h"
#include "game/flow/MovePlayer.h"
#include "tests/game/flow/FlowFixture.h"

namespace {

TEST(AppFlowTest, BootsThroughLoadingToHomeAndPlaysLevelOneToTheWinPopupAndOn) {
    testing_support::FlowApp app;
    auto& engine = app.engine;
    auto& host = app.host;
    app.Boot();
    ASSERT_TRUE(app.RunUntil([&] { return app.InScene("Home"); }, 15)) << "scene " << app.SceneName();
    EXPECT_EQ(app.TextOf("HomeCanvas/Home/LevelPlate/LevelText"), "Lv.1");
    ASSERT_TRUE(app.Tap("Home/PlayButton"));
    ASSERT_TRUE(app.RunUntil([&] { return app.InScene("GamePlay") && engine.FindFirst<game::GamePlayController>(); }, 5));
    EXPECT_EQ(app.TextOf("GamePlayScreen/LevelPlate/LevelText"), "1");

    const game::LevelParseResult level1 = game::LoadLevelFile(game::LevelsDirectory() / "Level_1.txt");
    ASSERT_TRUE(level1);
    game::MovePlayer player(engine, engine.FindFirst<game::GamePlayController>()->Scene(), [&] { host.RunFrame(); });
    for (char move : level1.level->solution) {
        player.WaitForRest();
        player.Press(move);
    }
    ASSERT_TRUE(app.RunUntil([&] { return app.ScreenOpen("WinPopup"); }, 10));
    EXPECT_EQ(app.TextOf("WinPopup/Panel/LevelWinText"), "1完成!");
    EXPECT_EQ(engine::Prefs::GetInt("CurrentLevel", 0), 2);
    ASSERT_TRUE(app.Tap("WinPopup/Panel/NextButton"));
    ASSERT_TRUE(app.RunUntil([&] { return app.InScene("GamePlay") && !app.Find("WinPopup"); }, 5));
    EXPECT_EQ(app.TextOf("GamePlayScreen/LevelPlate/LevelText"), "2");
    EXPECT_TRUE(app.log.Contains(engine::LogLevel::Info, "Load Level/Level_2 level 2 - go: Level_2"));
}

}  // namespace
