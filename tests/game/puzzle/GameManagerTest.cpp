// The game manager: grid lookup, the level's end, the gravity registry; grid gravity and snapper.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/GridLayout.h"
#include "engine/tween/Tweens.h"
#include "game/progress/UserInfo.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/GridGravity.h"
#include "game/puzzle/GridSnapper.h"
#include "game/world/GameLayers.h"
#include "tests/support/EngineFixture.h"

using engine::LogLevel;
using engine::SceneObject;
using engine::Vec3;
using game::GameManager;
using game::GridGravity;

namespace {

class GameManagerTest : public testing_support::EngineTest {
protected:
    // The layers are defined before any test body runs because Falling and Ground look up "Ground"
    // by name.
    GameManagerTest() {
        engine.AddSubsystem<engine::PhysicsWorld>();
        engine.AddSubsystem<engine::TweenManager>();
        game::GameLayers::Define();
    }
    // Makes an object that treats the "Ground" layer as support. It does not register the object
    // with the manager; tests of the registry do that themselves.
    static GridGravity& Falling(const std::string& name, Vec3 position) {
        SceneObject& o = SceneObject::Create(name);
        o.GetTransform().SetPosition(position);
        auto& g = o.AddComponent<GridGravity>();
        g.groundLayer = engine::Layers::GetMask({"Ground"});
        return g;
    }
    // The box is slightly smaller than a cell: centred at 0.5 it spans 0.05 to 0.95, so it does
    // not touch the neighbouring cells.
    static void Ground(Vec3 position) {
        SceneObject& o = SceneObject::Create("ground");
        o.SetLayer(engine::Layers::NameToLayer("Ground"));
        o.GetTransform().SetPosition(position);
        o.AddComponent<engine::BoxCollider2D>().size = {0.9f, 0.9f};
    }
};

TEST_F(GameManagerTest, FindsTheLevelsGridOnCreationOrSaysThereIsNone) {
    GameManager& without = GameManager::Instance();
    EXPECT_FALSE(without.grid);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "GameManager: Không tìm thấy Grid trong scene!"));
    // The grid is looked up when the manager is created, so a grid added later needs a new
    // manager. The frame after Destroy lets the old one go before Instance is called again.
    SceneObject::Destroy(&without.Object());
    host.RunFrame();

    auto& layout = SceneObject::Create("Grid").AddComponent<engine::GridLayout>();
    GameManager& with = GameManager::Instance();
    EXPECT_EQ(with.grid.Get(), &layout);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "GameManager: Đã tự động tìm thấy Grid."));
    EXPECT_EQ(with.level, 1);
}

TEST_F(GameManagerTest, TheLevelStartsWithTheClockRunning) {
    // A won level leaves the clock at 0, so the next level's manager has to start it in its first
    // frame, or nothing in the level would move.
    engine::Time::SetTimeScale(0);
    GameManager::Instance();
    host.RunFrame();
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);
}

TEST_F(GameManagerTest, GameOverAsksForThePopupEachTimeAndLeavesTheClockRunning) {
    GameManager& manager = GameManager::Instance();
    host.RunFrame();
    int requests = 0;
    engine::ScopedConnection c = manager.gameOverRequested.Connect([&] { ++requests; });
    manager.GameOver();
    // The second call is not swallowed: each GameOver emits its own request and writes its own log
    // line.
    manager.GameOver();
    EXPECT_EQ(requests, 2);
    EXPECT_EQ(log.Count("Game Over!"), 2);
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);
}

TEST_F(GameManagerTest, LevelCompleteStopsTheLevelAndAdvancesTheSavedLevel) {
    GameManager& manager = GameManager::Instance();
    host.RunFrame();
    SceneObject& mover = SceneObject::Create("mover");
    // A linear move of 10 units in 1 s is about 2 units along after 0.2 s. It is still under way
    // when the level ends, so a tween that kept running would show in the position check at the
    // end.
    engine::Tweens::Move(mover, {10, 0, 0}, 1).SetEase(engine::Ease::Linear);
    Run(0.2);
    std::vector<game::PlayedLevel> won;
    engine::ScopedConnection c = manager.levelCompleteRequested.Connect([&](const game::PlayedLevel& l) { won.push_back(l); });
    const int before = game::UserInfo::Instance().CurrentLevel();
    // The level played is the stored current one, so winning it moves the stored progress on by
    // exactly one.
    manager.level = before;

    manager.LevelComplete();
    ASSERT_EQ(won.size(), 1u);
    EXPECT_EQ(won[0].number, before);
    // No file was set on the manager, so the report identifies the level by its number alone, and
    // campaign is true by default.
    EXPECT_TRUE(won[0].file.empty());
    EXPECT_TRUE(won[0].campaign);
    EXPECT_EQ(engine::Time::TimeScale(), 0.f);
    EXPECT_EQ(game::UserInfo::Instance().CurrentLevel(), before + 1);
    std::vector<std::string> lines;
    for (const auto& line : log.Lines()) lines.push_back(line.text);
    const auto complete = std::find(lines.begin(), lines.end(), "Level Complete!");
    const auto current =
        std::find(lines.begin(), lines.end(), "   UserInfor.Instance.CurrentLevel=" + std::to_string(before + 1));
    ASSERT_NE(complete, lines.end());
    ASSERT_NE(current, lines.end());
    // Both lines come from the same call, and their order matters: completion is logged first,
    // then the stored level, already advanced by one.
    EXPECT_LT(complete, current);

    const Vec3 at = mover.GetTransform().Position();
    Run(1);
    EXPECT_EQ(mover.GetTransform().Position(), at);
}

