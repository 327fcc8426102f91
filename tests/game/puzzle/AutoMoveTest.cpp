// The automatic run through an exit passage and the level's end.
#include "tests/game/puzzle/PuzzleFixture.h"

using engine::LogLevel;
using engine::Vec2;
using game::SnakeController;

namespace puzzle_test {
namespace {

class AutoMoveTest : public PuzzleTest {
protected:
    /// A five-segment snake on a floor with the exit entrance right of its head at (5, 1).
    SnakeController& FiveBeforeTheExit() {
        Floor(0, 6, 0);
        SnakeController& snake = MakeSnake({4, 1});
        snake.Initialize(Anchor({5, 1}), Vec2::Right(), 5);
        exit = &ExitAt({6, 1});
        host.RunFrame();
        return snake;
    }
    game::PlayerMaskTrigger* exit = nullptr;
};

TEST_F(AutoMoveTest, FiveSegmentsAreCarriedSevenStepsThenTheLevelIsComplete) {
    SnakeController& snake = FiveBeforeTheExit();
    EXPECT_FALSE(exit->mask->ActiveSelf());  // hidden from the level's start

    snake.TryMove(Vec2::Right());
    EXPECT_TRUE(snake.autoMove);
    EXPECT_TRUE(snake.autoMoving);
    EXPECT_TRUE(exit->mask->ActiveSelf());
    EXPECT_EQ(Cells(snake)[0], (Cell{5, 1}));  // the entering command does not move the head
    EXPECT_NEAR(snake.headMoveDuration, 0.04f / 1.2f, 1e-6f);
    EXPECT_NEAR(snake.moveDuration, 0.1f / 1.2f, 1e-6f);

    host.RunFrames(6);
    RecordOf(snake, 2).isDeath = true;  // traps do not kill during the run
    ASSERT_TRUE(host.RunUntil([&] { return levelCompletes > 0; }, 5));
    EXPECT_EQ(SoundVolumes("worm"), std::vector<float>(7, 0.3f));
    EXPECT_EQ(Cells(snake), (std::vector<Cell>{{12, 1}, {11, 1}, {10, 1}, {9, 1}, {8, 1}}));  // nothing falls
    EXPECT_FALSE(snake.autoMoving);
    EXPECT_FALSE(snake.autoMoveRoutine);
    EXPECT_EQ(snake.countBodyPart, 0.f);
    EXPECT_EQ(engine::Time::TimeScale(), 0.f);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Level Complete!"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "   UserInfor.Instance.CurrentLevel=2"));
    EXPECT_EQ(game::UserInfo::Instance().CurrentLevel(), 2);
    EXPECT_TRUE(gameOvers.empty());
    EXPECT_EQ(SoundCount("drop"), 0);

    // Everything stands still under the win popup.
    const engine::Vec3 head = PositionOf(snake, 0);
    Run(1);
    EXPECT_EQ(PositionOf(snake, 0), head);
    EXPECT_EQ(levelCompletes, 1);
    EXPECT_EQ(SoundCount("worm"), 7);
}

TEST_F(AutoMoveTest, CommandBetweenTwoAutomaticStepsTurnsTheRun) {
    SnakeController& snake = FiveBeforeTheExit();
    snake.TryMove(Vec2::Right());
    // Wait for the first gap between two automatic steps.
    ASSERT_TRUE(host.RunUntil([&] { return SoundCount("worm") == 1 && !snake.isMoving; }, 1));
    snake.TryMove(Vec2::Up());
    EXPECT_EQ(snake.direction, Vec2::Up());
    ASSERT_TRUE(host.RunUntil([&] { return levelCompletes > 0; }, 5));
    EXPECT_EQ(Cells(snake)[0], (Cell{6, 7}));  // one step right, then six up
}

}  // namespace
}  // namespace puzzle_test
