// The gameplay scene loads its level through LevelManager, with the loader's own log lines, its
// grid-manager check and its missing-template error; it answers the requests of the level's
// pieces: the snake's "no move left" pulses the controller's buttons, the level chooser's restart
// reloads the gameplay scene through the screen framework.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/assets/LevelResources.h"
#include "game/common/SceneNames.h"
#include "game/flow/GamePlayController.h"
#include "game/flow/GamePlayScene.h"
#include "game/flow/GameRuntime.h"
#include "game/progress/UserInfo.h"
#include "game/puzzle/ListenGamePad.h"
#include "game/screens/Core.h"
#include "game/screens/LayoutLibrary.h"
#include "game/world/LevelManager.h"
#include "game/world/ToolCheat.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::LogLevel;
using engine::SceneObject;
using game::GamePlayScene;

// Adds the game's subsystems and a tall screen to the plain engine fixture before any scene is
// built, so a test can go straight to Build.
class GamePlaySceneTest : public testing_support::EngineTest {
protected:
    GamePlaySceneTest() {
        game::AddGameSubsystems(engine);
        engine.SetScreenSize(720, 1600);
    }

    // Registers a fixture file as a level template and returns the resource path that Build takes.
    // Because it returns a value it cannot use ASSERT; a failed registration is recorded and the
    // caller carries on with an empty path.
    static std::string Level(const char* name) {
        auto path = game::LevelResources::RegisterLevelFile(std::filesystem::path(BURROWFIG_TESTS_DIR) / "fixtures" /
                                                            "levels" / name);
        EXPECT_TRUE(path.has_value());
        return path.value_or("");
    }
};

TEST_F(GamePlaySceneTest, TheLevelComesThroughLevelManagerWithItsLogLines) {
    game::RegisterGameResources();
    const GamePlayScene scene = GamePlayScene::Build("Level/Level_1");
    ASSERT_TRUE(scene.level);
    // Compares addresses, so the scene must hold the very instance that LevelManager keeps, not a
    // second copy of the same level.
    EXPECT_EQ(game::LevelManager::Instance().loadedLevelInstance.Get(), scene.level.Get());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Load Level/Level_1 level 1 - go: Level_1"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Found GridManager in new level prefab."));
}

// Build gets through a path with no template: the level reference stays empty, the error is logged
// and the pads are made all the same.
TEST_F(GamePlaySceneTest, AMissingTemplateLeavesTheSceneWithoutALevelAndSaysSo) {
    game::RegisterGameResources();
    const GamePlayScene scene = GamePlayScene::Build("Level/Level_999");
    EXPECT_FALSE(scene.level);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Failed to load level prefab at path: Level/Level_999."));
    EXPECT_TRUE(scene.pads[GamePlayScene::kUp]) << "the pad is still there";
}

TEST_F(GamePlaySceneTest, SnakeWithNoMoveLeftEnablesTheControllersPulsingButtons) {
    game::GamePlayController& controller = SceneObject::Create("GamePlay").AddComponent<game::GamePlayController>();
    engine::Component& pulse = SceneObject::Create("Pulse").AddComponent<engine::Text>();
    // Switched off first, so that being enabled later can only come from the snake's request.
    pulse.SetEnabled(false);
    controller.scaleBtn.emplace_back(&pulse);

    GamePlayScene scene = GamePlayScene::Build(Level("dead_end.txt"));
    ASSERT_TRUE(scene.level);
    // Half a second without input shows that loading the level does not start the pulse by itself.
    Run(0.5);
    EXPECT_FALSE(pulse.Enabled());
    scene.pads[GamePlayScene::kRight]->onPointerDown();  // into the dead end
    Run(0.5);
    EXPECT_TRUE(pulse.Enabled());
}

TEST_F(GamePlaySceneTest, LevelChooserRestartReloadsTheGameplayScene) {
    // An empty scene under the gameplay name gives the reload something to load; the checks need
    // only its name and the stored level.
    engine.Scenes().RegisterScene(game::SceneNames::kGamePlay, [](engine::Scene&) {});
    game::LayoutLibrary::RegisterAssets(std::string(BURROWFIG_TESTS_DIR) + "/../assets");
    game::Core::Init();
    SceneObject& tool = SceneObject::Create("ToolCheat");
    auto& field = tool.AddComponent<engine::Text>();
    auto& chooser = tool.AddComponent<game::ToolCheat>();
    chooser.inputField = &field;
    GamePlayScene::Build(Level("dead_end.txt"));

    // The chooser takes the level from this text, so 12 must come back as the user's current
    // level.
    field.text = "12";
    chooser.OnLoadLevelSelected();
    Run(0.5);  // behind the scene shield
    ASSERT_NE(engine.Scenes().ActiveScene(), nullptr);
    EXPECT_EQ(engine.Scenes().ActiveScene()->Name(), game::SceneNames::kGamePlay);
    EXPECT_EQ(game::UserInfo::Instance().CurrentLevel(), 12);
}

}  // namespace
