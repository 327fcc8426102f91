/*
 * Checks the UserInfo singleton against the preferences beneath it: its defaults, the step to the
 * next level after a win, and how the vibration status reaches the game settings. Values go in
 * through UserInfo or straight through Prefs and are read back from the other side. One test swaps
 * the in-memory store for an SQLite file and counts commits in the file itself. The store must be
 * installed before UserInfo::Instance() is first used in that test, so that the writes land in the
 * file.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Prefs.h"
#include "engine/core/SqlitePrefsStore.h"
#include "game/progress/UserInfo.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

using namespace engine;
using game::UserInfo;

namespace {

// Each test's engine starts with a fresh in-memory store and no UserInfo on record.
using UserInfoTest = testing_support::EngineTest;

TEST_F(UserInfoTest, FreshInstallStartsOnLevelOneWithEverythingOn) {
    UserInfo& info = UserInfo::Instance();
    EXPECT_EQ(info.CurrentLevel(), 1);
    EXPECT_EQ(info.GetMusicStatus(), 1);
    EXPECT_EQ(info.GetSoundStatus(), 1);
    EXPECT_EQ(info.GetVibrateStatus(), 1);
    EXPECT_TRUE(info.GameSettings().vibration);
    EXPECT_EQ(info.GetCurrentPlay(), 2);
    EXPECT_EQ(info.GetLastLevelPlay(), 2);
}

TEST_F(UserInfoTest, AdvancingRecordsWonLevelsUpToOneHundred) {
    struct Case {
        int level;
        int expectedWin;  // "Win_Level" afterwards
    };
    // The cases share one store, so their order matters. The last one starts with Win_Level at 100
    // from the case before; advancing from 101 moves CurrentLevel to 102 while Win_Level stays at
    // 100.
    for (const Case c : {Case{1, 1}, Case{100, 100}, Case{101, 100}}) {
        SCOPED_TRACE(c.level);
        UserInfo& info = UserInfo::Instance();
        info.SaveLevel(c.level);
        info.AdvanceToNextLevel();
        EXPECT_EQ(info.CurrentLevel(), c.level + 1);
        EXPECT_EQ(Prefs::GetInt("CurrentLevel"), c.level + 1);
        EXPECT_EQ(Prefs::GetInt("Win_Level"), c.expectedWin);
        EXPECT_TRUE(log.Contains(LogLevel::Info, "level ++"));
    }
}

TEST_F(UserInfoTest, AWinReachesTheFileInOneTransaction) {
    const testing_support::TempDir dir;
    const auto file = dir.path / "prefs.sqlite";
    Prefs::Install(std::make_unique<SqlitePrefsStore>(file));
    UserInfo::Instance().SaveLevel(9);
    // Each write transaction moves the file change counter in the database header by one.
    auto commits = [&] {
        // Reopened on each call to read what is on disk now. The counter is big-endian in bytes 24
        // to 27, so 0, 0, 1, 2 reads as 258.
        std::ifstream in(file, std::ios::binary);
        unsigned char header[28] = {};
        in.read(reinterpret_cast<char*>(header), sizeof header);
        return header[24] << 24 | header[25] << 16 | header[26] << 8 | header[27];
    };
    // Taken after SaveLevel(9), so that the setup's own write is not counted.
    const int before = commits();

    UserInfo::Instance().AdvanceToNextLevel();

    // The win changes two keys; committing them separately would move the counter by two.
    EXPECT_EQ(commits(), before + 1);
    EXPECT_FALSE(Prefs::Store().HasPendingChanges());
    // What another process opening the file now sees: the win and the level it unlocks.
    SqlitePrefsStore second(file);
    EXPECT_EQ(second.GetInt(game::ProgressStore::kCurrentLevel), 10);
    EXPECT_EQ(second.GetInt(game::ProgressStore::kWinLevel), 9);
}

TEST_F(UserInfoTest, NewInstanceReReadsTheStore) {
    UserInfo::Instance().SaveLevel(12);
    UserInfo::Reset();
    SceneObject::Destroy(&UserInfo::Instance().Object());
    // Running a frame completes the destruction, so the next Instance() has to get 12 from the
    // store and not from an old object.
    host.RunFrame();
    EXPECT_EQ(UserInfo::Instance().CurrentLevel(), 12);
}

TEST_F(UserInfoTest, VibrationStatusOtherThanOneReadsAsOffAndTogglesOn) {
    // Written before UserInfo is first used here, so it meets the odd value from the start.
    // Toggled(2) then gives 1.
    Prefs::SetInt("Vibrate_Burrowfig", 2);
    UserInfo& info = UserInfo::Instance();
    EXPECT_FALSE(info.GameSettings().vibration);
    info.SetVibrateStatus(game::ProgressStore::Toggled(info.GetVibrateStatus()));
    EXPECT_EQ(Prefs::GetInt("Vibrate_Burrowfig"), 1);
    EXPECT_TRUE(info.GameSettings().vibration);
    Prefs::SetInt("Vibrate_Burrowfig", 0);
    // The value was changed behind UserInfo's back, so the status is read once through the getter
    // before the settings are checked; its result is not needed.
    info.GetVibrateStatus();
    EXPECT_FALSE(info.GameSettings().vibration);
}

}  // namespace
