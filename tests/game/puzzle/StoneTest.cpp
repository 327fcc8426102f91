// Stones: pushes by the snake, their physics-step hold on the snake's body, and drops.
#include "tests/game/puzzle/PuzzleFixture.h"

using engine::LogLevel;
using engine::RigidbodyConstraints2D;
using engine::Vec2;
using game::SnakeController;
using game::Stone;

namespace puzzle_test {
namespace {

// Positions are compared as whole cells, so the small offset a stone may have after settling under
// physics doesn't matter.
class StoneTest : public PuzzleTest {
protected:
    static Cell CellOfStone(const Stone& s) { return CellOf(s.GetTransform().Position()); }
    static RigidbodyConstraints2D Constraints(const Stone& s) { return s.rb->constraints; }
};

// A row to the right of a snake whose head is at (3, 1). `moves` decides every expectation at
// once: the answer of CanPush, the sound, the log line and the final cells.
struct PushCase {
    const char* name;
    std::vector<int> stones;  // columns of stones in row 1, the first right of the head
    int wallAt;  // column of a wall in row 1, or -1
    int appleAt;  // column of an apple in row 1, or -1
    bool moves;
};

class StonePushTest : public StoneTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(StonePushTest, SnakePushesAtMostTwoStonesIntoFreeCells) {
    const PushCase& c = GetParam();
    Floor(0, 10, 0);
    SnakeController& snake = MakeSnake({3, 1});
    std::vector<Stone*> stones;
    for (int x : c.stones) stones.push_back(&StoneAt({x, 1}));
    if (c.wallAt >= 0) Block({c.wallAt, 1});
    if (c.appleAt >= 0) AppleAt({c.appleAt, 1});
    Run(0.5);  // the stones settle on the floor
    // Precondition for the rest: a stone that had rolled or sunk while settling would make the
    // push results meaningless.
    for (size_t i = 0; i < stones.size(); ++i) ASSERT_EQ(CellOfStone(*stones[i]), (Cell{c.stones[i], 1}));

