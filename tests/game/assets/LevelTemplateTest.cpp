/*
 * Loads level files through the engine and inspects the objects, colliders and components they
 * turn into. Load registers a fixture with LevelResources and instantiates the template at the
 * path it gets back; tests then find children by names built from kind and cell, such as
 * 'Apple_3_2'. Some checks read the level as built, others run the engine first so that physics
 * and triggers can act. The last tests follow broken files through direct registration, the
 * campaign folder and LevelManager, where a refusal gives no level and is looked for in the log.
 */
#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/GridLayout.h"
#include "engine/render/SpriteMask.h"
#include "game/assets/LevelResources.h"
#include "game/flow/GameRuntime.h"
#include "game/world/BodyPartInfo.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/PlayerMaskTrigger.h"
#include "game/puzzle/SnakeController.h"
#include "game/puzzle/Stone.h"
#include "game/world/Apple.h"
#include "game/world/CellAnchor.h"
#include "game/world/GridManager.h"
#include "game/world/Portal.h"
#include "game/world/SawRotate.h"
#include "game/world/SnapGrid.h"
#include "game/world/Trap.h"
#include "game/world/LevelManager.h"
#include "tests/support/EngineFixture.h"

using engine::LogLevel;
using engine::SceneObject;
using engine::Vec2;

namespace {

std::filesystem::path Fixture(const char* name) {
    return std::filesystem::path(BURROWFIG_TESTS_DIR) / "fixtures" / "levels" / "presentation" / name;
}

// Expected places come from the game's own CellAnchor, so the table below names cells and follows
// if the anchor point changes.
Vec2 Anchor(int x, int y) { return game::CellAnchor(x, y).XY(); }

class LevelTemplateTest : public testing_support::EngineTest {
protected:
    // The base class has already built the engine here. The game's subsystems must exist before a
    // test loads a level, since the tests reach GameManager and LevelManager through their
    // instances.
    LevelTemplateTest() { game::AddGameSubsystems(engine); }

    SceneObject* Load(const char* fixture) {
        auto path = game::LevelResources::RegisterLevelFile(Fixture(fixture));
        // EXPECT rather than ASSERT, because ASSERT can only be used in functions that return
        // void. A failed registration therefore returns null, and callers must check for it before
        // using the level.
        EXPECT_TRUE(path.has_value());
        return path ? engine::Resources::Instantiate(*path) : nullptr;
    }
};

// What one named child must look like. Position and collider centre are separate because they can
// be given differently: Apple_2_3 is placed at (2.5, 3.5) while its box is expected at Anchor(2,
// 3). Without a collider, the trigger flag and the centre are not read.
struct Expected {
    const char* name;
    const char* tag;
    const char* layer;
    Vec2 position;
    bool collider;
    bool trigger;
    Vec2 colliderCentre;  // world centre of the box; the lattice point of the cell
};

TEST_F(LevelTemplateTest, FixtureBuildsEveryKindWithItsTagLayerAndPlace) {
    SceneObject* level = Load("every_kind.txt");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->Name(), "every_kind");
    EXPECT_NE(level->GetComponent<game::GridManager>(), nullptr);
    auto* layout = level->GetComponent<engine::GridLayout>();
    ASSERT_NE(layout, nullptr);
    // Building the level has already handed its grid to GameManager, before any frame runs.
    EXPECT_EQ(game::GameManager::Instance().grid.Get(), layout);

