// The snake's layout, its move command with the lock, and the branches of the look-ahead.
#include <algorithm>

#include "game/flow/GamePlayController.h"
#include "game/puzzle/DirectionActions.h"
#include "tests/game/puzzle/PuzzleFixture.h"

using engine::LogLevel;
using engine::Vec2;
using game::MoveDirection;
using game::SnakeController;

namespace puzzle_test {
namespace {

// Adds nothing to PuzzleTest. Each test gets a new fixture, so the recorded sounds, pulses and
// game overs start empty and can be compared as absolute counts.
class SnakeMoveTest : public PuzzleTest {};

// ---- Layout ----

struct LayoutCase {
    const char* name;
    // Handed to MakeSnake. When it is false the body is laid out straight even where there is no
    // ground.
    bool isFallWhenCreate;
    // Whether the cells under x = 0 to 2 are filled. The block under the head is there in every
    // case.
    bool groundUnderBody;
    // Expected cells, head first, in the same order as the directions below.
    std::vector<Cell> cells;
    std::vector<MoveDirection> directions;
};

class SnakeLayoutTest : public PuzzleTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(SnakeLayoutTest, BodyRunsBackAndHangsFromTheFirstSegmentWithoutGround) {
    const LayoutCase& c = GetParam();
    Block({3, 0});
    if (c.groundUnderBody) Floor(0, 2, 0);
    SnakeController& snake = MakeSnake({3, 1}, c.isFallWhenCreate);

    // In "OverAGap" the neck lies at (2, 1) with nothing beneath it, so the tail hangs at (2, 0)
    // instead of following to (1, 1). The neck's direction is then Up although the head is to its
    // right: it is the way from the tail's cell into its own.
    EXPECT_EQ(Cells(snake), c.cells);
    ASSERT_EQ(snake.bodyParts.size(), 3u);
    EXPECT_EQ(snake.bodyParts[1]->Name(), "body_1");
    EXPECT_EQ(snake.bodyParts[2]->Name(), "body_2");
    EXPECT_EQ(RecordOf(snake, 1).colorSetIndex, 1);
    EXPECT_EQ(RecordOf(snake, 2).colorSetIndex, 2);
    // The two segments used looks 1 and 2, so the next one to be added takes look 1 again.
    EXPECT_TRUE(snake.useColor1Next);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(RecordOf(snake, i).currentDirection, c.directions[i]) << "segment " << i;
        // Stricter than the cell comparison above, which rounds down and would accept a segment
        // resting anywhere inside its cell.
        EXPECT_EQ(PositionOf(snake, i), Anchor(c.cells[i])) << "segment " << i;
    }

