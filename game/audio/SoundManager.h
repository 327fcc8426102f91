#pragma once
// Sound effects and background music through a fixed pool of audio players. Effects play only while
// the sound setting is on, music only while the music setting is on. Survives scene changes.
#include <functional>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Signal.h"
#include "game/common/KV_Singleton.h"

namespace game {

/// One pool entry: free while its object is inactive, busy (named after its sound) while active.
class PlayingSound : public engine::Component {
public:
    engine::Handle<engine::AudioSource> audioSource;
    bool isPause = false;
    engine::RoutineHandle unpauseRoutine;

    void Init(const std::string& soundId, std::shared_ptr<const engine::AudioClip> audioClip, bool isLoop,
              float clipVolume, float delayTime);
    void StopPlaying();
    /// pauseTime > 0: unpause by itself after that many seconds of real time.
    void Pause(float pauseTime);
    void Unpause();
    bool IsBusy() const { return Object().ActiveSelf(); }

protected:
    void Update() override;

private:
    engine::Routine AutoUnpause(float time);
};

class SoundManager : public PersistentSingleton<SoundManager> {
public:
    static constexpr const char* kClassName = "SoundManager";
    /// Entries of the pool the "Prefabs/SoundManager" template carries.
    static constexpr int kPoolSize = 16;

    engine::Handle<engine::SceneObject> poolTrans;
    bool isFirst = true;
    std::string BG_MUSIC_NAME = "BGM";

private:
    engine::Signal<const std::string&, float> soundStarted_;

public:
    /// Each sound or music that starts on an entry: its name and volume.
    const engine::SignalSink<const std::string&, float> soundStarted{soundStarted_};

    /// Registers "Prefabs/SoundManager": the manager with its pool of inactive entries.
    static void RegisterTemplate();

    void PlaySound(const std::string& soundName) { PlaySound(soundName, false, 1, 0); }
    /// Returns the clip's length in seconds, or 0 when nothing was played.
    float PlaySound(const std::string& soundName, bool isLoop, float clipVolume, float delayTime);
    void PlayMusic(const std::string& soundName) { PlayMusic(soundName, 1); }
    void PlayMusic(const std::string& soundName, float volume);
    void PlayBGM() { PlayMusic(BG_MUSIC_NAME, 0.7f); }

    void StopAllSound(const std::string& exceptionId);
    void StopSound(const std::string& soundId);
    bool CheckPlayingSound(const std::string& soundId) const;
    engine::AudioSource* GetAudioSourceById(const std::string& soundId) const;
    void PauseSound(const std::string& soundId, float pauseTime);
    void UnpauseSound(const std::string& soundId);
    void PauseAllSound(float pauseTime);
    void UnpauseAllSound();
    void PauseBGM(float pauseTime);
    void UnpauseBGM();
    void ApplyMusicSetting();
    void ApplySoundSetting();
    /// Runs `act` after `frame` frame ends (at once for 0).
    void StartDelayAction(int frame, std::function<void()> act);
    PlayingSound* GetPlayingSoundFromPool() const;

protected:
    void Awake() override;
    void Start() override;
    void OnAppPause(bool paused) override;

private:
    /// The clip now playing on a free entry, or null (no free entry, no such clip).
    std::shared_ptr<engine::AudioClip> Play(const std::string& soundName, bool isLoop, float volume, float delayTime);
    template <class F>
    void ForEachBusy(F&& f) const;
    engine::Routine DelayAction(int frame, std::function<void()> act);
};

}  // namespace game
