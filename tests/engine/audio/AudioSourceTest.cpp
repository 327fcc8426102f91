/*
 * Checks how audio sources start, pause, loop and end, using silent clips and a headless mixer
 * whose voices advance with the host's frames. The tests act on the source, run a number of frames
 * and then ask the source for its state and the mixer for its voices. A clip of 0.5 s lasts 30
 * frames, so many tests look after frame 29 and again after frame 30 to pin the end to a single
 * frame. Changes to volume, mute and loop on a playing source are checked after a further frame,
 * which carries them to the voice.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessMixer.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

constexpr double kFrame = HeadlessHost::kDefaultFrameTime;

// Fixture with one speaker that has the beep as its clip. The clips are registered first, because
// the constructor then loads the beep by its resource path.
class AudioSourceTest : public testing_support::EngineTest {
protected:
    AudioSourceTest() : audio(engine.AddSubsystem<AudioSystem>()) {
        AudioLibrary::Register(AudioClip::Silent("beep", 0.5));  // 30 frames
        AudioLibrary::Register(AudioClip::Silent("click", 0.1));  // 6 frames
        source = &SceneObject::Create("Speaker").AddComponent<AudioSource>();
        source->clip = Resources::Load<AudioClip>("Sounds/beep");
    }
    // The cast is not checked at run time. It holds only while the audio system of the tests runs
    // on a HeadlessMixer.
    HeadlessMixer& Mixer() { return static_cast<HeadlessMixer&>(audio.GetMixer()); }

    AudioSystem& audio;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, ClipEndsAfterItsLength) {
    ASSERT_NE(source->clip, nullptr);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    host.RunFrames(29);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 29 * kFrame, 1e-5);
    host.RunFrame();
    EXPECT_FALSE(source->IsPlaying());
    // A finished clip goes back to time 0 and gives up its voice.
    EXPECT_EQ(source->Time(), 0);
    EXPECT_EQ(Mixer().VoiceCount(), 0u);
}

/// Plays its source on its first Update, in the middle of a frame.
class PlayOnFirstUpdate : public Component {
protected:
    // The flag keeps later frames from calling Play again, which would restart the clip and hold
    // it near its start.
    void Update() override {
        if (!played) GetComponent<AudioSource>()->Play();
        played = true;
    }
    bool played = false;
};

TEST_F(AudioSourceTest, ClipStartedDuringAFrameCountsFromThatFrame) {
    source->Object().AddComponent<PlayOnFirstUpdate>();
    // The clip gets no playing time from the frame it starts in, so it ends on the thirtieth frame
    // after this one. When Play is called between frames, the next frame already counts.
    host.RunFrame();  // plays here
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0);
    host.RunFrames(29);
    EXPECT_TRUE(source->IsPlaying());
    host.RunFrame();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PlayDelayedWaitsThenPlaysTheWholeClip) {
    source->PlayDelayed(0.25f);  // 15 frames
    host.RunFrames(5);
    // Voice 1 is the source's own. After 5 of the 15 frames about 0.167 s of the delay are left.
    EXPECT_NEAR(Mixer().DelayLeft(1), 0.25 - 5 * kFrame, 1e-6);
    host.RunFrames(10);
    EXPECT_NEAR(Mixer().DelayLeft(1), 0, 1e-6);
    // A source counts as playing while it waits, though its time stays at 0.
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0, 1e-6);  // frame times are floats: the delay ends within rounding
    host.RunFrame();
    EXPECT_NEAR(source->Time(), kFrame, 1e-5);
    // 44 frames in all: 15 of delay and 29 of the clip. The next one ends it.
    host.RunFrames(28);
    EXPECT_TRUE(source->IsPlaying());
    host.RunFrame();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, LoopingClipWrapsAndKeepsPlaying) {
    source->loop = true;
    source->Play();
    host.RunFrames(100);  // 3 1/3 lengths
    EXPECT_TRUE(source->IsPlaying());
    // 100 frames are 1.667 s. Three full passes take 1.5 s, which leaves the clip 10 frames into
    // its fourth.
    EXPECT_NEAR(source->Time(), 100 * kFrame - 1.5, 1e-4);

    source->loop = false;  // reaches the voice at the next frame; it ends at the end of this pass
    // 10 + 19 frames bring this pass to its frame 29, so the clip ends one frame later.
    host.RunFrames(19);
    EXPECT_TRUE(source->IsPlaying());
    host.RunFrame();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsThePositionUntilUnPause) {
    source->Play();
    host.RunFrames(10);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    const float held = source->Time();
    EXPECT_NEAR(held, 10 * kFrame, 1e-5);
    // Four times the clip's length, so a pause that let time run on would show.
    host.RunFrames(120);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Time(), held);
    // The paused source keeps its voice, which UnPause then continues from the held position.
    EXPECT_EQ(Mixer().VoiceCount(), 1u);

    source->UnPause();
    host.RunFrames(19);
    EXPECT_TRUE(source->IsPlaying());
    host.RunFrame();  // 10 + 20 frames of playing time
    EXPECT_FALSE(source->IsPlaying());
}

// A time scale of 0 does not slow sounds, which take the same 30 frames as before.
TEST_F(AudioSourceTest, RunsOnRealTimeAtTimeScaleZero) {
    Time::SetTimeScale(0);
    source->Play();
    host.RunFrames(29);
    EXPECT_TRUE(source->IsPlaying());
    host.RunFrame();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, AppPauseAndListenerPauseHoldEverything) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, as the lambdas capture nothing. The listener's pause
        // is global and has no use for the host.
        void (*pause)(HeadlessHost&, bool);
    };
    const Case cases[] = {
        {"app", [](HeadlessHost& h, bool p) { h.SetAppPaused(p); }},
        {"listener", [](HeadlessHost&, bool p) { AudioListener::SetPaused(p); }},
    };
    // Both cases share the source, so each must lift its pause and let the clip end before the
    // next begins.
    for (const Case& c : cases) {
        source->Play();
        host.RunFrames(10);
        c.pause(host, true);
        host.RunFrames(200);
        EXPECT_TRUE(source->IsPlaying()) << c.name;  // held, not paused by the source
        EXPECT_NEAR(source->Time(), 10 * kFrame, 1e-5) << c.name;
        c.pause(host, false);
        host.RunFrames(19);
        EXPECT_TRUE(source->IsPlaying()) << c.name;
        host.RunFrame();
        EXPECT_FALSE(source->IsPlaying()) << c.name;
    }
}

TEST_F(AudioSourceTest, VolumeMuteAndListenerVolumeReachTheVoice) {
    source->volume = 0.5f;
    source->Play();
    const VoiceId voice = 1;  // the headless mixer's first voice
    // The volume is there as soon as Play returns, before a frame has run.
    EXPECT_FLOAT_EQ(Mixer().EffectiveVolume(voice), 0.5f);
    source->mute = true;
    host.RunFrame();
    EXPECT_FLOAT_EQ(Mixer().EffectiveVolume(voice), 0);
    source->mute = false;
    source->volume = 0.8f;
    AudioListener::SetVolume(0.5f);
    host.RunFrame();
    // The source's volume times the listener's: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(Mixer().EffectiveVolume(voice), 0.4f);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.5f);
}

TEST_F(AudioSourceTest, OneShotsPlayAlongsideAndStopEndsAll) {
    source->Play();
    // The one-shot gets a voice of its own, number 2, and its own volume. The source's clip plays
    // on beside it.
    source->PlayOneShot(Resources::Load<AudioClip>("Sounds/click"), 0.5f);
    EXPECT_EQ(Mixer().VoiceCount(), 2u);
    EXPECT_FLOAT_EQ(Mixer().EffectiveVolume(2), 0.5f);
    host.RunFrames(6);  // the click is over, the beep goes on
    EXPECT_EQ(Mixer().VoiceCount(), 1u);
    EXPECT_TRUE(source->IsPlaying());
    source->PlayOneShot(Resources::Load<AudioClip>("Sounds/click"));
    // Stop ends the new click together with the beep, so no voice is left.
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(Mixer().VoiceCount(), 0u);
    source->PlayOneShot(nullptr);
    EXPECT_TRUE(log.ContainsFailure("PlayOneShot was called with a null AudioClip on Speaker (scene object)"));
}

TEST_F(AudioSourceTest, DeactivatingTheObjectStopsAndPlayOnAwakePlaysOnActivation) {
    source->Play();
    source->Object().SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(Mixer().VoiceCount(), 0u);
    // On an inactive object Play only logs a warning and starts no voice.
    source->Play();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Can not play a disabled audio source: Speaker (scene object)"));
    EXPECT_EQ(Mixer().VoiceCount(), 0u);

    // Set while the object is inactive, so that the activation below finds it.
    source->playOnAwake = true;
    source->Object().SetActive(true);
    EXPECT_TRUE(source->IsPlaying());
    // Destroying the object while its clip plays must free the voice too. The source is not
    // touched after this.
    SceneObject::Destroy(&source->Object());
    host.RunFrame();
    EXPECT_EQ(Mixer().VoiceCount(), 0u);
}

TEST_F(AudioSourceTest, PlayRestartsFromTheBeginning) {
    source->Play();
    host.RunFrames(20);
    // The second Play takes the place of the first and does not add a voice. The 29 frames below
    // would run past the end if the clip had gone on from frame 20.
    source->Play();
    EXPECT_EQ(source->Time(), 0);
    EXPECT_EQ(Mixer().VoiceCount(), 1u);
    host.RunFrames(29);
    EXPECT_TRUE(source->IsPlaying());
}

}  // namespace
