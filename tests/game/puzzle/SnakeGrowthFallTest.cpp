// Growth on eating, and falling with its time-out.
#include "tests/game/puzzle/PuzzleFixture.h"

using engine::LogLevel;
using engine::Vec2;
using game::HEAD_STATUS;
using game::SnakeController;

namespace puzzle_test {
namespace {

class SnakeGrowthTest : public PuzzleTest {};

TEST_F(SnakeGrowthTest, MissingSegmentTemplateLogsAndStillMakesTheSegment) {
    const std::string missing = "SnakeController: body template 1 is missing; the segment has no looks or collider";
    Floor(0, 8, 0);
    SnakeController& snake = MakeSnake({3, 1});
    AppleAt({4, 1});
    snake.bodyTemplate1 = nullptr;

    snake.Initialize(Anchor({3, 1}), Vec2::Right(), 3);  // the layout's first segment uses look 1
    EXPECT_EQ(log.Count(missing), 1);
    ASSERT_EQ(snake.bodyParts.size(), 3u);
    EXPECT_EQ(snake.bodyParts[1]->Name(), "body_1");
    EXPECT_EQ(RecordOf(snake, 1).colorSetIndex, 1);

    snake.TryMove(Vec2::Right());  // eats; the new tail uses look 1 again
    Settle(snake);
    EXPECT_EQ(log.Count(missing), 2);
    ASSERT_EQ(snake.bodyParts.size(), 4u);
    EXPECT_EQ(PositionOf(snake, 3), Anchor({1, 1}));
    EXPECT_EQ(Cells(snake), (std::vector<Cell>{{4, 1}, {3, 1}, {2, 1}, {1, 1}}));
}

TEST_F(SnakeGrowthTest, EachAppleAddsATailWhereTheOldOneWasInAlternatingLooks) {
    Floor(0, 8, 0);
    SnakeController& snake = MakeSnake({3, 1});
    engine::Handle<engine::SceneObject> first(&AppleAt({4, 1}));
    AppleAt({5, 1});

    snake.TryMove(Vec2::Right());
    EXPECT_TRUE(snake.isEatingApple);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Hit Apple"));
    EXPECT_EQ(SoundCount("eatapple"), 2);
    ASSERT_EQ(snake.bodyParts.size(), 4u);
    auto* newTail = snake.bodyParts[3]->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(newTail->sortingOrder, 1);
    EXPECT_EQ(PositionOf(snake, 3), Anchor({1, 1}));  // made where the old tail was
    Settle(snake);
    EXPECT_FALSE(first);
    EXPECT_EQ(newTail->sortingOrder, 2);
    EXPECT_EQ(Cells(snake), (std::vector<Cell>{{4, 1}, {3, 1}, {2, 1}, {1, 1}}));
    EXPECT_EQ(snake.bodyParts[3]->Name(), "Body1");
    EXPECT_EQ(RecordOf(snake, 3).colorSetIndex, 1);
    EXPECT_FALSE(RecordOf(snake, 3).isDeath);
    EXPECT_TRUE(snake.isEatingApple);  // until the next command reaches the look-ahead

    ASSERT_TRUE(Step(snake, Vec2::Right()));
    Settle(snake);
    EXPECT_EQ(Cells(snake), (std::vector<Cell>{{5, 1}, {4, 1}, {3, 1}, {2, 1}, {1, 1}}));
    EXPECT_EQ(snake.bodyParts[4]->Name(), "Body2");
    EXPECT_EQ(RecordOf(snake, 4).colorSetIndex, 2);
    EXPECT_EQ(SoundCount("eatapple"), 4);
    EXPECT_EQ(SoundCount("worm"), 0);
    EXPECT_EQ(log.Count("Hit Apple"), 2);

    // The next plain step moves all five and clears the eating flag.
    ASSERT_TRUE(Step(snake, Vec2::Right()));
    EXPECT_FALSE(snake.isEatingApple);
    EXPECT_EQ(Cells(snake)[4], (Cell{2, 1}));
}

TEST_F(SnakeGrowthTest, EatingShowsTheEatingFaceForHalfASecondAndHoldsTheLock) {
    Floor(0, 8, 0);
    SnakeController& snake = MakeSnake({3, 1});
    AppleAt({4, 1});
    snake.TryMove(Vec2::Right());
    EXPECT_EQ(snake.currentHeadStatus, HEAD_STATUS::EATING);
    EXPECT_TRUE(snake.isMoving);
    Run(0.1);
    EXPECT_TRUE(snake.isMoving);  // 0.04 s of growth, then 0.1 s until the release
    Run(0.1);
    EXPECT_FALSE(snake.isMoving);
    EXPECT_EQ(snake.currentHeadStatus, HEAD_STATUS::EATING);
    Run(0.32);
    EXPECT_EQ(snake.currentHeadStatus, HEAD_STATUS::IDLE1);
}

TEST_F(SnakeGrowthTest, AppleOffTheLineIsNotEatenHoweverClose) {
    Floor(0, 8, 0);
    SnakeController& snake = MakeSnake({3, 1});
    engine::Handle<engine::SceneObject> apple(&AppleAt({4, 2}));
    ASSERT_TRUE(Step(snake, Vec2::Right()));
    Settle(snake);
    EXPECT_TRUE(apple);
    EXPECT_EQ(snake.bodyParts.size(), 3u);
    EXPECT_EQ(SoundCount("eatapple"), 0);
}

TEST_F(SnakeGrowthTest, GrowthRunsTheFallCheck) {
    Floor(0, 8, 0);
    SnakeController& snake = MakeSnake({3, 3}, false);
    AppleAt({4, 3});
    snake.TryMove(Vec2::Right());
    Settle(snake);
    EXPECT_EQ(SoundCount("drop"), 1);
    EXPECT_EQ(Cells(snake), (std::vector<Cell>{{4, 1}, {3, 1}, {2, 1}, {1, 1}}));
}

// ---- Falling ----

class SnakeFallTest : public PuzzleTest {};

struct FallCase {
    const char* name;
    int cells;  // rows between the snake and the row it lands on; 0: no floor at all
    bool lost;
};

class SnakeFallDistanceTest : public PuzzleTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(SnakeFallDistanceTest, FourCellsAreSurvivedLongerFallsEndTheGameAfterOneAndAQuarterSeconds) {
    const FallCase& c = GetParam();
    const int row = c.cells > 0 ? 1 + c.cells : 6;
    if (c.cells > 0) Floor(0, 10, 0);
    SnakeController& snake = MakeSnake({3, row}, false);

