#include <gtest/gtest.h>

#include <set>

#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "game/progress/UserInfo.h"
#include "game/world/GridManager.h"
#include "game/world/LevelManager.h"
#include "game/world/ToolCheat.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using game::LevelManager;
using game::UserInfo;

namespace {

// The last campaign level. A stored level of 71 or more means that the campaign is over and
// replays begin.
constexpr int kTotal = 70;

class LevelOrderTest : public testing_support::EngineTest {
protected:
    UserInfo& Info() { return UserInfo::Instance(); }
    /// A new gameplay scene: a fresh UserInfo re-reads the store.
    int StartLevel() {
        UserInfo::Reset();
        return LevelManager::ChooseLevelToPlay(Info(), kTotal);
    }
};

TEST_F(LevelOrderTest, CampaignLevelsPlayAsStored) {
    // The first level, one from the middle and the last; 70 itself still counts as campaign.
    for (int level : {1, 12, 70}) {
        Info().SaveLevel(level);
        EXPECT_EQ(StartLevel(), level);
    }
    EXPECT_FALSE(Prefs::HasKey("CurrentPlay"));
}

TEST_F(LevelOrderTest, FirstReplayDrawsFromThreeToSeventyWithoutSkippedLevels) {
    std::set<int> drawn;
    for (uint32_t seed = 0; seed < 400; ++seed) {
        // Each seed needs a store without replay values. Otherwise the level drawn for the
        // previous seed would simply be served again.
        Prefs::Install(nullptr);
        Random::Seed(seed);
        Info().SaveLevel(71);
        const int replay = StartLevel();
        EXPECT_GE(replay, 3);
        EXPECT_LE(replay, 70);
        EXPECT_FALSE(replay == 11 || replay == 22 || replay == 31 || replay == 2);
        EXPECT_EQ(Prefs::GetInt("CurrentPlay"), replay);
        drawn.insert(replay);
    }
    // 65 levels can be drawn (68 from 3 to 70, less three skipped), so 400 draws pass 50 distinct
    // ones with room to spare.
    EXPECT_GT(drawn.size(), 50u);  // the whole range is reachable, not one fixed level
}

TEST_F(LevelOrderTest, ReplayDrawsOverManySeedsGiveEveryAllowedLevelButTheOneJustFinished) {
    // The draw after a finished replay f, over many seeds, is exactly every level of [3, 70] other
    // than 11, 22, 31 and f: the ends of the range included, f never repeated. f = 2 is the state
    // of a store with no replay values yet.
    std::set<int> allowed;
    for (int level = 3; level <= 70; ++level)
        if (level != 11 && level != 22 && level != 31) allowed.insert(level);
    for (int finished : {2, 3, 40, 70}) {
        SCOPED_TRACE(finished);
        std::set<int> drawn;
        // 3000 draws over at most 65 levels average about 46 each, so a level that never appears
        // is unreachable rather than unlucky. The seeds are fixed, which makes the result
        // repeatable.
        for (uint32_t seed = 0; seed < 3000; ++seed) {
            Prefs::Install(nullptr);
            Random::Seed(seed);
            Info().SaveLevel(75);
            // Equal current and last values mean that the stored replay is finished, which forces
            // a new draw. After the draw they differ, so the second StartLevel below returns the
            // same level.
            Info().SetCurrentLevelPlay(finished);
            Info().SetLastLevelPlay(finished);
            const int replay = StartLevel();
            drawn.insert(replay);
            ASSERT_EQ(Prefs::GetInt("CurrentPlay"), replay);
            ASSERT_EQ(StartLevel(), replay) << "served again until finished";
        }
        std::set<int> expected = allowed;
        // For 2 this removes nothing and all 65 levels are expected; for 3, 40 and 70 it leaves
        // 64.
        expected.erase(finished);
        EXPECT_EQ(drawn, expected);
    }
}

TEST_F(LevelOrderTest, ReplayIsServedAgainUntilGoneOnFromTheWinPopup) {
    Random::Seed(7);
    Info().SaveLevel(71);
    const int first = StartLevel();
    // Lose and restart: same replay level.
    EXPECT_EQ(StartLevel(), first);
    // Win and go home: the counter moves on, the replay level stays.
    Info().AdvanceToNextLevel();
    EXPECT_EQ(StartLevel(), first);
    EXPECT_EQ(Info().CurrentLevel(), 72);
    // Win and press next: a different one is drawn.
    Info().AdvanceToNextLevel();
    // Records the current replay level as the last one played. Without this step the next
    // StartLevel would serve the same level again, as it does above.
    LevelManager::FinishReplayLevel(Info(), kTotal);
    const int second = StartLevel();
    EXPECT_NE(second, first);
    EXPECT_EQ(Prefs::GetInt("LastPlay"), first);
}

TEST_F(LevelOrderTest, FinishingACampaignLevelLeavesReplayValuesAlone) {
    Info().SaveLevel(70);
    // Level 70 is not past the total, so the call must write nothing.
    LevelManager::FinishReplayLevel(Info(), kTotal);
    EXPECT_FALSE(Prefs::HasKey("LastPlay"));
}

TEST_F(LevelOrderTest, LoadLevelInstantiatesAndReportsTheRegistry) {
    Resources::RegisterTemplate("Level/Level_3", "Level_3",
                                [](SceneObject& root) { root.AddComponent<game::GridManager>(); });
    Resources::RegisterTemplate("Level/Level_4", "Level_4", [](SceneObject&) {});
    LevelManager& manager = LevelManager::Instance();
    manager.LoadLevel(3);
    ASSERT_TRUE(manager.loadedLevelInstance);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Load Level/Level_3 level 3 - go: Level_3"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "loadedLevelInstance->Level_3 (scene object)"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Found GridManager in new level prefab."));

    manager.OnExitLevel();
    host.RunFrame();
    EXPECT_FALSE(manager.loadedLevelInstance);
    manager.LoadLevel(4);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "GridManager component not found on loaded level: Level_4. "
                                                "Grid functionality might be missing."));
}