    const Expected table[] = {
        {"Wall_0_0", "Wall", "Ground", Anchor(0, 0), true, false, Anchor(0, 0)},
        {"Wall_8_2", "Wall", "Ground", Anchor(8, 2), true, false, Anchor(8, 2)},
        {"Apple_3_2", "Apple", "Ground", Anchor(3, 2), true, false, Anchor(3, 2)},
        {"Apple_2_3", "Apple", "Ground", {2.5f, 3.5f}, true, false, Anchor(2, 3)},
        {"Stone_1_2", "Stone", "Stone", Anchor(1, 2), true, false, Anchor(1, 2)},
        {"Spikes_5_2", "Kill", "Ground", Anchor(5, 2), true, false, Anchor(5, 2)},
        {"TrapTrigger_5_2", "Untagged", "Ignore Raycast", Anchor(5, 2), true, true, Anchor(5, 2)},
        {"Saw_5_3", "Saw", "Default", Anchor(5, 3), true, false, Anchor(5, 3)},
        {"SawGuard_5_3", "Kill", "Ground", Anchor(5, 3), true, false, Anchor(5, 3)},
        {"TrapTrigger_5_3", "Untagged", "Ignore Raycast", Anchor(5, 3), true, true, Anchor(5, 3)},
        {"Trap_6_2", "Untagged", "Ignore Raycast", Anchor(6, 2), true, true, Anchor(6, 2)},
        {"Exit_8_3", "Mask", "Default", Anchor(8, 3), true, true, Anchor(8, 3)},
        {"Goal_8_4", "Goal", "Default", Anchor(8, 4), false, false, {}},
        {"Scenery_5_4", "Untagged", "Default", Anchor(5, 4), false, false, {}},
        {"Passage_9_2", "Untagged", "Default", Anchor(9, 2), false, false, {}},
        {"Snake", "Player", "SnakeBody", Anchor(2, 1), true, false, Anchor(2, 1)},
    };
    for (const Expected& e : table) {
        SCOPED_TRACE(e.name);
        SceneObject* o = level->FindChild(e.name);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->Tag(), e.tag);
        EXPECT_EQ(engine::Layers::LayerToName(o->Layer()), e.layer);
        EXPECT_NEAR(o->GetTransform().Position().x, e.position.x, 1e-5f);
        EXPECT_NEAR(o->GetTransform().Position().y, e.position.y, 1e-5f);
        auto* box = o->GetComponent<engine::BoxCollider2D>();
        // Checks both ways: a missing box fails, and so does a box on an object that should have
        // none, such as Goal_8_4.
        ASSERT_EQ(box != nullptr, e.collider);
        if (!box) continue;
        EXPECT_EQ(box->isTrigger, e.trigger);
        EXPECT_NEAR(box->Bounds().Center().x, e.colliderCentre.x, 1e-5f);
        EXPECT_NEAR(box->Bounds().Center().y, e.colliderCentre.y, 1e-5f);
        // The box must stay narrower than one unit, the distance the raycasts below use to look
        // one cell ahead.
        EXPECT_LT(box->Bounds().Size().x, 1.f);
    }

    auto* stoneBody = level->FindChild("Stone_1_2")->GetComponent<engine::Rigidbody2D>();
    // Dynamic lets physics move the stone, and the frozen rotation keeps it from tipping while it
    // does.
    EXPECT_EQ(stoneBody->bodyType, engine::RigidbodyType2D::Dynamic);
    EXPECT_EQ(stoneBody->constraints, engine::RigidbodyConstraints2D::FreezeRotation);
    EXPECT_NE(level->FindChild("Stone_1_2")->GetComponent<game::Stone>(), nullptr);
    EXPECT_TRUE(level->FindChild("Apple_2_3")->GetComponent<game::Apple>()->isHovering);
    EXPECT_FALSE(level->FindChild("Apple_3_2")->GetComponent<game::Apple>()->isHovering);
    EXPECT_NE(level->FindChild("SawBlade_5_3")->GetComponent<game::SawRotate>(), nullptr);
    EXPECT_NE(level->FindChild("Trap_6_2")->GetComponent<game::Trap>(), nullptr);
    EXPECT_NE(level->FindChild("Scenery_5_4")->GetComponent<game::SnapGrid>(), nullptr);
    // The world's pieces are given the level's own grid as the level is built.
    std::vector<const engine::Handle<engine::GridLayout>*> grids;
    // Pointers to the handles are collected so that four component types share one check. The
    // count of seven matters: without it a piece that lost its component would simply drop out of
    // the loop and the test would still pass.
    for (auto* c : level->GetComponentsInChildren<game::Apple>()) grids.push_back(&c->grid);
    for (auto* c : level->GetComponentsInChildren<game::Trap>()) grids.push_back(&c->grid);
    for (auto* c : level->GetComponentsInChildren<game::Portal>()) grids.push_back(&c->grid);
    for (auto* c : level->GetComponentsInChildren<game::SnapGrid>()) grids.push_back(&c->grid);
    EXPECT_EQ(grids.size(), 7u);  // two apples, the traps of the spikes, the saw and the trap, an exit, a tuft
    for (const auto* grid : grids) EXPECT_EQ(grid->Get(), layout);

    // The exit's mask covers both passage cells and is hidden from the first frame.
    auto* exit = level->FindChild("Exit_8_3")->GetComponent<game::PlayerMaskTrigger>();
    ASSERT_NE(exit, nullptr);
    SceneObject* mask = exit->mask.Get();
    ASSERT_NE(mask, nullptr);
    // One sprite mask for each passage cell, (9, 3) and (9, 2). The contents are checked before
    // the frame below, after which the mask object is inactive.
    EXPECT_EQ(mask->GetComponentsInChildren<engine::SpriteMask>().size(), 2u);
    EXPECT_NE(mask->FindChild("PassageMask_9_3"), nullptr);
    EXPECT_NE(mask->FindChild("PassageMask_9_2"), nullptr);
    host.RunFrame();
    EXPECT_FALSE(mask->ActiveSelf());

    auto* snake = level->FindChild("Snake")->GetComponent<game::SnakeController>();
    ASSERT_NE(snake, nullptr);
    EXPECT_EQ(snake->bodyParts.size(), 3u);
    // The mask leaves out SnakeBody, the layer of the snake object, so a support query with it
    // does not find the snake itself.
    EXPECT_EQ(snake->groundLayer, engine::Layers::GetMask({"Ground", "Stone"}));
    EXPECT_EQ(snake->ghostPool.size(), 20u);
}