    // Only the first stone is asked, and its answer has to cover the whole row. In
    // TwoStonesAgainstWall the first stone is stopped by the wall behind the second.
    EXPECT_EQ(stones[0]->CanPush(Vec2::Right()), c.moves);
    snake.TryMove(Vec2::Right());
    Settle(snake);
    Run(0.5);
    // Exactly one of the two sounds is heard, and once per attempt, not once per stone.
    EXPECT_EQ(SoundCount("move_stone"), c.moves ? 1 : 0);
    EXPECT_EQ(SoundCount("stop"), c.moves ? 0 : 1);
    EXPECT_EQ(log.Count("Detect Stone blocked!"), c.moves ? 0 : 1);
    // A push moves the head and the whole row by one: stones at 4 and 5 end at 5 and 6 with the
    // head at 4. A blocked push leaves everything in place.
    EXPECT_EQ(Cells(snake)[0], c.moves ? (Cell{4, 1}) : (Cell{3, 1}));
    for (size_t i = 0; i < stones.size(); ++i)
        EXPECT_EQ(CellOfStone(*stones[i]), (Cell{c.stones[i] + (c.moves ? 1 : 0), 1})) << "stone " << i;
}

INSTANTIATE_TEST_SUITE_P(Rows, StonePushTest,
                         ::testing::Values(PushCase{"OneStone", {4}, -1, -1, true},
                                           PushCase{"TwoStones", {4, 5}, -1, -1, true},
                                           PushCase{"ThreeStones", {4, 5, 6}, -1, -1, false},
                                           PushCase{"StoneAgainstWall", {4}, 5, -1, false},
                                           PushCase{"TwoStonesAgainstWall", {4, 5}, 6, -1, false},
                                           PushCase{"StoneAgainstApple", {4}, -1, 5, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// The block at (4, 1) closes the way right, and the snake's own body lies to the left. Only the
// cell with the stone is left to try, so its refusal decides CanMove.
TEST_F(StoneTest, StonesAreNeverPushedUpOrDown) {
    Floor(0, 8, 0);
    Block({4, 1});
    SnakeController& snake = MakeSnake({3, 1});
    Stone& stone = StoneAt({3, 2});  // rests on the head
    Run(0.5);
    ASSERT_EQ(CellOfStone(stone), (Cell{3, 2}));
    // Up is refused although the cell above the stone is empty, so it is the direction that counts
    // and not the space.
    EXPECT_FALSE(stone.CanPush(Vec2::Up()));
    EXPECT_FALSE(stone.CanPush(Vec2::Down()));
    EXPECT_TRUE(stone.CanPush(Vec2::Left()));
    EXPECT_FALSE(snake.CanMove());  // wall ahead, floor below, the stone above will not go up

    snake.TryMove(Vec2::Up());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Detect Stone blocked!"));
    EXPECT_EQ(SoundCount("stop"), 1);
    EXPECT_EQ(Vibrations(), 1u);
    Settle(snake);
    EXPECT_EQ(Cells(snake)[0], (Cell{3, 1}));
    EXPECT_EQ(CellOfStone(stone), (Cell{3, 2}));
}

// The body reaches left from (3, 1) to (1, 1), next to the stone at (0, 1). The floor starts at -3
// so that the stone has support on both sides.
TEST_F(StoneTest, SnakeSegmentInFrontBlocksAPush) {
    Floor(-3, 8, 0);
    MakeSnake({3, 1});
    Stone& stone = StoneAt({0, 1});
    Run(0.5);
    EXPECT_FALSE(stone.CanPush(Vec2::Right()));  // the tail is in (1, 1)
    EXPECT_TRUE(stone.CanPush(Vec2::Left()));
}

TEST_F(StoneTest, StoneTaggedColliderWithoutAStoneBlocksWithAWarning) {
    Floor(0, 8, 0);
    SnakeController& snake = MakeSnake({3, 1});
    // This block carries the stone tag but has no Stone component, so there is nothing to ask
    // whether it can be pushed. It must act as an obstacle.
    Block({4, 1}, "Stone", "Stone");
    snake.TryMove(Vec2::Right());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Collider with tag 'Stone' found, but no Stone script attached!"));
    EXPECT_EQ(SoundCount("stop"), 1);
    EXPECT_FALSE(snake.isMoving);
    // Longer than the 0.1 s a step takes, so a move that had started anyway would show in the
    // head's cell.
    Run(0.15);
    EXPECT_EQ(Cells(snake)[0], (Cell{3, 1}));
}

struct SlideCase {
    const char* name;
    std::vector<int> stones;  // columns in row 1, the first right of the head
    double slide;  // seconds the push takes
};

class StoneSlideTest : public StoneTest, public ::testing::WithParamInterface<SlideCase> {};

// A lone stone slides over 1.5 x the move duration of 0.1 s; two pushed together over 0.1 s.
INSTANTIATE_TEST_SUITE_P(Pushes, StoneSlideTest,
                         ::testing::Values(SlideCase{"Alone", {4}, 0.15}, SlideCase{"TwoInARow", {4, 5}, 0.1}),
                         [](const auto& p) { return std::string(p.param.name); });

// Compares positions during the slide with a straight line over the push time. Checking only the
// end would miss a wrong duration or easing.
TEST_P(StoneSlideTest, LookedAtMidSlideTheStonesMoveLinearlyOverThePushTime) {
    const SlideCase& c = GetParam();
    Floor(0, 10, 0);
    SnakeController& snake = MakeSnake({3, 1});
    std::vector<Stone*> stones;
    for (int x : c.stones) stones.push_back(&StoneAt({x, 1}));
    Run(0.5);
    const float startX = stones[0]->GetTransform().Position().x;
    snake.TryMove(Vec2::Right());
    int ran = 0;
    // Frame counts are totals since the push, so each round runs just the difference.
    for (int frames : {3, 6, 8}) {
        host.RunFrames(frames - ran);
        ran = frames;
        // At 60 frames a second, 3 frames are 0.05 s: a third of the way for a lone stone (0.05 /
        // 0.15) and half for a pair (0.05 / 0.1). The pair arrives at frame 6, and min keeps it at
        // 1 for frame 8.
        const double done = std::min(1.0, frames / 60.0 / c.slide);
        for (size_t i = 0; i < stones.size(); ++i)
            EXPECT_NEAR(stones[i]->GetTransform().Position().x, startX + float(i) + done, 0.02)
                << "stone " << i << " after " << frames << " frames";
        // At frame 8 the lone stone is at about 0.89 and still moving, whereas the pair must have
        // cleared the flag at frame 6.
        EXPECT_EQ(stones[0]->isMoving, done < 1) << frames << " frames";
    }
    host.RunUntil([&] { return !stones[0]->isMoving; }, 1);
    for (size_t i = 0; i < stones.size(); ++i) EXPECT_EQ(CellOfStone(*stones[i]), (Cell{c.stones[i] + 1, 1}));
}

// The upper floor ends at column 4, so one push takes the stone from (4, 2) over the edge to (5,
// 2), with the lower floor two rows below.
TEST_F(StoneTest, StonePushedOffALedgeFallsOnceItsSlideIsOver) {
    Floor(0, 10, 0);
    Floor(0, 4, 1);
    SnakeController& snake = MakeSnake({3, 2});
    Stone& stone = StoneAt({4, 2});
    Run(0.5);
    // Measured after settling, because the resting height need not be exactly the cell's anchor.
    const float restY = stone.GetTransform().Position().y;
    EXPECT_EQ(SoundCount("stone_drop"), 0);

    snake.TryMove(Vec2::Right());
    EXPECT_TRUE(stone.isMoving);
    // The slide takes 0.15 s and keeps the stone's height.
    host.RunUntil([&] { return !stone.isMoving; }, 1);
    EXPECT_NEAR(stone.GetTransform().Position().y, restY, 0.02f);
    EXPECT_NEAR(stone.GetTransform().Position().x, 5 + 1.f / 3.f, 1e-4f);
    EXPECT_EQ(SoundCount("stone_drop"), 0);

    host.RunFrames(3);
    // The drop sound belongs to the start of the fall. It comes within three frames of the slide's
    // end, and landing adds no second one.
    EXPECT_EQ(SoundCount("stone_drop"), 1);
    Run(1);
    EXPECT_EQ(CellOfStone(stone), (Cell{5, 1}));
    EXPECT_EQ(SoundCount("stone_drop"), 1);
    EXPECT_EQ(Cells(snake)[0], (Cell{4, 2}));
}

TEST_F(StoneTest, StoneOnTheSnakeIsHeldAndDropsTheStepAfterTheBodyHasLeft) {
    Floor(0, 8, 0);
    SnakeController& snake = MakeSnake({3, 1});
    Stone& stone = StoneAt({2, 3});  // drops onto the first body segment
    Run(1);
    ASSERT_EQ(CellOfStone(stone), (Cell{2, 2}));
    EXPECT_TRUE(stone.isLockedByFall);
    EXPECT_EQ(Constraints(stone), RigidbodyConstraints2D::FreezeAll);
    EXPECT_EQ(stone.lastGroundType, Stone::GroundType::SnakeBody);
    EXPECT_EQ(log.Count("<color=green>Đã chạm đất hoặc rắn → reset timer</color>"), 1);
    // Kept for an exact comparison further down: with all constraints frozen, the stone may not
    // drift at all while the snake passes beneath it.
    const engine::Vec3 held = stone.GetTransform().Position();

    // The tail moves in under it: still the snake's body below.
    ASSERT_TRUE(Step(snake, Vec2::Right()));
    Run(0.5);
    EXPECT_EQ(stone.GetTransform().Position(), held);
    // The count covers the whole test so far, so the short first drop from (2, 3) onto the snake
    // made no sound either.
    EXPECT_EQ(SoundCount("stone_drop"), 0);

    // The tail leaves: the next physics steps find nothing and let it go.
    snake.TryMove(Vec2::Right());
    // Waits for the sound instead of a fixed time, so the checks below see the stone just after
    // its release and before it lands.
    host.RunUntil([&] { return SoundCount("stone_drop") > 0; }, 0.5);
    ASSERT_EQ(SoundCount("stone_drop"), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "<color=yellow>Mới mất nền, bắt đầu delay rơi</color>"));
    EXPECT_FALSE(stone.isLockedByFall);
    // Only the position is released. Rotation stays frozen, so the stone falls upright.
    EXPECT_EQ(Constraints(stone), RigidbodyConstraints2D::FreezeRotation);
    Run(1);
    EXPECT_EQ(CellOfStone(stone), (Cell{2, 1}));
    EXPECT_EQ(stone.lastGroundType, Stone::GroundType::Ground);
    // The stone has fallen and landed by now, so this message can't be used as a sign that a fall
    // took place.
    EXPECT_EQ(log.Count("<color=red>BẮT ĐẦU RƠI!</color>"), 0);
}

TEST_F(StoneTest, FirstSnapPutsAStoneOnTheAnchorOrAHoveringOneOnTheCellCornersX) {
    for (const bool hovering : {false, true}) {
        engine::SceneObject& o = engine::SceneObject::Create("stone");
        // Stays inactive until isHovering is set, so the stone's first frame already sees the
        // flag.
        o.SetActive(false);
        o.GetTransform().SetPosition({6.9f, 3.2f, 4});
        // A static body isn't pulled by gravity, so the position read below comes from the snap
        // alone.
        o.AddComponent<engine::Rigidbody2D>().bodyType = engine::RigidbodyType2D::Static;
        o.AddComponent<engine::BoxCollider2D>().size = {0.8f, 0.9f};
        Stone& stone = o.AddComponent<Stone>();
        stone.isHovering = hovering;
        o.SetActive(true);
        host.RunFrame();
        const engine::Vec3 p = o.GetTransform().Position();
        // 6.9 belongs to column 6, so x becomes 6 + 1/3, or plain 6 when hovering. Row 3 gives y =
        // 3 + 2/3 in both cases, and z goes from 4 to 0.
        EXPECT_NEAR(p.x, hovering ? 6.f : 6 + 1.f / 3.f, 1e-5f);
        EXPECT_NEAR(p.y, 3 + 1.f / 1.5f, 1e-5f);
        EXPECT_EQ(p.z, 0.f);
        // The test never sets these masks; the stone fills them in itself.
        EXPECT_EQ(stone.groundLayer, engine::Layers::GetMask({"Ground"}));
        EXPECT_EQ(stone.snakeBodyLayer, engine::Layers::GetMask({"SnakeBody"}));
        engine::SceneObject::Destroy(&o);
        host.RunFrame();
    }
}

}  // namespace
}  // namespace puzzle_test
