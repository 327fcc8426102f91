/*
 * Plays sounds by lending out entries of a pool of child objects. An entry's active flag says
 * whether it is busy and its object name says which sound it holds, so stopping, pausing and
 * lookup are all walks over active children comparing names. Playing takes the first inactive
 * entry, loads the clip and activates the entry; the entry deactivates itself when the sound ends
 * or is stopped. The settings are checked in PlaySound and PlayMusic, above the shared Play, and
 * the Apply methods bring entries already busy into line.
 */
#include "game/audio/SoundManager.h"

#include "engine/core/Trace.h"

#include "engine/core/Resources.h"
#include "game/common/SilentReplay.h"
#include "game/progress/UserInfo.h"

namespace game {

// Renaming the object is what lets the manager find this sound later.
void PlayingSound::Init(const std::string& soundId, std::shared_ptr<const engine::AudioClip> audioClip, bool isLoop,
                        float clipVolume, float delayTime) {
    Object().SetName(soundId);
    isPause = false;
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
    engine::AudioSource* source = audioSource.Get();
    // Leaves the object inactive, so the entry remains free.
    if (!source) return;
    source->clip = std::move(audioClip);
    source->loop = isLoop;
    source->volume = clipVolume;
    // From here the entry counts as busy; activation comes before the source is told to play.
    Object().SetActive(true);
    if (delayTime > 0) source->PlayDelayed(delayTime);
    else source->Play();
}

void PlayingSound::Update() {
    // A finished effect gives its entry back one frame after it ends.
    engine::AudioSource* source = audioSource.Get();
    // A paused source is not playing either, so without the isPause test a paused sound would lose
    // its entry.
    if (source && source->clip && !source->IsPlaying() && !isPause) Object().SetActive(false);
}

void PlayingSound::StopPlaying() {
    if (engine::AudioSource* source = audioSource.Get()) source->Stop();
    isPause = false;
    Object().SetActive(false);  // also ends a pending automatic unpause
}

void PlayingSound::Pause(float pauseTime) {
    if (!IsBusy()) return;
    isPause = true;
    if (engine::AudioSource* source = audioSource.Get()) source->Pause();
    if (pauseTime > 0) {
        // The latest timed pause wins: after Pause(5), a Pause(2) one second later ends two
        // seconds from then, not at the first deadline.
        StopRoutine(unpauseRoutine);
        unpauseRoutine = StartRoutine(AutoUnpause(pauseTime));
    }
}

void PlayingSound::Unpause() {
    if (!IsBusy()) return;
    if (engine::AudioSource* source = audioSource.Get()) source->UnPause();
    isPause = false;
}

engine::Routine PlayingSound::AutoUnpause(float time) {
    co_await engine::WaitRealSeconds{time};
    Unpause();
}

// Entries are created inactive and with playOnAwake off, so they are free and silent until Init
// takes them.
void SoundManager::RegisterTemplate() {
    engine::Resources::RegisterTemplate("Prefabs/SoundManager", kClassName, [](engine::SceneObject& root) {
        auto& manager = root.AddComponent<SoundManager>();
        auto& pool = engine::SceneObject::Create("Pool", &root);
        manager.poolTrans = &pool;
        for (int i = 0; i < kPoolSize; ++i) {
            auto& entry = engine::SceneObject::Create("PlayingSound", &pool);
            auto& source = entry.AddComponent<engine::AudioSource>();
            source.playOnAwake = false;
            entry.AddComponent<PlayingSound>().audioSource = &source;
            entry.SetActive(false);
        }
    });
}

void SoundManager::Awake() {
    // An object that does not become the singleton stops here.
    if (!ClaimInstance()) return;
    isFirst = true;
}

// Does nothing while music is off; UnpauseBGM starts the track once the setting is turned on.
void SoundManager::Start() { PlayMusic(BG_MUSIC_NAME, 0.7f); }

// Does not reserve the entry: it stays free until Init activates it. Returns null when all are
// busy, so with 16 entries a seventeenth simultaneous sound is dropped.
PlayingSound* SoundManager::GetPlayingSoundFromPool() const {
    engine::SceneObject* pool = poolTrans.Get();
    if (!pool) return nullptr;
    for (size_t i = 0; i < pool->ChildCount(); ++i) {
        engine::SceneObject& entry = pool->Child(i);
        if (!entry.ActiveSelf())
            if (auto* sound = entry.GetComponent<PlayingSound>()) return sound;
    }
    return nullptr;
}

// The callback returns true to go on and false to stop the walk. It may deactivate the entry it is
// given, since that leaves the child list as it is.
template <class F>
void SoundManager::ForEachBusy(F&& f) const {
    engine::SceneObject* pool = poolTrans.Get();
    if (!pool) return;
    for (size_t i = 0; i < pool->ChildCount(); ++i) {
        engine::SceneObject& entry = pool->Child(i);
        if (!entry.ActiveSelf()) continue;
        if (auto* sound = entry.GetComponent<PlayingSound>())
            if (!f(*sound)) return;
    }
}

// Init comes last, so a missing clip leaves the entry free. The entry is sought first, so a full
// pool loads nothing.
std::shared_ptr<engine::AudioClip> SoundManager::Play(const std::string& soundName, bool isLoop, float volume,
                                                      float delayTime) {
    PlayingSound* entry = GetPlayingSoundFromPool();
    if (!entry) return nullptr;
    auto clip = engine::Resources::Load<engine::AudioClip>("Sounds/" + soundName);
    if (!clip) return nullptr;
    entry->Init(soundName, clip, isLoop, volume, delayTime);
    // Emitted at once, even when the sound itself starts after a delay.
    soundStarted_.Emit(soundName, volume);
    return clip;
}

// The returned length does not include delayTime.
float SoundManager::PlaySound(const std::string& soundName, bool isLoop, float clipVolume, float delayTime) {
    if (SilentReplay::Active()) return 0;
    if (UserInfo::Instance().GetSoundStatus() != 1) return 0;
    auto clip = Play(soundName, isLoop, clipVolume, delayTime);
    if (clip && engine::Trace::Enabled()) engine::Trace::Record("sound", {{"name", soundName}, {"volume", clipVolume}});
    return clip ? static_cast<float>(clip->length) : 0.f;
}

// Music always loops, so its entry stays busy until it is stopped.
void SoundManager::PlayMusic(const std::string& soundName, float volume) {
    if (UserInfo::Instance().GetMusicStatus() != 1) return;
    if (Play(soundName, true, volume, 0) && engine::Trace::Enabled())
        engine::Trace::Record("music", {{"name", soundName}, {"volume", volume}});
}

void SoundManager::StopAllSound(const std::string& exceptionId) {
    ForEachBusy([&](PlayingSound& s) {
        if (s.Name() != exceptionId) s.StopPlaying();
        return true;
    });
}

// Stops only the first match; if the same effect plays on two entries, the other one goes on.
void SoundManager::StopSound(const std::string& soundId) {
    ForEachBusy([&](PlayingSound& s) {
        if (s.Name() != soundId) return true;
        s.StopPlaying();
        return false;
    });
}

bool SoundManager::CheckPlayingSound(const std::string& soundId) const {
    return GetAudioSourceById(soundId) != nullptr;
}

// A paused sound is found too, because its entry is still active. CheckPlayingSound therefore also
// reports true for it.
engine::AudioSource* SoundManager::GetAudioSourceById(const std::string& soundId) const {
    engine::AudioSource* found = nullptr;
    ForEachBusy([&](PlayingSound& s) {
        if (s.Name() != soundId) return true;
        found = s.audioSource.Get();
        return false;
    });
    return found;
}

// Visits every entry, so all copies of the sound are paused, unlike StopSound.
void SoundManager::PauseSound(const std::string& soundId, float pauseTime) {
    ForEachBusy([&](PlayingSound& s) {
        if (s.Name() == soundId) s.Pause(pauseTime);
        return true;
    });
}

void SoundManager::UnpauseSound(const std::string& soundId) {
    ForEachBusy([&](PlayingSound& s) {
        if (s.Name() == soundId) s.Unpause();
        return true;
    });
}

// Leaves the background music out, so that the sound setting does not touch what the music setting
// controls.
void SoundManager::PauseAllSound(float pauseTime) {
    ForEachBusy([&](PlayingSound& s) {
        if (s.Name() != BG_MUSIC_NAME) s.Pause(pauseTime);
        return true;
    });
}

void SoundManager::UnpauseAllSound() {
    ForEachBusy([&](PlayingSound& s) {
        if (s.Name() != BG_MUSIC_NAME) s.Unpause();
        return true;
    });
}

void SoundManager::PauseBGM(float pauseTime) { PauseSound(BG_MUSIC_NAME, pauseTime); }

// Resumes the music if an entry holds it, otherwise starts it, as when music was off at Start.
void SoundManager::UnpauseBGM() {
    bool found = false;
    ForEachBusy([&](PlayingSound& s) {
        if (s.Name() != BG_MUSIC_NAME) return true;
        s.Unpause();
        found = true;
        return false;
    });
    if (!found) PlayMusic(BG_MUSIC_NAME, 0.7f);
}

void SoundManager::ApplyMusicSetting() {
    // The -1 in the other branch starts no timer, so the pause lasts until the setting is applied
    // again or something unpauses it.
    if (UserInfo::Instance().GetMusicStatus() == 1) UnpauseBGM();
    else PauseBGM(-1);
}

// Deals with effects already under way; new ones are refused by PlaySound while the setting is
// off.
void SoundManager::ApplySoundSetting() {
    if (UserInfo::Instance().GetSoundStatus() == 1) UnpauseAllSound();
    else PauseAllSound(-1);
}

// Acts on resuming only, one frame end later. The first resume just clears isFirst, so the music
// begun by Start is not interrupted by it.
void SoundManager::OnAppPause(bool paused) {
    if (paused) return;
    StartDelayAction(1, [this] {
        if (isFirst) {
            isFirst = false;
            return;
        }
        StopAllSound("");
        // Must follow the stop: UnpauseBGM starts the music anew when no entry is busy with it.
        if (UserInfo::Instance().GetMusicStatus() == 1) UnpauseBGM();
    });
}

void SoundManager::StartDelayAction(int frame, std::function<void()> act) {
    if (frame <= 0) {
        if (act) act();
        return;
    }
    StartRoutine(DelayAction(frame, std::move(act)));
}

// The action is taken by value, so the routine keeps it alive across the frames it waits.
engine::Routine SoundManager::DelayAction(int frame, std::function<void()> act) {
    for (int i = 0; i < frame; ++i) co_await engine::WaitEndOfFrame{};
    if (act) act();
}

}  // namespace game
