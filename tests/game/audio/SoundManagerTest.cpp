/*
 * Checks SoundManager against a simulated engine with silent clips of known length. The fixture
 * registers the clips and the manager's template, and Boot creates the manager and runs the frame
 * in which its music begins. The tests then play, pause or let time pass, and ask which sounds
 * still hold an entry of the pool. User settings live in UserInfo, apart from the manager: voices
 * already playing follow a changed setting once the matching Apply call is made.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Prefs.h"
#include "engine/core/Resources.h"
#include "game/audio/SoundManager.h"
#include "game/progress/UserInfo.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using game::SoundManager;
using game::UserInfo;

namespace {

class SoundManagerTest : public testing_support::EngineTest {
protected:
    // The lengths are what the tests count with: "win" ends after 1.5 s, and "BGM" lasts 20 s, so
    // a longer run shows that it loops.
    SoundManagerTest() {
        engine.AddSubsystem<AudioSystem>();
        AudioLibrary::Register(AudioClip::Silent("BGM", 20));
        AudioLibrary::Register(AudioClip::Silent("win", 1.5));
        AudioLibrary::Register(AudioClip::Silent("eatapple", 0.2));
        SoundManager::RegisterTemplate();
    }
    // Settings that should hold at launch must be stored before this call, since the frame it runs
    // decides whether the music starts.
    SoundManager& Boot() {
        auto* object = Resources::Instantiate("Prefabs/SoundManager");
        SoundManager& manager = *object->GetComponent<SoundManager>();
        host.RunFrame();  // Start: the music begins
        return manager;
    }
    // An entry is in use while its object is active. The music holds one too, so a result of 1
    // means that no effect is left.
    int BusyEntries(SoundManager& m) const {
        int busy = 0;
        SceneObject& pool = *m.poolTrans.Get();
        for (size_t i = 0; i < pool.ChildCount(); ++i) busy += pool.Child(i).ActiveSelf() ? 1 : 0;
        return busy;
    }
};

TEST_F(SoundManagerTest, MusicStartsLoopedAndEffectsFreeTheirEntryAfterTheyEnd) {
    SoundManager& m = Boot();
    EXPECT_TRUE(m.CheckPlayingSound("BGM"));
    EXPECT_TRUE(m.GetAudioSourceById("BGM")->loop);
    EXPECT_FLOAT_EQ(m.GetAudioSourceById("BGM")->volume, 0.7f);
    EXPECT_FLOAT_EQ(m.PlaySound("win", false, 1, 0), 1.5f);
    EXPECT_TRUE(m.CheckPlayingSound("win"));
    Run(1.5);
    // The clip's end and the freeing of its entry need not fall in the same frame, so two more
    // frames run before the check.
    host.RunFrames(2);
    EXPECT_FALSE(m.CheckPlayingSound("win"));
    EXPECT_EQ(BusyEntries(m), 1);
    Run(30);
    EXPECT_TRUE(m.CheckPlayingSound("BGM"));
}

TEST_F(SoundManagerTest, SoundOffPlaysNothingAndReturnsZero) {
    SoundManager& m = Boot();
    // No ApplySoundSetting follows, so PlaySound has to look at the setting itself.
    UserInfo::Instance().SetSoundStatus(0);
    EXPECT_EQ(m.PlaySound("win", false, 1, 0), 0);
    EXPECT_FALSE(m.CheckPlayingSound("win"));
    EXPECT_TRUE(m.CheckPlayingSound("BGM"));
    EXPECT_EQ(m.PlaySound("missing", false, 1, 0), 0);
}

TEST_F(SoundManagerTest, SettingsPauseAndResumeTheirKindOnly) {
    SoundManager& m = Boot();
    m.PlaySound("win", false, 1, 0);
    Run(0.5);
    UserInfo::Instance().SetSoundStatus(0);
    m.ApplySoundSetting();
    // The effect has played 0.5 s of its 1.5 s. Three seconds would outlast the remaining 1 s if
    // the pause did not hold it.
    Run(3);
    EXPECT_TRUE(m.CheckPlayingSound("win"));  // held, keeps its entry
    EXPECT_TRUE(m.GetAudioSourceById("BGM")->IsPlaying());
    UserInfo::Instance().SetSoundStatus(1);
    m.ApplySoundSetting();
    // Counted without the pause, this brings the effect to 1.0 s of 1.5 s; the 0.6 s below brings
    // it to 1.6 s, past its end.
    Run(0.5);
    EXPECT_TRUE(m.CheckPlayingSound("win"));
    Run(0.6);
    host.RunFrame();
    EXPECT_FALSE(m.CheckPlayingSound("win"));

    UserInfo::Instance().SetMusicStatus(0);
    m.ApplyMusicSetting();
    const float at = m.GetAudioSourceById("BGM")->Time();
    Run(2);
    EXPECT_FLOAT_EQ(m.GetAudioSourceById("BGM")->Time(), at);
    UserInfo::Instance().SetMusicStatus(1);
    m.ApplyMusicSetting();
    Run(1);
    EXPECT_GT(m.GetAudioSourceById("BGM")->Time(), at);
}

TEST_F(SoundManagerTest, MusicOffAtLaunchStartsWhenSwitchedOn) {
    // Written before Boot, so the manager finds the music switched off when it starts.
    Prefs::SetInt("Music_Burrowfig", 0);
    SoundManager& m = Boot();
    EXPECT_FALSE(m.CheckPlayingSound("BGM"));
    UserInfo::Instance().SetMusicStatus(1);
    m.ApplyMusicSetting();
    EXPECT_TRUE(m.CheckPlayingSound("BGM"));
}

TEST_F(SoundManagerTest, ResumeFromBackgroundDropsEffectsAndRestartsMusic) {
    SoundManager& m = Boot();
    engine.SetAppPaused(false);  // the notification that comes with the app's own start
    host.RunFrame();
    // Five seconds in, a restarted track (under 0.1 s) can be told from one that merely went on.
    Run(5);
    // Looped, so it cannot end by itself: if it is gone afterwards, the resume removed it.
    m.PlaySound("win", true, 1, 0);
    engine.SetAppPaused(true);
    engine.SetAppPaused(false);
    host.RunFrame();
    EXPECT_FALSE(m.CheckPlayingSound("win"));
    ASSERT_TRUE(m.CheckPlayingSound("BGM"));
    EXPECT_LT(m.GetAudioSourceById("BGM")->Time(), 0.1f);
}

TEST_F(SoundManagerTest, TimedPauseResumesInRealTimeAtTimeScaleZero) {
    SoundManager& m = Boot();
    m.PlaySound("win", true, 1, 0);
    // With scaled time standing still, a pause counted in it would never end. The checks at 1.9 s
    // and 2.1 s lie on either side of the 2 s asked for.
    Time::SetTimeScale(0);
    m.PauseSound("win", 2);
    Run(1.9);
    EXPECT_FALSE(m.GetAudioSourceById("win")->IsPlaying());
    Run(0.2);
    EXPECT_TRUE(m.GetAudioSourceById("win")->IsPlaying());
}

TEST_F(SoundManagerTest, FullPoolDropsNewSounds) {
    SoundManager& m = Boot();
    // Counting starts at 1 because the music already holds an entry. The effects loop, so none of
    // them frees its entry before the next call.
    for (int i = 1; i < SoundManager::kPoolSize; ++i) EXPECT_GT(m.PlaySound("win", true, 1, 0), 0);
    EXPECT_EQ(m.PlaySound("eatapple", false, 1, 0), 0);
    EXPECT_FALSE(m.CheckPlayingSound("eatapple"));
}

TEST_F(SoundManagerTest, SoundStartedReportsEachVoice) {
    SoundManager& m = Boot();
    std::vector<std::pair<std::string, float>> started;
    ScopedConnection c = m.soundStarted.Connect([&](const std::string& n, float v) { started.emplace_back(n, v); });
    // The same name twice must give two reports: voices are not merged by name.
    m.PlaySound("eatapple");
    m.PlaySound("eatapple");
    EXPECT_EQ(started, (std::vector<std::pair<std::string, float>>{{"eatapple", 1.f}, {"eatapple", 1.f}}));
}

}  // namespace
