// The gameplay scene loads its level through LevelManager, with the loader's own log lines, its
// grid-manager check and its missing-template error.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "game/flow/GamePlayScene.h"
#include "game/flow/GameRuntime.h"
#include "game/puzzle/ListenGamePad.h"
#include "game/world/LevelManager.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::LogLevel;

class GamePlaySceneTest : public testing_support::EngineTest {
protected:
    GamePlaySceneTest() {
        engine::Prefs::Install(nullptr);
        game::AddGameSubsystems(engine);
        game::RegisterGameResources();
    }
};

TEST_F(GamePlaySceneTest, TheLevelComesThroughLevelManagerWithItsLogLines) {
    const game::GamePlayScene scene = game::GamePlayScene::Build("Level/Level_1");
    ASSERT_TRUE(scene.level);
    EXPECT_EQ(game::LevelManager::Instance().loadedLevelInstance.Get(), scene.level.Get());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Load Level/Level_1 level 1 - go: Level_1"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Found GridManager in new level prefab."));
}

TEST_F(GamePlaySceneTest, AMissingTemplateLeavesTheSceneWithoutALevelAndSaysSo) {
    const game::GamePlayScene scene = game::GamePlayScene::Build("Level/Level_999");
    EXPECT_FALSE(scene.level);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Failed to load level prefab at path: Level/Level_999."));
    // The pad is still there.
    EXPECT_TRUE(scene.pads[game::GamePlayScene::kUp]);
}

}  // namespace
