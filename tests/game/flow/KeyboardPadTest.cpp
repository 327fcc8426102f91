// The arrow keys drive the gameplay pad exactly as pointer presses on its buttons do.
#include <gtest/gtest.h>

#include <vector>

#include "game/flow/GamePlayScene.h"
#include "game/flow/GameRuntime.h"
#include "game/flow/KeyboardPad.h"
#include "engine/host/web/SwipeSteering.h"
#include "game/puzzle/ListenGamePad.h"
#include "tests/support/EngineFixture.h"

namespace {

using game::GamePlayScene;

class KeyboardPadTest : public testing_support::EngineTest {
protected:
    KeyboardPadTest() {
        game::AddGameSubsystems(engine);
        engine.SetScreenSize(720, 1600);
        // Made before the buttons, as the desktop game does.
        keyboard = &engine::SceneObject::Create("KeyboardPad").AddComponent<game::KeyboardPad>();
        // No level: the camera and the pad are still made, and the buttons' actions are ours.
        scene = GamePlayScene::Build("Level/NoSuchLevel");
        for (size_t i = 0; i < keyboard->pads.size(); ++i) {
            keyboard->pads[i] = scene.pads[i];
            scene.pads[i]->onPointerDown = [this, i] { commands[i].push_back(engine.GetTime().frameCount); };
        }
        Run(0.1);
    }

    /// Frames of the commands of `pad` counted from the frame the press was taken.
    std::vector<uint64_t> Relative(size_t pad, uint64_t start) const {
        std::vector<uint64_t> out;
        for (uint64_t f : commands[pad]) out.push_back(f - start);
        return out;
    }

    /// A swipe up on the level (not on a button), then the finger kept still on the glass for `hold`
    /// seconds, played on the frame loop as the web host plays it: the swipe's key changes before
    /// each frame, its time after. Returns the up button's commands.
    /// A finger travels 80 pixels up in six even steps over `travel` seconds, stays still for
    /// `hold` seconds and lifts; returns the moves made.
    size_t SwipeUpAndHold(double hold, double travel = 0.05) {
        std::vector<uint64_t>& upCommands = commands[GamePlayScene::kUp];
        engine::SwipeSteering swipe;
        swipe.SetCellPixels(60);
        auto send = [&](const engine::SwipeSteering::Changes& changes) {
            for (const auto& c : changes) (c.down ? host.PressKey(c.key) : host.ReleaseKey(c.key));
        };
        auto frames = [&](double seconds) {
            for (double t = 0; t + host.FrameTime() / 2 < seconds; t += host.FrameTime()) {
                send(swipe.Advance(float(host.FrameTime())));
                host.RunFrame();
            }
        };
        const size_t before = upCommands.size();
        send(swipe.Down(1, {360, 1200}));
        for (int step = 1; step <= 6; ++step) {
            send(swipe.Move(1, {360, 1200 + 80.0f * step / 6}));
            frames(travel / 6);
        }
        frames(hold);
        send(swipe.Up(1));
        host.RunFor(1);
        return upCommands.size() - before;
    }

    game::KeyboardPad* keyboard = nullptr;
    GamePlayScene scene;
    std::vector<uint64_t> commands[GamePlayScene::kPadCount];
};

TEST_F(KeyboardPadTest, HeldKeyRepeatsOnTheFramesOfAHeldButton) {
    // The pointer on the down button for 0.35 s...
    const engine::Vec2 down = scene.PadScreenPosition(GamePlayScene::kDown);
    host.PointerDown(down);
    host.RunFrame();
    const uint64_t pointerStart = engine.GetTime().frameCount;
    Run(0.35 - 1.0 / 60);
    host.PointerUp(down);
    Run(0.3);

    // ... and the up arrow held as long.
    host.PressKey(engine::KeyCode::UpArrow);
    host.RunFrame();
    const uint64_t keyStart = engine.GetTime().frameCount;
    EXPECT_TRUE(keyboard->Holds(GamePlayScene::kUp));
    Run(0.35 - 1.0 / 60);
    host.ReleaseKey(engine::KeyCode::UpArrow);
    host.RunFrame();
    EXPECT_FALSE(keyboard->Holds(GamePlayScene::kUp));
    EXPECT_FALSE(scene.pads[GamePlayScene::kUp]->isPointer);
    Run(0.3);

    ASSERT_EQ(commands[GamePlayScene::kDown].size(), 4u);  // at 0, 0.1, 0.2 and 0.3 s
    EXPECT_EQ(Relative(GamePlayScene::kUp, keyStart), Relative(GamePlayScene::kDown, pointerStart));
    EXPECT_TRUE(commands[GamePlayScene::kLeft].empty());
    EXPECT_TRUE(commands[GamePlayScene::kRight].empty());
}

TEST_F(KeyboardPadTest, EachArrowPressesItsOwnButton) {
    const engine::KeyCode keys[] = {engine::KeyCode::UpArrow, engine::KeyCode::DownArrow, engine::KeyCode::LeftArrow,
                                    engine::KeyCode::RightArrow};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Down and up within one frame: one command, nothing left held.
        host.PressKey(keys[i]);
        host.ReleaseKey(keys[i]);
        Run(0.5);
        EXPECT_EQ(commands[i].size(), 1u);
        EXPECT_FALSE(scene.pads[i]->isPointer);
    }
}

TEST_F(KeyboardPadTest, LosingFocusOrTheComponentLetsGoOfHeldButtons) {
    host.PressKey(engine::KeyCode::LeftArrow);
    host.RunFrame();
    // The key's release happens while another window has the focus and never arrives.
    host.SetAppFocused(false);
    Run(0.5);
    EXPECT_FALSE(scene.pads[GamePlayScene::kLeft]->isPointer);
    EXPECT_EQ(commands[GamePlayScene::kLeft].size(), 1u);

    host.SetAppFocused(true);
    host.PressKey(engine::KeyCode::RightArrow);
    host.RunFrame();
    keyboard->SetEnabled(false);
    Run(0.5);
    EXPECT_FALSE(scene.pads[GamePlayScene::kRight]->isPointer);
    EXPECT_EQ(commands[GamePlayScene::kRight].size(), 1u);
    // A disabled pad takes no keys.
    host.PressKey(engine::KeyCode::RightArrow);
    Run(0.2);
    EXPECT_EQ(commands[GamePlayScene::kRight].size(), 1u);
}

TEST_F(KeyboardPadTest, OneSwipeIsOneMoveUntilTheFingerIsKeptDownPastTheHoldDelay) {
    // Moves at the swipe, then from 0.4 s of the finger kept still on every 0.1 s (the held
    // button's cadence): held 0.65 s, at 0, 0.4, 0.5 and 0.6 s. However long the finger travels,
    // travelling is not holding.
    struct Case {
        double travel, hold;
        size_t moves;
    };
    for (const Case c : {Case{0.05, 0.05, 1}, Case{0.05, 0.15, 1}, Case{0.05, 0.3, 1}, Case{0.05, 0.65, 4},
                         Case{0.05, 1.25, 10}, Case{0.2, 0.05, 1}, Case{0.6, 0.05, 1}, Case{1.2, 0.05, 1}}) {
        SCOPED_TRACE(testing::Message() << "travel " << c.travel << " s, hold " << c.hold << " s");
        EXPECT_EQ(SwipeUpAndHold(c.hold, c.travel), c.moves);
        EXPECT_FALSE(scene.pads[GamePlayScene::kUp]->isPointer);
        EXPECT_TRUE(commands[GamePlayScene::kDown].empty());
    }
}

}  // namespace