    snake.TryMove(Vec2::Right());
    Run(4);
    EXPECT_EQ(SoundCount("drop"), 1);
    const double dropAt = SoundTime("drop");
    if (!c.lost) {
        EXPECT_TRUE(gameOvers.empty());
        EXPECT_EQ(Cells(snake), (std::vector<Cell>{{4, 1}, {3, 1}, {2, 1}}));
        Settle(snake);
        ASSERT_TRUE(Step(snake, Vec2::Right()));  // steerable again; the step puts it back on the anchors
        EXPECT_EQ(PositionOf(snake, 0), Anchor({5, 1}));
        return;
    }
    ASSERT_EQ(gameOvers.size(), 1u);
    EXPECT_GE(gameOvers[0] - dropAt, 1.25 - 1e-9);
    EXPECT_LE(gameOvers[0] - dropAt, 1.25 + 2 * host.FrameTime());
    EXPECT_FALSE(snake.IsDeath);
    EXPECT_EQ(Vibrations(), 1u);
    if (c.cells > 0) {
        EXPECT_EQ(Cells(snake)[0], (Cell{4, 1}));  // the fall goes on behind the popup and lands
    } else {
        EXPECT_LT(PositionOf(snake, 0).y, -5.f);  // still falling into the void
        EXPECT_TRUE(snake.isMoving);
    }
    Run(2);
    EXPECT_EQ(gameOvers.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Distances, SnakeFallDistanceTest,
                         ::testing::Values(FallCase{"One", 1, false}, FallCase{"Four", 4, false},
                                           FallCase{"Five", 5, true}, FallCase{"Seven", 7, true},
                                           FallCase{"Void", 0, true}),
                         [](const auto& p) { return std::string(p.param.name); });

struct SupportCase {
    const char* name;
    std::vector<Cell> under;
    const char* tag;
    bool falls;
};

class SnakeSupportTest : public PuzzleTest, public ::testing::WithParamInterface<SupportCase> {};

TEST_P(SnakeSupportTest, AnySegmentOnGroundHoldsTheSnakeSpikesDoNot) {
    const SupportCase& c = GetParam();
    Floor(0, 8, 0);
    for (Cell cell : c.under) Block(cell, c.tag);
    SnakeController& snake = MakeSnake({3, 3}, false);
    ASSERT_TRUE(Step(snake, Vec2::Right()));
    Settle(snake);
    EXPECT_EQ(SoundCount("drop"), c.falls ? 1 : 0);
    EXPECT_EQ(Cells(snake)[0], c.falls ? (Cell{4, 1}) : (Cell{4, 3}));
}

INSTANTIATE_TEST_SUITE_P(Supports, SnakeSupportTest,
                         ::testing::Values(SupportCase{"TailOnALedge", {{2, 2}}, "Wall", false},
                                           SupportCase{"HeadOnAnApple", {{4, 2}}, "Apple", false},
                                           SupportCase{"OnlySpikes", {{2, 2}, {3, 2}, {4, 2}}, "Kill", true},
                                           SupportCase{"Nothing", {}, "Wall", true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(SnakeFallTest, EveryFallPlaysDropOnceAtItsStart) {
    Floor(0, 5, 2);
    Floor(0, 15, -2);
    SnakeController& snake = MakeSnake({3, 4}, false);
    ASSERT_TRUE(Step(snake, Vec2::Right()));
    Settle(snake);
    ASSERT_EQ(Cells(snake)[0], (Cell{4, 3}));
    EXPECT_EQ(SoundCount("drop"), 1);

    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(Step(snake, Vec2::Right()));
        Settle(snake);
    }
    EXPECT_EQ(Cells(snake)[0], (Cell{8, -1}));
    EXPECT_EQ(SoundCount("drop"), 2);
    EXPECT_TRUE(gameOvers.empty());
}

struct SecondCheckCase {
    const char* name;
    engine::Vec2 groundOffset;  // of the ground's boxes from their anchors
};

class SnakeSecondFallCheckTest : public PuzzleTest, public ::testing::WithParamInterface<SecondCheckCase> {};

// The second support test 0.15 s after a step looks half a cell above the landing cell. Where the
// ground's box reaches that high (boxes centred on the anchors, as the level templates make them)
// it finds support; where it does not (boxes covering their cells, and stones, whose boxes are
// shorter) it finds the first fall still running and leaves it alone: the snake lands on the cell's
// anchor either way, never half a cell inside what it lands on.
TEST_P(SnakeSecondFallCheckTest, SecondFallCheckNeverStartsASecondFallOnTopOfTheFirst) {
    const SecondCheckCase& c = GetParam();
    Floor(0, 8, 0, c.groundOffset);
    SnakeController& snake = MakeSnake({3, 2}, false);
    ASSERT_TRUE(Step(snake, Vec2::Right()));
    Settle(snake);
    EXPECT_EQ(SoundCount("drop"), 1);
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(PositionOf(snake, i).y, 1 + 2.f / 3.f, 1e-4f) << "segment " << i;
    EXPECT_EQ(Cells(snake), (std::vector<Cell>{{4, 1}, {3, 1}, {2, 1}}));

    ASSERT_TRUE(Step(snake, Vec2::Right()));
    Settle(snake);
    EXPECT_EQ(PositionOf(snake, 0), Anchor({5, 1}));
    EXPECT_EQ(PositionOf(snake, 2), Anchor({3, 1}));
    EXPECT_EQ(SoundCount("drop"), 1);
    EXPECT_TRUE(gameOvers.empty());
}

INSTANTIATE_TEST_SUITE_P(Grounds, SnakeSecondFallCheckTest,
                         ::testing::Values(SecondCheckCase{"BoxesOnAnchors", {0, 0}},
                                           SecondCheckCase{"BoxesCoveringCells", {1.f / 6.f, -1.f / 6.f}}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(SnakeFallTest, ASnakeKilledOnSpikesDoesNotFall) {
    SnakeController& snake = MakeSnake({3, 3}, false);
    Block({4, 3}, "Kill");
    snake.TryMove(Vec2::Right());
    Run(2);
    EXPECT_EQ(SoundCount("drop"), 0);
    EXPECT_EQ(Cells(snake)[0], (Cell{4, 3}));
    EXPECT_EQ(gameOvers.size(), 1u);
}

}  // namespace
}  // namespace puzzle_test