TEST_F(GameManagerTest, AWinOutsideTheCampaignReportsItsLevelAndLeavesTheStoredProgress) {
    GameManager& manager = GameManager::Instance();
    host.RunFrame();
    manager.level = 0;
    manager.levelFile = "levels/mine.level";
    // With this flag off the win is still reported, with number and file as set here, but the
    // stored current level must not move, whatever the level number is.
    manager.campaignLevel = false;
    std::vector<game::PlayedLevel> won;
    engine::ScopedConnection c = manager.levelCompleteRequested.Connect([&](const game::PlayedLevel& l) { won.push_back(l); });
    const int before = game::UserInfo::Instance().CurrentLevel();

    manager.LevelComplete();
    ASSERT_EQ(won.size(), 1u);
    EXPECT_EQ(won[0].number, 0);
    EXPECT_EQ(won[0].file, "levels/mine.level");
    EXPECT_FALSE(won[0].campaign);
    EXPECT_EQ(game::UserInfo::Instance().CurrentLevel(), before);
}

TEST_F(GameManagerTest, TheClockIsAskedOfWhoeverAnswersAndSetDirectlyWhenNobodyDoes) {
    GameManager& manager = GameManager::Instance();
    std::vector<float> asked;
    // While something is connected, the manager only sends the wanted scale: 1 in its first frame
    // and 0 at the win. This listener records the values without applying them, so the clock stays
    // at the 0.5 set below.
    engine::ScopedConnection c = manager.timeScaleRequested.Connect([&](float scale) { asked.push_back(scale); });
    engine::Time::SetTimeScale(0.5f);
    host.RunFrame();
    manager.LevelComplete();
    EXPECT_EQ(asked, (std::vector<float>{1, 0}));
    EXPECT_EQ(engine::Time::TimeScale(), 0.5f) << "the answer decides, not the manager";

    // Assigning an empty connection disconnects the listener. With nobody left to answer, the next
    // LevelComplete sets the clock to 0 itself.
    c = {};
    manager.LevelComplete();
    EXPECT_EQ(engine::Time::TimeScale(), 0.f);
}

/// Counts the physics steps its object takes part in.
class StepCounter : public engine::Component {
public:
    int steps = 0;

protected:
    // FixedUpdate runs once per physics step, so a count that stands still means that no step took
    // place.
    void FixedUpdate() override { ++steps; }
};

TEST_F(GameManagerTest, PhysicsAndThePuzzleStandStillAfterTheLevelIsComplete) {
    GameManager& manager = GameManager::Instance();
    host.RunFrame();
    // A stone in mid-fall and a component of the puzzle's physics step when the level ends.
    SceneObject& stone = SceneObject::Create("stone");
    // Nothing lies below the stone, so it stays in free fall for the whole test and any step taken
    // would change its position and velocity.
    stone.GetTransform().SetPosition({0, 20, 0});
    auto& body = stone.AddComponent<engine::Rigidbody2D>();
    body.bodyType = engine::RigidbodyType2D::Dynamic;
    stone.AddComponent<engine::BoxCollider2D>().size = {0.9f, 0.9f};
    StepCounter& counter = SceneObject::Create("counter").AddComponent<StepCounter>();
    Run(0.3);
    // Both checks make sure that physics was really running before the win; without them the
    // standstill below could pass for a world that never moved.
    ASSERT_LT(body.velocity.y, -1.f) << "falling before the win";
    ASSERT_GT(counter.steps, 0);

    manager.LevelComplete();
    host.RunFrame();  // the frame that was running when the level ended may finish its steps
    const Vec3 at = stone.GetTransform().Position();
    const engine::Vec2 velocity = body.velocity;
    const int steps = counter.steps;
    Run(2);
    EXPECT_EQ(stone.GetTransform().Position(), at);
    EXPECT_EQ(body.velocity, velocity);
    EXPECT_EQ(counter.steps, steps) << "no physics step at time scale 0";

    // The next gameplay scene starts the clock again, and the world goes on from where it stood.
    engine::Time::SetTimeScale(1);
    // The fall resumes from the kept position and velocity, so a short run is enough to see the
    // stone lower and the counter higher.
    Run(0.1);
    EXPECT_LT(stone.GetTransform().Position().y, at.y);
    EXPECT_GT(counter.steps, steps);
}