TEST_F(LevelOrderTest, MissingTemplateLogsAndKeepsThePreviousLevel) {
    Resources::RegisterTemplate("Level/Level_5", "Level_5", [](SceneObject&) {});
    LevelManager& manager = LevelManager::Instance();
    manager.LoadLevel(5);
    // Copied before the failing loads, to show that a missing template neither clears nor replaces
    // the level already there.
    Handle<SceneObject> loaded = manager.loadedLevelInstance;
    for (int missing : {0, 99}) {
        manager.LoadLevel(missing);
        EXPECT_TRUE(log.Contains(LogLevel::Error,
                                 "Failed to load level prefab at path: Level/Level_" + std::to_string(missing) + "."));
        EXPECT_EQ(manager.loadedLevelInstance, loaded);
    }
}

TEST_F(LevelOrderTest, LevelManagerDestroysItsLevelWithIt) {
    Resources::RegisterTemplate("Level/Level_6", "Level_6", [](SceneObject&) {});
    LevelManager& manager = LevelManager::Instance();
    manager.LoadLevel(6);
    // The copy outlives the manager, whose own field must not be read after its destruction.
    Handle<SceneObject> level = manager.loadedLevelInstance;
    SceneObject::Destroy(&manager.Object());
    // Two frames leave room for a destroy that is requested during the manager's teardown.
    host.RunFrames(2);
    EXPECT_FALSE(level);
}

}  // namespace

namespace {

class ToolCheatTest : public testing_support::EngineTest {
protected:
    ToolCheatTest() {
        auto& o = SceneObject::Create("cheat");
        cheat = &o.AddComponent<game::ToolCheat>();
        field = &o.AddComponent<engine::Text>();
        cheat->inputField = field;
    }
    game::ToolCheat* cheat;
    engine::Text* field;
};

TEST_F(ToolCheatTest, ParsesSignedDecimalsWithWhiteSpaceOnly) {
    struct Case {
        const char* text;
        std::optional<int> level;
    };
    // Spaces around the number and one sign are accepted, but the whole text has to be used up, so
    // "12a" fails. 99999999999 does not fit an int and gives no value instead of a wrapped one.
    for (const Case c : {Case{"12", 12}, Case{"  -3 ", -3}, Case{"+7", 7}, Case{"abc", std::nullopt},
                         Case{"12a", std::nullopt}, Case{"", std::nullopt}, Case{"99999999999", std::nullopt},
                         Case{"+-1", std::nullopt}}) {
        EXPECT_EQ(game::ToolCheat::ParseLevelNumber(c.text), c.level) << c.text;
    }
}

TEST_F(ToolCheatTest, StoresTheLevelAndRequestsARestart) {
    int restarts = 0;
    // Declared after the counter, so the connection is cut before the counter it captures goes out
    // of scope.
    engine::ScopedConnection c = cheat->restartRequested.Connect([&] {
        EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 12);  // stored before the request
        ++restarts;
    });
    field->text = "abc";
    cheat->OnLoadLevelSelected();
    // Text that is not a number must neither reach the store nor trigger a restart.
    EXPECT_FALSE(Prefs::HasKey("CurrentLevel"));
    EXPECT_EQ(restarts, 0);
    field->text = "12";
    cheat->OnLoadLevelSelected();
    EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 12);
    EXPECT_EQ(restarts, 1);
}

}  // namespace
