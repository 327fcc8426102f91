// The app's loop from its first scene: loading, home, a level played to its win popup and on.
#include <gtest/gtest.h>

#include "game/assets/LevelFile.h"
#include "game/flow/HeadlessPlay.h"
#include "game/flow/MovePlayer.h"
#include "game/services/MediationManager.h"
#include "tests/game/flow/FlowFixture.h"

namespace {

// Follows a player through the real scenes. Each RunUntil steps frames until its condition holds
// or its limit in seconds runs out, so a stuck screen fails at its own step.
TEST(AppFlowTest, BootsThroughLoadingToHomeAndPlaysLevelOneToTheWinPopupAndOn) {
    testing_support::FlowApp app;
    auto& engine = app.engine;
    auto& host = app.host;
    app.Boot();
    ASSERT_TRUE(app.RunUntil([&] { return app.InScene("Home"); }, 15)) << "scene " << app.SceneName();
    EXPECT_EQ(app.TextOf("HomeCanvas/Home/LevelPlate/LevelText"), "Lv.1");
    ASSERT_TRUE(app.Tap("Home/PlayButton"));
    ASSERT_TRUE(
        app.RunUntil([&] { return app.InScene("GamePlay") && engine.FindFirst<game::GamePlayController>(); }, 5));
    EXPECT_EQ(app.TextOf("GamePlayScreen/LevelPlate/LevelText"), "1");

    // The moves come from the level file's own solution, so the test holds no move list of its own
    // that would have to follow a change to the level.
    const game::LevelParseResult level1 = game::LoadLevelFile(game::LevelsDirectory() / "Level_1.txt");
    ASSERT_TRUE(level1);
    // The player is given a way to run one frame, so it can wait for the snake by moving the app
    // on itself.
    game::MovePlayer player(engine, engine.FindFirst<game::GamePlayController>()->Scene(), [&] { host.RunFrame(); });
    for (char move : level1.level->solution) {
        // Waiting first keeps a move from being pressed while the one before it is still playing
        // out.
        player.WaitForRest();
        player.Press(move);
    }
    ASSERT_TRUE(app.RunUntil([&] { return app.ScreenOpen("WinPopup"); }, 10));
    EXPECT_EQ(app.TextOf("WinPopup/Panel/LevelWinText"), "1完成!");
    // Progress is stored by the time the popup is open, before Next is tapped: the text names the
    // level just won, 1, while the key already holds 2.
    EXPECT_EQ(engine::Prefs::GetInt("CurrentLevel", 0), 2);
    ASSERT_TRUE(app.Tap("WinPopup/Panel/NextButton"));
    // The scene was GamePlay before the tap too, so its name alone could hold at once; the popup
    // being gone shows that the change took place.
    ASSERT_TRUE(app.RunUntil([&] { return app.InScene("GamePlay") && !app.Find("WinPopup"); }, 5));
    EXPECT_EQ(app.TextOf("GamePlayScreen/LevelPlate/LevelText"), "2");
    EXPECT_TRUE(app.log.Contains(engine::LogLevel::Info, "Load Level/Level_2 level 2 - go: Level_2"));
}

}  // namespace