    // A snake laid out over a gap does not fall before its first command.
    Run(1.0);
    EXPECT_EQ(Cells(snake), c.cells);
    EXPECT_EQ(SoundCount("drop"), 0);
    EXPECT_FALSE(snake.isMoving);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, SnakeLayoutTest,
    ::testing::Values(LayoutCase{"OnGround",
                                 true,
                                 true,
                                 {{3, 1}, {2, 1}, {1, 1}},
                                 {MoveDirection::Right, MoveDirection::Right, MoveDirection::Right}},
                      LayoutCase{"OverAGap",
                                 true,
                                 false,
                                 {{3, 1}, {2, 1}, {2, 0}},
                                 {MoveDirection::Right, MoveDirection::Up, MoveDirection::Up}},
                      LayoutCase{"OverAGapStraight",
                                 false,
                                 false,
                                 {{3, 1}, {2, 1}, {1, 1}},
                                 {MoveDirection::Right, MoveDirection::Right, MoveDirection::Right}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(SnakeMoveTest, LongerLayoutAlternatesTheTwoLooks) {
    Floor(0, 8, 0);
    SnakeController& snake = MakeSnake({5, 1});
    snake.Initialize(Anchor({6, 1}), Vec2::Right(), 5);
    host.RunFrame();  // the old segments go at the end of the frame
    EXPECT_EQ(Cells(snake), (std::vector<Cell>{{6, 1}, {5, 1}, {4, 1}, {3, 1}, {2, 1}}));
    std::vector<int> looks;
    // Starts at 1 because the head is not part of the alternation.
    for (size_t i = 1; i < snake.bodyParts.size(); ++i) looks.push_back(RecordOf(snake, i).colorSetIndex);
    EXPECT_EQ(looks, (std::vector<int>{1, 2, 1, 2}));
    EXPECT_TRUE(snake.useColor1Next);
    // The head's record plus four new ones. The two segments from the first layout would make it
    // seven if they were still there.
    EXPECT_EQ(engine.FindAll<game::BodyPartInfo>().size(), 5u);
}

// ---- Command gating ----

TEST_F(SnakeMoveTest, CommandStraightBackIsIgnoredWithoutASound) {
    Floor(0, 8, 0);
    SnakeController& snake = MakeSnake({3, 1});
    // The snake faces right, so this points at its own neck. The command must be refused before it
    // sets the lock or the direction.
    snake.TryMove(Vec2::Left());
    EXPECT_FALSE(snake.isMoving);
    EXPECT_EQ(snake.direction, Vec2::Right());
    // Gives a delayed sound or step time to show up.
    Run(0.3);
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(Vibrations(), 0u);

    ASSERT_TRUE(Step(snake, Vec2::Up()));
    snake.TryMove(Vec2::Down());
    EXPECT_FALSE(snake.isMoving);
    EXPECT_EQ(snake.direction, Vec2::Up());
    // The neck at (3, 1) lies below the head and is tagged "Wall", so a command that got as far as
    // the look-ahead would have played "stop". Silence shows that the reversal is refused earlier.
    EXPECT_EQ(SoundCount("stop"), 0);
    EXPECT_EQ(Cells(snake), (std::vector<Cell>{{3, 2}, {3, 1}, {2, 1}}));
}

TEST_F(SnakeMoveTest, CommandsAreDroppedWhileLockedAndTakenAboutAFifthOfASecondLater) {
    Floor(0, 12, 0);
    SnakeController& snake = MakeSnake({3, 1});
    snake.TryMove(Vec2::Right());
    ASSERT_TRUE(snake.isMoving);
    ASSERT_EQ(SoundCount("worm"), 1);

    int acceptedAfterFrames = -1;
    int dropped = 0;
    // Sends one command per frame until one is taken. The limit of 30 frames ends the loop if the
    // lock is never released, and the assertion after it then fails.
    for (int frame = 1; frame <= 30 && acceptedAfterFrames < 0; ++frame) {
        host.RunFrame();
        const int before = SoundCount("worm");
        // Read before the command is sent, because an accepted command sets the lock itself.
        const bool wasLocked = snake.isMoving;
        snake.TryMove(Vec2::Right());
        // An accepted step plays "worm" once, so a higher count is the sign that this command was
        // taken.
        if (SoundCount("worm") > before) acceptedAfterFrames = frame;
        else if (wasLocked) ++dropped;
    }
    ASSERT_GT(acceptedAfterFrames, 0);
    const double elapsed = acceptedAfterFrames * host.FrameTime();
    EXPECT_GE(elapsed, 0.13);
    EXPECT_LE(elapsed, 0.17);
    // A command refused with the lock clear would be counted in neither number and break this
    // equality.
    EXPECT_EQ(dropped, acceptedAfterFrames - 1);  // every earlier command found the lock set
    Settle(snake);
    EXPECT_EQ(Cells(snake), (std::vector<Cell>{{5, 1}, {4, 1}, {3, 1}}));
    EXPECT_EQ(SoundVolumes("worm"), (std::vector<float>{0.5f, 0.5f}));
}

TEST_F(SnakeMoveTest, StandingOnItsTailTheSnakeBobsInsteadOfClimbingAndCanStillTurn) {
    Floor(0, 8, 0);
    Block({4, 2});  // holds the snake up once it has turned right
    SnakeController& snake = MakeSnake({3, 1});
    // Two steps up turn the flat snake into a column: the head goes from (3, 1) to (3, 3) and the
    // tail ends at (3, 1), the only segment on the floor.
    ASSERT_TRUE(Step(snake, Vec2::Up()));
    ASSERT_TRUE(Step(snake, Vec2::Up()));
    Settle(snake);
    ASSERT_EQ(Cells(snake), (std::vector<Cell>{{3, 3}, {3, 2}, {3, 1}}));
    const std::vector<Cell> standing = Cells(snake);
    const float headY = PositionOf(snake, 0).y;
    const float tailY = PositionOf(snake, 2).y;
    const int worms = SoundCount("worm");

    snake.TryMove(Vec2::Up());
    EXPECT_TRUE(snake.isMoving);
    EXPECT_EQ(SoundVolumes("worm").back(), 0.5f);
    EXPECT_EQ(SoundCount("worm"), worms + 1);
    float highest = 0;
    double highestAt = 0;
    const double start = engine::Time::Now();
    // The condition doubles as a sampler: it measures the lift whenever it is polled and ends the
    // run only once the bob's 0.2 s and two spare frames have passed.
    host.RunUntil(
        [&] {
            const float lift = PositionOf(snake, 0).y - headY;
            EXPECT_NEAR(PositionOf(snake, 2).y - tailY, lift, 1e-5f);  // every segment bobs together
            if (lift > highest) {
                highest = lift;
                highestAt = engine::Time::Now() - start;
            }
            return engine::Time::Now() - start >= 0.2 + 2 * host.FrameTime();
        },
        1);
    // The peak may fall between two frames, so both its height and its time, half way through the
    // bob, have a tolerance.
    EXPECT_NEAR(highest, 0.12f, 0.02f);
    EXPECT_NEAR(highestAt, 0.1, 0.035);
    EXPECT_NEAR(PositionOf(snake, 0).y, headY, 1e-5f);
    EXPECT_EQ(Cells(snake), standing);
    // The input is recorded even though no segment changed its cell.
    EXPECT_EQ(snake.lastInputDirection, Vec2::Up());

    Settle(snake);
    ASSERT_TRUE(Step(snake, Vec2::Right()));
    EXPECT_EQ(Cells(snake)[0], (Cell{4, 3}));
}

// ---- What lies ahead ----

TEST_F(SnakeMoveTest, OwnBodyAheadOnlyVibratesAndPlaysStop) {
    Floor(0, 8, 0);
    SnakeController& snake = MakeSnake({5, 1});
    // Length five is needed for the hook. After Up and Left the head is at (4, 2) and segment 3 at
    // (4, 1), right below it; with three segments that cell would be empty.
    snake.Initialize(Anchor({5, 1}), Vec2::Right(), 5);
    host.RunFrame();
    ASSERT_TRUE(Step(snake, Vec2::Up()));
    ASSERT_TRUE(Step(snake, Vec2::Left()));
    Settle(snake);
    const std::vector<Cell> hooked = Cells(snake);
    ASSERT_EQ(hooked[0], (Cell{4, 2}));
    ASSERT_EQ(hooked[3], (Cell{4, 1}));
    // Pulses are compared with this count, so those from the steps above do not matter.
    const size_t vibrations = Vibrations();
    log.Clear();

    // The head now faces left, so Down is not a reversal and reaches the look-ahead.
    snake.TryMove(Vec2::Down());
    EXPECT_FALSE(snake.isMoving);
    EXPECT_EQ(SoundCount("stop"), 1);
    EXPECT_EQ(Vibrations(), vibrations + 1);
    EXPECT_EQ(vibrator->Pulses().back().milliseconds, 30);
    Run(0.5);
    EXPECT_EQ(Cells(snake), hooked);
    // The segments carry the tag "Wall", which blocks without this message.
    EXPECT_EQ(log.Count("Hit Wall or Self"), 0);
    EXPECT_EQ(SoundCount("drop"), 0);
}

struct BlockCase {
    const char* tag;
    // True for tags that log "Hit Wall or Self" and run the fall check after the blocked move.
    bool reportsAndRechecksFall;
};

class SnakeBlockedTest : public PuzzleTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(SnakeBlockedTest, BlockedMoveRechecksTheFallOnlyForTagsOutsideTheList) {
    const BlockCase& c = GetParam();
    Floor(0, 8, 0);
    SnakeController& snake = MakeSnake({3, 5}, false);  // laid out straight in the air
    // Beside the head and not under any segment, so it blocks the step without holding the snake
    // up.
    Block({4, 5}, c.tag);

    snake.TryMove(Vec2::Right());
    EXPECT_EQ(SoundCount("stop"), 1);
    EXPECT_EQ(Vibrations(), 1u);
    EXPECT_EQ(log.Count("Hit Wall or Self"), c.reportsAndRechecksFall ? 1 : 0);
    Settle(snake);
    EXPECT_EQ(SoundCount("worm"), 0);
    EXPECT_EQ(SoundCount("drop"), c.reportsAndRechecksFall ? 1 : 0);
    // Without the fall check the snake stays in the air at row 5. With it, it drops the four rows
    // to row 1, on top of the floor.
    EXPECT_EQ(Cells(snake)[0], c.reportsAndRechecksFall ? (Cell{3, 1}) : (Cell{3, 5}));
    EXPECT_TRUE(gameOvers.empty());  // four cells down is survived
}

INSTANTIATE_TEST_SUITE_P(Tags, SnakeBlockedTest,
                         ::testing::Values(BlockCase{"Wall", false}, BlockCase{"Untagged", true},
                                           BlockCase{"Crate", true}),
                         [](const auto& p) { return std::string(p.param.tag); });

class SnakeHazardTest : public PuzzleTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SnakeHazardTest, MovingOntoAHazardKillsAndTheGameEndsHalfASecondLater) {
    Floor(0, 8, 0);
    SnakeController& snake = MakeSnake({3, 1});
    Block({4, 1}, GetParam());
    const double commandTime = engine::Time::Now();

    snake.TryMove(Vec2::Right());
    EXPECT_TRUE(snake.IsDeath);
    EXPECT_EQ(SoundCount("thorn"), 1);
    // The step onto the hazard is still made, with its usual sound.
    EXPECT_EQ(SoundCount("worm"), 1);
    EXPECT_EQ(Vibrations(), 1u);

    // Long enough for the head to arrive, yet short of the half second after which the game over
    // is requested.
    Run(0.3);
    EXPECT_EQ(Cells(snake)[0], (Cell{4, 1}));
    EXPECT_TRUE(gameOvers.empty());
    snake.TryMove(Vec2::Up());  // ignored: the snake is dead
    Run(0.3);
    ASSERT_EQ(gameOvers.size(), 1u);
    // The small allowance covers rounding. The upper bound leaves two frames, since the request
    // can only come on a frame.
    EXPECT_GE(gameOvers[0] - commandTime, 0.5 - 1e-9);
    EXPECT_LE(gameOvers[0] - commandTime, 0.5 + 2 * host.FrameTime());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Game Over!"));
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);  // the level runs on behind the popup

    snake.TryMove(Vec2::Up());
    Run(2);
    // Still the one sound of the fatal step, so neither later command was taken, before or after
    // the game over.
    EXPECT_EQ(SoundCount("worm"), 1);
    EXPECT_EQ(Cells(snake), (std::vector<Cell>{{4, 1}, {3, 1}, {2, 1}}));
    EXPECT_EQ(gameOvers.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Hazards, SnakeHazardTest, ::testing::Values("Kill", "Saw"),
                         [](const auto& p) { return std::string(p.param); });

TEST_F(SnakeMoveTest, GoalIsEnteredLikeAFreeCell) {
    Floor(0, 8, 0);
    SnakeController& snake = MakeSnake({3, 1});
    Block({4, 1}, "Goal", "Default");
    ASSERT_TRUE(Step(snake, Vec2::Right()));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Hit Goal"));
    EXPECT_EQ(Cells(snake), (std::vector<Cell>{{4, 1}, {3, 1}, {2, 1}}));
    // Stepping onto an object tagged "Goal" does not by itself request the level's completion.
    EXPECT_EQ(levelCompletes, 0);
}

// ---- The step ----

TEST_F(SnakeMoveTest, TailStopsShortOfACornerCellAndIsThenPlacedInIt) {
    Floor(0, 8, 0);
    SnakeController& snake = MakeSnake({3, 1});
    // First step up: the segment ahead of the tail goes straight on, the tail keeps pace.
    // Second step up: that segment turns, so the tail runs 0.85 of a cell in the same time.
    for (const float expectedRatio : {1.f, 0.85f}) {
        const engine::Vec3 headStart = PositionOf(snake, 0);
        const engine::Vec3 tailStart = PositionOf(snake, 2);
        snake.TryMove(Vec2::Up());
        // A single frame catches both segments in mid-step; the bounds on the head's distance
        // below make sure it has started and not yet arrived.
        host.RunFrame();
        const float head = (PositionOf(snake, 0) - headStart).Magnitude();
        const float tail = (PositionOf(snake, 2) - tailStart).Magnitude();
        ASSERT_GT(head, 0.1f);
        ASSERT_LT(head, 0.9f);
        // Both segments take the same time, so the ratio of the distances covered so far equals
        // that of the full distances.
        EXPECT_NEAR(tail / head, expectedRatio, 1e-3f);
        Settle(snake);
    }
    EXPECT_EQ(Cells(snake), (std::vector<Cell>{{3, 3}, {3, 2}, {3, 1}}));
    // The exact anchor shows that the 0.15 of a cell left out of the second step is made up at its
    // end.
    EXPECT_EQ(PositionOf(snake, 2), Anchor({3, 1}));
}

TEST_F(SnakeMoveTest, NoMoveLeftAsksTheScreenToHighlightItsButtons) {
    // A corridor one cell high, closed at x = 4. From (2, 1) the cell (3, 1) is free; once the
    // head is there, floor, ceiling, end block and its own neck surround it.
    Floor(0, 4, 0);
    Floor(0, 4, 2);
    Block({4, 1});
    SnakeController& snake = MakeSnake({2, 1});
    EXPECT_TRUE(snake.CanMove());
    ASSERT_TRUE(Step(snake, Vec2::Right()));
    EXPECT_EQ(scaleButtonRequests, 1);
    EXPECT_FALSE(snake.CanMove());

    // Still steerable: the command is handled (and blocked).
    snake.TryMove(Vec2::Up());
    EXPECT_EQ(SoundCount("stop"), 1);
    // A blocked command does not ask a second time.
    EXPECT_EQ(scaleButtonRequests, 1);
}

TEST_F(SnakeMoveTest, CanMoveCountsOpenCellsAndEnterableTags) {
    // Boxed in above and below; the only way on is to the right, where the case's object sits.
    for (const auto& [tag, open] : std::vector<std::pair<std::string, bool>>{{"Apple", true},
                                                                             {"Goal", true},
                                                                             {"Mask", true},
                                                                             {"Kill", true},
                                                                             {"Saw", true},
                                                                             {"Wall", false},
                                                                             {"Crate", false}}) {
        Floor(0, 4, 0);
        Floor(0, 4, 2);
        engine::SceneObject& ahead =
            Block({3, 1}, tag, tag == "Apple" || tag == "Kill" || tag == "Saw" ? "Ground" : "Default");
        SnakeController& snake = MakeSnake({2, 1});
        EXPECT_EQ(snake.CanMove(), open) << tag;
        // The floors stay and the next round lays new ones on the same cells, so only the snake
        // and the object ahead have to go.
        engine::SceneObject::Destroy(&snake.Object());
        engine::SceneObject::Destroy(&ahead);
        // Destroyed objects leave at the end of a frame. Without this one the next round could
        // still meet the old object ahead.
        host.RunFrame();
    }
}

// ---- Body status ----

struct BodyStatusCase {
    const char* name;
    bool eating;
    // Set through the snake's autoMove.
    bool inMask;
    bool gameOver;
};

class SnakeBodyStatusTest : public PuzzleTest, public ::testing::WithParamInterface<BodyStatusCase> {};

TEST_P(SnakeBodyStatusTest, ATrapMarkEndsTheGameAtTheNextPhysicsStep) {
    const BodyStatusCase& c = GetParam();
    Floor(0, 8, 0);
    SnakeController& snake = MakeSnake({3, 1});
    snake.isEatingApple = c.eating;
    snake.autoMove = c.inMask;
    // Set by hand so that the outcome shows: the game over clears the lock, while the other cases
    // leave it as it is.
    snake.isMoving = true;
    RecordOf(snake, 2).isDeath = true;
    // Two marked segments must still give a single game over.
    RecordOf(snake, 1).isDeath = true;

    host.RunFrames(2);  // at least one physics step
    EXPECT_EQ(gameOvers.size(), c.gameOver ? 1u : 0u);
    EXPECT_EQ(snake.IsDeath, c.gameOver);
    EXPECT_EQ(snake.isMoving, !c.gameOver);
    Run(1);
    // The marks are never cleared, so later physics steps see them again and must not repeat the
    // request.
    EXPECT_EQ(gameOvers.size(), c.gameOver ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, SnakeBodyStatusTest,
                         ::testing::Values(BodyStatusCase{"Steering", false, false, true},
                                           BodyStatusCase{"EatingApple", true, false, false},
                                           BodyStatusCase{"InsideMask", false, true, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(SnakeMoveTest, BodyBrokenBehindTheSnakesBackIsReportedOnceAndTheSnakeStandsStill) {
    struct Case {
        const char* name;
        bool destroySegment;  ///< else only its record goes
        const char* error;
    };
    for (const Case c :
         {Case{"segment", true,
               "SnakeController: the body lost a segment (segment 1 of 3); the snake does nothing more"},
          Case{"record", false,
               "SnakeController: the body has a segment without its BodyPartInfo (segment 1 of 3); the snake "
               "does nothing more"}}) {
        SCOPED_TRACE(c.name);
        // The error is counted for each round on its own.
        log.Clear();
        Floor(0, 8, 0);
        SnakeController& snake = MakeSnake({3, 1});
        engine::SceneObject& neck = *snake.bodyParts[1];
        // Either the whole segment object goes, or the object stays and loses only its
        // BodyPartInfo.
        if (c.destroySegment) engine::SceneObject::Destroy(&neck);
        else engine::SceneObject::Destroy(neck.GetComponent<game::BodyPartInfo>());
        host.RunFrame();

        snake.TryMove(Vec2::Right());
        Run(0.5);
        snake.TryMove(Vec2::Up());
        EXPECT_FALSE(snake.CanMove());
        // Two commands, the CanMove query and half a second of frames all meet the broken body,
        // yet the error is logged once.
        EXPECT_EQ(log.Count(c.error), 1);
        // Read from the snake's own transform, because Cells would go through the segment that is
        // gone.
        EXPECT_EQ(CellOf(snake.GetTransform().Position()), (Cell{3, 1}));
        EXPECT_FALSE(snake.isMoving);
        engine::SceneObject::Destroy(&snake.Object());
        host.RunFrame();
    }
}

TEST_F(SnakeMoveTest, ActionsReachTheSnakeUntilItIsDestroyed) {
    Floor(0, 8, 0);
    SnakeController& snake = MakeSnake({3, 1});
    // The actions are static and outlive any one snake. Exactly one connection means that this
    // snake subscribed once and nothing else is still attached.
    EXPECT_EQ(game::GamePlayController::OnRightButton.ConnectionCount(), 1u);
    game::DirectionActions::Snapshot(game::MoveDirection::Right)();
    EXPECT_TRUE(snake.isMoving);
    Settle(snake);
    EXPECT_EQ(Cells(snake)[0], (Cell{4, 1}));

    engine::SceneObject::Destroy(&snake.Object());
    host.RunFrame();
    // All four directions have to be released, or a later button press would still call into the
    // destroyed snake.
    for (auto* action : {&game::GamePlayController::OnUpButton, &game::GamePlayController::OnDownButton,
                         &game::GamePlayController::OnLeftButton, &game::GamePlayController::OnRightButton})
        EXPECT_EQ(action->ConnectionCount(), 0u);
    // The body segments are objects of their own and have to go together with the head.
    EXPECT_TRUE(engine.FindAll<game::BodyPartInfo>().empty());
}

}  // namespace
}  // namespace puzzle_test
