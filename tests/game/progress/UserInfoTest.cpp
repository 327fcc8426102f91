#include <gtest/gtest.h>

#include "engine/core/Prefs.h"
#include "game/progress/UserInfo.h"
#include "tests/support/EngineFixture.h"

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

TEST_F(UserInfoTest, NewInstanceReReadsTheStore) {
    UserInfo::Instance().SaveLevel(12);
    UserInfo::Reset();
    SceneObject::Destroy(&UserInfo::Instance().Object());
    host.RunFrame();
    EXPECT_EQ(UserInfo::Instance().CurrentLevel(), 12);
}

TEST_F(UserInfoTest, VibrationStatusOtherThanOneReadsAsOffAndTogglesOn) {
    Prefs::SetInt("Vibrate_Burrowfig", 2);
    UserInfo& info = UserInfo::Instance();
    EXPECT_FALSE(info.GameSettings().vibration);
    info.SetVibrateStatus(UserInfo::Toggled(info.GetVibrateStatus()));
    EXPECT_EQ(Prefs::GetInt("Vibrate_Burrowfig"), 1);
    EXPECT_TRUE(info.GameSettings().vibration);
    Prefs::SetInt("Vibrate_Burrowfig", 0);
    info.GetVibrateStatus();
    EXPECT_FALSE(info.GameSettings().vibration);
}

}  // namespace