namespace {

/// The cells of the snake, head first.
std::vector<game::CellXY> SnakeCells(engine::Engine& engine) { return game::DescribeLevel(engine).snake; }

// Two moves are made and each position is kept. The button must lead back to the first and the key
// to the start, so an undo that took back both moves, or none, would show.
TEST(AppFlowTest, UndoByButtonKeyAndFromTheLosePopupTakesBackOneMoveAtATime) {
    testing_support::FlowApp app;
    app.BootToGameplay();
    auto* controller = app.engine.FindFirst<game::GamePlayController>();
    ASSERT_NE(controller, nullptr);
    const std::vector<game::CellXY> start = SnakeCells(app.engine);
    {
        game::MovePlayer player(app.engine, controller->Scene(), [&] { app.host.RunFrame(); });
        player.WaitForRest();
        ASSERT_TRUE(player.Press('R'));
        player.WaitForRest();
    }
    const std::vector<game::CellXY> afterOne = SnakeCells(app.engine);
    {
        controller = app.engine.FindFirst<game::GamePlayController>();
        game::MovePlayer player(app.engine, controller->Scene(), [&] { app.host.RunFrame(); });
        ASSERT_TRUE(player.Press('R'));
        player.WaitForRest();
    }
    ASSERT_NE(SnakeCells(app.engine), afterOne);
    // Counts are taken just before the tap and compared as differences. One more click and one
    // more voice in total mean that no sound of a level start was played.
    const int clicks = app.mixer->Count("clickbutton");
    const size_t voices = app.mixer->started.size();

    // The button: the very next frame shows the level one move back, and nothing was heard but
    // the click.
    ASSERT_TRUE(app.Tap("GamePlayScreen/UndoButton"));
    app.host.RunFrame();
    EXPECT_EQ(SnakeCells(app.engine), afterOne);
    EXPECT_EQ(app.mixer->Count("clickbutton"), clicks + 1);
    EXPECT_EQ(app.mixer->started.size(), voices + 1);
    EXPECT_EQ(std::ranges::count(app.ReportedEvents(), "start_level_001"), 1) << "an undo is no new level start";

    // Z: back to the start.
    app.host.PressKey(engine::KeyCode::Z);
    // One frame with the key down and one after its release make a single press, which may take
    // back only one move.
    app.host.RunFrame();
    app.host.ReleaseKey(engine::KeyCode::Z);
    app.host.RunFrame();
    EXPECT_EQ(SnakeCells(app.engine), start);

    // From the lose popup: the fatal move is taken back and the popup goes.
    {
        // Looked up again after the undos, so the test does not depend on the earlier controller
        // outliving them.
        controller = app.engine.FindFirst<game::GamePlayController>();
        game::MovePlayer player(app.engine, controller->Scene(), [&] { app.host.RunFrame(); });
        ASSERT_TRUE(player.Press('R'));
        player.WaitForRest();
    }
    // The loss is declared by the test; the move just made plays the part of the fatal one, so
    // undoing it must give the start again.
    game::GameManager::Instance().GameOver();
    ASSERT_TRUE(app.RunUntil([&] { return app.ScreenOpen("Lose"); }, 2));
    ASSERT_TRUE(app.Tap("Lose/Panel/UndoButton"));
    // The cells must be back after a single frame, while the popup has up to two seconds to close.
    app.host.RunFrame();
    EXPECT_EQ(SnakeCells(app.engine), start);
    EXPECT_TRUE(app.RunUntil([&] { return !app.Find("Lose"); }, 2));
}

}  // namespace