TEST_F(LevelTemplateTest, SupportAndHazardsAreSeenAsTheRulesExpect) {
    SceneObject* level = Load("every_kind.txt");
    ASSERT_NE(level, nullptr);
    // Gives physics time to act, so the stone's cell is read after it could have fallen. The
    // snake's head is at (2, 1), and the stone in (1, 2) rests on the body cell to its left.
    Run(1.0);
    // The stone settles on the snake's body and stays in its cell.
    SceneObject* stone = level->FindChild("Stone_1_2");
    auto* layout = level->GetComponent<engine::GridLayout>();
    EXPECT_EQ(layout->WorldToCell(stone->GetTransform().Position()), (engine::CellPos{1, 2, 0}));
    EXPECT_EQ(stone->GetComponent<game::Stone>()->CheckGroundOrSnakeBelow(), game::Stone::GroundType::SnakeBody);

    // Under a spike or saw cell the snake's support test finds only a "Kill" collider.
    auto* snake = level->GetComponentInChildren<game::SnakeController>();
    for (Vec2 cell : {Anchor(5, 2), Anchor(5, 3)}) {
        // Both cells hold several colliders, and the layer mask picks the right one. In (5, 2) the
        // spikes are on Ground and the trap trigger on Ignore Raycast; in (5, 3) the saw is on
        // Default, so its guard on Ground is what answers with 'Kill'.
        engine::Collider* support = engine::Physics2D::OverlapCircle(cell, 0.1f, snake->groundLayer);
        ASSERT_NE(support, nullptr);
        EXPECT_EQ(support->Object().Tag(), "Kill") << support->Object().Name();
    }
    // The head's look-ahead meets the saw as "Saw", and passes over traps.
    auto sawHits = engine::Physics2D::RaycastAll(Anchor(4, 3), {1, 0}, 1);
    ASSERT_FALSE(sawHits.empty());
    EXPECT_EQ(sawHits.front().Object()->Tag(), "Saw");
    for (const auto& hit : engine::Physics2D::RaycastAll(Anchor(5, 2), {1, 0}, 1))
        EXPECT_NE(hit.Object()->Name(), "Trap_6_2");
}

