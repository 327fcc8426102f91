// Pad buttons: press, hold with repeats, and their connection to the snake.
#include "engine/ui/PointerEvents.h"
#include "game/puzzle/ListenGamePad.h"
#include "game/flow/GamePlayController.h"
#include "tests/game/puzzle/PuzzleFixture.h"

using engine::Vec2;
using game::GamePlayController;
using game::ListenGamePad;
using game::SnakeController;

namespace puzzle_test {
namespace {

class InputTest : public PuzzleTest {
protected:
    static ListenGamePad& Pad(const std::string& name) {
        return engine::SceneObject::Create(name).AddComponent<ListenGamePad>();
    }
    /// What the UI system does for a press or release on the button.
    static void Press(ListenGamePad& pad) { pad.GetComponent<engine::PointerEvents>()->onPointerDown.Emit({}); }
    static void Release(ListenGamePad& pad) { pad.GetComponent<engine::PointerEvents>()->onPointerUp.Emit({}); }
    /// Holds the button for `seconds` of frames and releases it.
    void Hold(ListenGamePad& pad, double seconds) {
        Press(pad);
        Run(seconds);
        Release(pad);
    }
};

struct HoldCase {
    const char* name;
    float timeScale;
    double seconds;
    int commands;
};

class PadHoldTest : public InputTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(PadHoldTest, HeldButtonRepeatsEveryTenthOfAScaledSecond) {
    const HoldCase& c = GetParam();
    ListenGamePad& pad = Pad("right");
    int commands = 0;
    pad.onPointerDown = [&] { ++commands; };
    host.RunFrame();  // the game manager starts the clock before the first frame
    engine::Time::SetTimeScale(c.timeScale);

    Hold(pad, c.seconds);
    EXPECT_EQ(commands, c.commands);
    EXPECT_FALSE(pad.isPointer);
    Run(0.5);
    EXPECT_EQ(commands, c.commands);  // nothing after the release
}

INSTANTIATE_TEST_SUITE_P(Holds, PadHoldTest,
                         ::testing::Values(HoldCase{"Tap", 1, 1 / 60.0, 1}, HoldCase{"Hold035", 1, 0.35, 4},
                                           HoldCase{"Hold1", 1, 1.0, 11}, HoldCase{"FrozenClock", 0, 0.5, 1}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(InputTest, PadWithoutAnActionDoesNothing) {
    ListenGamePad& pad = Pad("up");
    Hold(pad, 0.3);
    EXPECT_FALSE(pad.isPointer);
    EXPECT_TRUE(sounds.empty());
}

TEST_F(InputTest, HoldingForAThirdOfASecondSendsFourCommandsOfWhichEverySecondIsTaken) {
    Floor(0, 12, 0);
    SnakeController& snake = MakeSnake({3, 1});
    int sent = 0;
    engine::ScopedConnection counter = GamePlayController::OnRightButton.Connect([&] { ++sent; });
    ListenGamePad& up = Pad("up");
    ListenGamePad& down = Pad("down");
    ListenGamePad& left = Pad("left");
    ListenGamePad& right = Pad("right");
    GamePlayController::RegisterEventGamePad(&up, &down, &left, &right);

    Hold(right, 0.35);
    Settle(snake);
    EXPECT_EQ(sent, 4);
    EXPECT_EQ(SoundCount("worm"), 2);
    EXPECT_EQ(Cells(snake)[0], (Cell{5, 1}));

    // The opposite button is dropped by the snake, also while held.
    Hold(left, 0.35);
    Settle(snake);
    EXPECT_EQ(Cells(snake)[0], (Cell{5, 1}));
    EXPECT_EQ(SoundCount("worm"), 2);
    EXPECT_EQ(SoundCount("stop"), 0);
}

TEST_F(InputTest, ButtonsKeepTheActionsAsTheyWereWhenRegistered) {
    ListenGamePad& up = Pad("up");
    ListenGamePad& down = Pad("down");
    ListenGamePad& left = Pad("left");
    ListenGamePad& right = Pad("right");
    GamePlayController::RegisterEventGamePad(&up, &down, &left, &right);  // no snake yet
    EXPECT_FALSE(right.onPointerDown);

    Floor(0, 8, 0);
    SnakeController& snake = MakeSnake({3, 1});
    Press(right);
    Run(0.3);
    Release(right);
    EXPECT_FALSE(snake.isMoving);
    EXPECT_EQ(Cells(snake)[0], (Cell{3, 1}));

    // Registered after the snake's activation, the buttons steer it; the snake's handlers go with it.
    GamePlayController::RegisterEventGamePad(&up, &down, &left, &right);
    ASSERT_TRUE(up.onPointerDown);
    Press(up);
    Release(up);
    Settle(snake);
    EXPECT_EQ(Cells(snake)[0], (Cell{3, 2}));
    engine::SceneObject::Destroy(&snake.Object());
    host.RunFrame();
    Press(right);
    Release(right);
    host.RunFrame();
    EXPECT_EQ(SoundCount("worm"), 1);
}

}  // namespace
}  // namespace puzzle_test