namespace {

// Presses and releases a key over two frames, then runs half a second so that a move or a closing
// popup it caused has settled before the caller looks.
void Key(testing_support::FlowApp& app, engine::KeyCode key) {
    app.host.PressKey(key);
    app.host.RunFrame();
    app.host.ReleaseKey(key);
    app.host.RunFrame();
    app.Run(0.5);
}

TEST(AppFlowTest, KeysWaitWhileAPopupCoversThePadButUndoWorksOnTheLosePopup) {
    testing_support::FlowApp app;
    app.BootToGameplay();
    Key(app, engine::KeyCode::D);
    const std::vector<game::CellXY> afterOne = SnakeCells(app.engine);

    ASSERT_TRUE(app.Tap("GamePlayScreen/SettingsButton"));
    ASSERT_TRUE(app.RunUntil([&] { return app.ScreenOpen("Settings"); }, 2));
    // The snake stands one move from the start, so each of these keys would show if it got
    // through: the first two by a move, Z by an undo and R by a restart.
    for (engine::KeyCode key :
         {engine::KeyCode::D, engine::KeyCode::RightArrow, engine::KeyCode::Z, engine::KeyCode::R})
        Key(app, key);
    EXPECT_EQ(SnakeCells(app.engine), afterOne) << "nothing moved, undid or restarted under the settings popup";
    EXPECT_EQ(app.SceneName(), "GamePlay");
    ASSERT_TRUE(app.Tap("Settings/Panel/CloseButton"));
    app.Run(0.5);

    // The same key works once the popup is closed, which shows that the popup held it back before.
    Key(app, engine::KeyCode::D);
    ASSERT_NE(SnakeCells(app.engine), afterOne);
    game::GameManager::Instance().GameOver();
    ASSERT_TRUE(app.RunUntil([&] { return app.ScreenOpen("Lose"); }, 2));
    // Backspace undoes as Z does. Only the second move is taken back, so the cells match the
    // position after the first.
    Key(app, engine::KeyCode::Backspace);
    EXPECT_EQ(SnakeCells(app.engine), afterOne) << "the lose popup's undo";
    EXPECT_FALSE(app.Find("Lose"));
}

TEST(AppFlowTest, NoKeyReachesTheLosePopupOrTheLevelUnderAFullScreenAd) {
    testing_support::FlowApp app;
    app.BootToGameplay();
    // A move is made first, so that an undo or a restart reaching the level would change the
    // cells.
    Key(app, engine::KeyCode::D);
    const std::vector<game::CellXY> cells = SnakeCells(app.engine);
    game::GameManager::Instance().GameOver();
    ASSERT_TRUE(app.RunUntil([&] { return app.ScreenOpen("Lose"); }, 2));

    game::MediationManager::Instance();  // the ads layer, as a shown ad has it
    game::MediationManager::ToggleIsShowingAds(true);
    // Covers the ways in: back to close, Enter to press a button, two undo keys, restart and a
    // move.
    for (engine::KeyCode key : {engine::KeyCode::Escape, engine::KeyCode::Return, engine::KeyCode::Backspace,
                                engine::KeyCode::Z, engine::KeyCode::R, engine::KeyCode::UpArrow})
        Key(app, key);
    EXPECT_TRUE(app.Find("Lose")) << "back, Enter and undo stay with the ad";
    EXPECT_EQ(SnakeCells(app.engine), cells);
    EXPECT_EQ(app.SceneName(), "GamePlay");

    game::MediationManager::ToggleIsShowingAds(false);
    // Escape was among the keys ignored above, so its working now ties the blocking to the ad
    // flag.
    Key(app, engine::KeyCode::Escape);
    EXPECT_FALSE(app.Find("Lose")) << "the ad gone, the back key is the popup's again";
}

}  // namespace

namespace {

TEST(AppFlowTest, APadButtonShrinksWhileHeldAndStillMovesTheSnake) {
    testing_support::FlowApp app;
    app.BootToGameplay();
    engine::SceneObject* pad = app.Find("GamePlayScreen/ButtonRight");
    ASSERT_NE(pad, nullptr);
    auto* rect = pad->GetComponent<engine::RectTransform>();
    // Brings the button's position up to date before its rectangle is read.
    rect->UpdatePose();
    // Pointer events take screen positions, so the centre of the button is converted from canvas
    // to screen.
    const engine::Vec2 at = rect->RootCanvas()->CanvasToScreen(rect->CanvasRect().Center());
    const std::vector<game::CellXY> before = SnakeCells(app.engine);
    app.host.PointerDown(at);
    app.host.RunFrame();
    // The shrink to 0.92 is complete in the first frame after the press, and the frame after the
    // release restores it in full.
    EXPECT_NEAR(pad->GetTransform().LocalScale().x, 0.92f, 1e-4);
    app.host.PointerUp(at);
    app.host.RunFrame();
    EXPECT_NEAR(pad->GetTransform().LocalScale().x, 1.0f, 1e-4);
    // Leaves time for the move to play out before the cells are compared.
    app.Run(0.5);
    EXPECT_NE(SnakeCells(app.engine), before);
}

}  // namespace
