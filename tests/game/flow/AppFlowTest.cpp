// The app's loop from its first scene: loading, home, a level played to its win popup and on.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Graphic.h"
#include "game/assets/LevelFile.h"
#include "game/flow/LoadataSceneController.h"
#include "game/flow/MovePlayer.h"
#include "tests/game/flow/FlowFixture.h"

namespace {

using testing_support::FlowTest;

TEST_F(FlowTest, BootsThroughLoadingToHomeAndOpensTheGameplayScene) {
    Boot();
    ASSERT_TRUE(RunUntil([&] { return InScene("Home"); }, 15)) << "scene " << SceneName();
    EXPECT_EQ(TextOf("HomeCanvas/Home/LevelPlate/LevelText"), "Lv.1");
    ASSERT_TRUE(Tap("Home/PlayButton"));
    ASSERT_TRUE(RunUntil([&] { return InScene("GamePlay") && engine.FindFirst<game::GamePlayController>(); }, 5));
    EXPECT_EQ(TextOf("GamePlayScreen/LevelPlate/LevelText"), "1");

}

}  // namespace
