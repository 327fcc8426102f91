// Tiny level files played through the real level and snake templates: the rules and the
// templates' colliders, tags and layers together.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/assets/LevelFile.h"
#include "game/assets/LevelTemplate.h"
#include "game/flow/GameRuntime.h"
#include "game/progress/UserInfo.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/SnakeController.h"
#include "game/puzzle/Stone.h"
#include "tests/support/EngineFixture.h"

using engine::Vec2;

namespace {

// Playing means that neither the win nor the game over was requested by the end of the run.
enum class Outcome { Won, Lost, Playing };

struct LevelCase {
    const char* name;
    const char* grid;  // the lines after "---"
    const char* moves;
    Outcome outcome;
    // Cells count from 0 at the left column and the bottom row, so a head standing on a single
    // floor row has y = 1.
    int headX, headY;  // head cell at the end (not checked for wins)
    // Counts every segment with the head: "bbH" is 3, and an eaten apple makes it 4.
    size_t length;
};

class LevelPlayTest : public testing_support::EngineTest, public ::testing::WithParamInterface<LevelCase> {
protected:
    LevelPlayTest() { game::AddGameSubsystems(engine); }

    static Vec2 Direction(char move) {
        switch (move) {
            case 'U': return Vec2::Up();
            case 'D': return Vec2::Down();
            case 'L': return Vec2::Left();
            default: return Vec2::Right();
        }
    }
    /// Runs until the snake's lock is clear and every stone rests (at most 5 s).
    void WaitForRest(const game::SnakeController& snake) {
        // Stones are checked by their own flag and also by speed, because physics can still carry
        // one that is not making a step. The limit is on the squared speed, so 1e-4 means 0.01
        // units per second.
        auto resting = [&] {
            if (snake.isMoving) return false;
            for (auto* stone : engine.FindAll<game::Stone>())
                if (stone->isMoving || stone->rb->velocity.SqrMagnitude() > 1e-4f) return false;
            return true;
        };
        // Asks for ten resting frames in a row, and one busy frame starts the count again, since a
        // quiet frame can lie between the end of a step and the start of a fall. The 5 s limit
        // applies to each wait; on a timeout the method just returns and leaves the verdict to the
        // test's checks.
        for (int settled = 0; settled < 10;) {
            if (!host.RunUntil(resting, 5)) return;
            host.RunFrame();
            settled = resting() ? settled + 1 : 0;
        }
    }
};

TEST_P(LevelPlayTest, MovesEndAsTheLevelIsDesigned) {
    const LevelCase& c = GetParam();
    // The separator comes first, so the level has an empty header and consists of the grid alone.
    const std::string text = std::string("---\n") + c.grid;
    game::LevelParseResult parsed = game::ParseLevelText(text, c.name);
    ASSERT_TRUE(parsed) << parsed.error;
    auto level = std::make_shared<const game::LevelFile>(std::move(*parsed.level));
    ASSERT_NE(engine::Resources::Instantiate(game::LevelTemplate::Make(level, c.name)), nullptr);
    game::SnakeController* snake = engine.FindFirst<game::SnakeController>();
    ASSERT_NE(snake, nullptr);

    int won = 0, lost = 0;
    game::GameManager& manager = game::GameManager::Instance();
    // The signals are counted, not just noted, so that a second request, or a win together with a
    // loss, is caught below.
    engine::ScopedConnection a = manager.levelCompleteRequested.Connect([&](const game::PlayedLevel&) { ++won; });
    engine::ScopedConnection b = manager.gameOverRequested.Connect([&] { ++lost; });

    host.RunFrames(30);
    for (const char* m = c.moves; *m; ++m) {
        // A command sent while the snake is still moving can be dropped, so each move waits for
        // rest. The check after it stops the input once the level has ended.
        WaitForRest(*snake);
        if (won || lost) break;
        snake->TryMove(Direction(*m));
    }
    // The last move's result arrives only after its step, fall or exit run, so this waits for it;
    // cases that stay in play use up the full 5 s.
    host.RunUntil([&] { return won || lost; }, 5);
    Run(2);  // a lost snake may still be falling behind the popup

    const Outcome outcome = won ? Outcome::Won : lost ? Outcome::Lost : Outcome::Playing;
    EXPECT_EQ(outcome, c.outcome);
    EXPECT_LE(won + lost, 1);
    EXPECT_EQ(snake->bodyParts.size(), c.length);
    if (c.outcome != Outcome::Won) {
        const engine::Vec3 head = snake->GetTransform().Position();
        EXPECT_EQ(static_cast<int>(std::floor(head.x)), c.headX);
        EXPECT_EQ(static_cast<int>(std::floor(head.y)), c.headY);
    }
}

// In Exit, three moves bring the head from column 3 to 6 and the fourth enters the exit at 7.
// StoneAgainstApple keeps the head at 3 because the apple blocks the stone. FallFour and FallFive
// mark the limit of a fall: three moves take all segments past the ledge, and the head drops from
// row 5 to 1, which the snake survives, or from row 6 to 1, which loses the level.
INSTANTIATE_TEST_SUITE_P(
    Levels, LevelPlayTest,
    ::testing::Values(
        LevelCase{"Exit", ".bbH...E~~~~~~\n##############\n", "RRRR", Outcome::Won, 0, 0, 3},
        LevelCase{"AppleThenExit", ".bbHA.E~~~~~~~\n##############\n", "RRR", Outcome::Won, 0, 0, 4},
        LevelCase{"Spikes", ".bbH^...E~\n##########\n", "R", Outcome::Lost, 4, 1, 3},
        LevelCase{"Saw", ".bbH*...E~\n##########\n", "R", Outcome::Lost, 4, 1, 3},
        LevelCase{"Trap", ".bbH.x..E~\n##########\n", "RR", Outcome::Lost, 5, 1, 3},
        // A goal flag is decoration: standing on it, the head still meets the ground or the stuck
        // stone in the next cell.
        LevelCase{"GoalFlagThenGround", ".bbHG#..E~\n##########\n", "RR", Outcome::Playing, 4, 1, 3},
        LevelCase{"GoalFlagThenStuckStone", ".bbHGO#.E~\n##########\n", "RR", Outcome::Playing, 4, 1, 3},
        LevelCase{"StonePushed", ".bbHO...E~\n##########\n", "R", Outcome::Playing, 4, 1, 3},
        LevelCase{"StoneAgainstApple", ".bbHOA..E~\n##########\n", "R", Outcome::Playing, 3, 1, 3},
        LevelCase{"SpikesHoldNoSnake", ".bbH....E~\n###^^^....\n##########\n", "RR", Outcome::Lost, 5, 1, 3},
        LevelCase{"FallFour", ".bbH....E~\n####......\n..........\n..........\n..........\n##########\n", "RRR",
                  Outcome::Playing, 6, 1, 3},
        LevelCase{"FallFive", ".bbH....E~\n####......\n..........\n..........\n..........\n..........\n##########\n",
                  "RRR", Outcome::Lost, 6, 1, 3}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