TEST_F(LevelTemplateTest, TrapSensesOnlyTheSegmentInItsOwnCell) {
    SceneObject* level = Load("trap_ahead.txt");
    ASSERT_NE(level, nullptr);
    bool over = false;
    // The connection is declared after the flag it writes to, so it is destroyed first and the
    // callback cannot run on a dead variable.
    engine::ScopedConnection c = game::GameManager::Instance().gameOverRequested.Connect([&] { over = true; });
    auto* snake = level->GetComponentInChildren<game::SnakeController>();
    Run(0.5);  // the head stands right next to the trap
    // Being next to the trap must not count, so no segment may be marked and no game over
    // requested before the move.
    for (auto& part : snake->bodyParts) EXPECT_FALSE(part->GetComponent<game::BodyPartInfo>()->isDeath);
    EXPECT_FALSE(over);
    // One step right takes the head into the trap's cell, while the second segment moves up to
    // where the head stood. Only the first may then be marked, though the snake as a whole counts
    // as dead.
    snake->TryMove({1, 0});
    Run(0.3);
    EXPECT_TRUE(snake->bodyParts[0]->GetComponent<game::BodyPartInfo>()->isDeath);
    EXPECT_FALSE(snake->bodyParts[1]->GetComponent<game::BodyPartInfo>()->isDeath);
    EXPECT_TRUE(snake->IsDeath);
    EXPECT_TRUE(over);
}

TEST_F(LevelTemplateTest, BrokenFileLogsItsErrorLineAndGivesNoLevel) {
    EXPECT_FALSE(game::LevelResources::RegisterLevelFile(Fixture("broken.txt")));
    const std::string line = Fixture("broken.txt").string() + ":4:6: error: unknown cell 'Q'";
    EXPECT_TRUE(log.Contains(LogLevel::Error, line));
    EXPECT_FALSE(game::LevelResources::RegisterLevelFile(Fixture("no_such_level.txt")));
}

TEST_F(LevelTemplateTest, CampaignProviderLoadsGoodFilesAndRefusesBrokenOnes) {
    const testing_support::TempDir temp("burrowfig-campaign");
    const auto& dir = temp.path;
    std::filesystem::copy_file(Fixture("apple_and_stone.txt"), dir / "Level_1.txt");
    std::filesystem::copy_file(Fixture("broken.txt"), dir / "Level_2.txt");
    // Load accepts this same fixture in the tests above; only the campaign folder insists on a
    // solution.
    std::filesystem::copy_file(Fixture("every_kind.txt"), dir / "Level_3.txt");  // no solution
    game::LevelResources::RegisterCampaign(dir);

    EXPECT_NE(engine::Resources::LoadTemplate("Level/Level_1"), nullptr);
    // The template is named after the campaign file, not after the fixture it was copied from.
    EXPECT_EQ(engine::Resources::LoadTemplate("Level/Level_1")->name, "Level_1");
    EXPECT_EQ(engine::Resources::LoadTemplate("Level/Level_2"), nullptr);
    // The error line names the file, line and column.
    const std::string broken = (dir / "Level_2.txt").string() + ":";
    bool named = false;
    // Matches the start of the line and the error marker only, so the check does not depend on
    // where in the file the fault is.
    for (const auto& l : log.Lines())
        named |=
            l.level == LogLevel::Error && l.text.starts_with(broken) && l.text.find(": error: ") != std::string::npos;
    EXPECT_TRUE(named);
    EXPECT_EQ(engine::Resources::LoadTemplate("Level/Level_3"), nullptr);
    EXPECT_EQ(engine::Resources::LoadTemplate("Level/Level_4"), nullptr);
    // The name has to match exactly: a leading zero does not lead to Level_1.
    EXPECT_EQ(engine::Resources::LoadTemplate("Level/Level_01"), nullptr);

    // Through the level loader a broken level is a missing template: an error line, no level.
    game::LevelManager::Instance().LoadLevel(2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Failed to load level prefab at path: Level/Level_2."));
    // A failed load leaves no level instance behind, and it does not stop the next call from
    // loading level 1.
    EXPECT_FALSE(game::LevelManager::Instance().loadedLevelInstance);
    game::LevelManager::Instance().LoadLevel(1);
    ASSERT_TRUE(game::LevelManager::Instance().loadedLevelInstance);
    EXPECT_EQ(game::LevelManager::Instance().loadedLevelInstance->Name(), "Level_1");
    std::filesystem::remove_all(dir);
}

}  // namespace