TEST_F(GameManagerTest, RegistryKeepsOneEntryPerObjectAndDropsDestroyedOnes) {
    GameManager& manager = GameManager::Instance();
    GridGravity& a = Falling("a", {0.5f, 5.5f, 0});
    GridGravity& b = Falling("b", {2.5f, 5.5f, 0});
    GridGravity& sleeping = Falling("sleeping", {4.5f, 5.5f, 0});
    manager.RegisterGravityObject(&a);
    // Registering the same object again adds nothing: four calls leave three entries.
    manager.RegisterGravityObject(&a);
    manager.RegisterGravityObject(&b);
    manager.RegisterGravityObject(&sleeping);
    EXPECT_EQ(manager.gravityObjects.size(), 3u);

    // An inactive object keeps its entry, while a destroyed one loses it at the next cleanup.
    // Three entries therefore become two, a and sleeping.
    sleeping.Object().SetActive(false);
    SceneObject::Destroy(&b.Object());
    host.RunFrame();
    manager.ResetTriggerPhysic();  // drops only what is gone
    EXPECT_EQ(manager.gravityObjects.size(), 2u);

    GridGravity& c = Falling("c", {6.5f, 5.5f, 0});
    manager.RegisterGravityObject(&c);
    SceneObject::Destroy(&c.Object());
    host.RunFrame();
    // Cleared so that the message counts below cover only the two physics turns.
    log.Clear();
    // The turn meets the entry of the destroyed c, logs once, removes it and still starts the fall
    // of a. The second turn finds no dead entry, so the count stays at 1.
    manager.TriggerPhysicsTurn();
    EXPECT_EQ(log.Count("GameManager: Found null reference in gravityObjects list. Cleaning up."), 1);
    EXPECT_EQ(manager.gravityObjects.size(), 2u);
    EXPECT_TRUE(a.isFalling);
    EXPECT_FALSE(sleeping.isFalling);  // inactive objects are skipped
    manager.TriggerPhysicsTurn();
    EXPECT_EQ(log.Count("GameManager: Found null reference in gravityObjects list. Cleaning up."), 1);
}

TEST_F(GameManagerTest, GravityObjectDropsCellByCellUntilSupported) {
    Ground({0.5f, 0.5f, 0});
    GridGravity& g = Falling("g", {0.5f, 4.5f, 0});
    g.CheckForFall();
    EXPECT_TRUE(g.isFalling);
    // The repeated call must not restart the fall, or the position and time checked below would be
    // off.
    g.CheckForFall();  // already falling: nothing more
    Run(0.15);
    // The drop takes 0.1 s per cell at even speed: after 0.15 s it has covered 1.5 cells, from 4.5
    // to 3.0.
    EXPECT_NEAR(g.GetTransform().Position().y, 3.0f, 0.05f);
    ASSERT_TRUE(host.RunUntil([&] { return !g.isFalling; }, 1));
    // Three cells, from 4.5 to 1.5, take 0.3 s. The tolerance leaves room for whole game frames.
    EXPECT_NEAR(engine::Time::Now(), 0.3, 0.04);
    // The fall ends exactly on the centre of the cell above the ground, with no leftover from the
    // last frame, and further time does not move it.
    EXPECT_FLOAT_EQ(g.GetTransform().Position().y, 1.5f);
    Run(0.5);
    EXPECT_FLOAT_EQ(g.GetTransform().Position().y, 1.5f);
}

TEST_F(GameManagerTest, SnapperMovesObjectsOntoTheGridOnlyWhileLevelsAreEdited) {
    SceneObject& o = SceneObject::Create("scenery");
    o.GetTransform().SetPosition({2.5f, 3.5f, 7});
    auto& snapper = o.AddComponent<game::GridSnapper>();
    host.RunFrame();
    EXPECT_EQ(o.GetTransform().Position(), (Vec3{2.5f, 3.5f, 7}));  // during play: nothing

    game::GridSnapper::SetEditing(true);
    host.RunFrame();
    EXPECT_EQ(o.GetTransform().Position(), (Vec3{2, 4, 7}));  // halves go to the even multiple
    snapper.gridSize = 0.5f;
    // With a grid of 0.5, 1.3 is 2.6 grid units and rounds to 3, giving 1.5; -0.8 is -1.6 units
    // and rounds to -2, giving -1. The z value is left alone.
    o.GetTransform().SetPosition({1.3f, -0.8f, 7});
    host.RunFrame();
    EXPECT_EQ(o.GetTransform().Position(), (Vec3{1.5f, -1, 7}));
}

}  // namespace
