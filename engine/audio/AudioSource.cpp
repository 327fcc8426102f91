/*
 * Plays a component's clip and its one-shots as mixer voices, keeping only their ids here. `Play`
 * owns the single `voice_`, while `PlayOneShot` appends to `oneShots_`. Both register the source
 * through `Track`, and `Sync` later compares the public fields with the `synced` ones, pushes the
 * differences to the voices and drops ids that have ended. Starting anything needs an active,
 * enabled source and a current AudioSystem.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {
/// The current engine's mixer; logs why there is none.
Mixer* MixerFor(const AudioSource& source) {
    AudioSystem* audio = AudioSystem::Current();
    BF_FAIL_IF_V(!audio, nullptr,
                 "AudioSource on " + source.Object().ToString() + ": the engine has no AudioSystem; nothing plays");
    return &audio->GetMixer();
}
}  // namespace

// Its parameter makes this a separate overload, not an override of the `Component::Start()` hook.
// With no clip set it returns quietly and leaves what is playing alone.
void AudioSource::Start(double delay) {
    if (!IsActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source: " + Object().ToString());
        return;
    }
    if (!clip) return;
    Mixer* mixer = MixerFor(*this);
    if (!mixer) return;
    // The old voice must be stopped before its id is overwritten, or it would play on with nothing
    // here able to stop it.
    if (voice_) mixer->Stop(voice_);
    // One-shots held by an earlier `Pause` resume along with the new clip.
    for (const OneShot& shot : oneShots_) mixer->SetPaused(shot.voice, false);
    syncedVolume_ = EffectiveVolume();
    syncedPitch_ = pitch;
    syncedLoop_ = loop;
    voice_ = mixer->Start(clip, VoiceSettings{syncedVolume_, syncedPitch_, syncedLoop_, delay});
    AudioSystem::Current()->Track(*this);
}

void AudioSource::Play() { Start(0); }

void AudioSource::PlayDelayed(float delay) { Start(std::max(delay, 0.f)); }

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> shot, float volumeScale) {
    if (!IsActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source: " + Object().ToString());
        return;
    }
    BF_FAIL_IF(!shot, "PlayOneShot was called with a null AudioClip on " + Object().ToString());
    Mixer* mixer = MixerFor(*this);
    if (!mixer) return;
    // With other ids still held, the one-shot starts from the synced values instead, so that
    // `Sync` still sees the change and sends it to every voice. If volume went from 0.5 to 1 this
    // frame, a shot scaled by 0.5 starts at 0.25 and `Sync` raises it to 0.5.
    if (oneShots_.empty() && !voice_) {
        syncedVolume_ = EffectiveVolume();
        syncedPitch_ = pitch;
        syncedLoop_ = loop;
    }
    const VoiceId voice =
        mixer->Start(std::move(shot), VoiceSettings{syncedVolume_ * volumeScale, syncedPitch_, false, 0});
    oneShots_.push_back({voice, volumeScale});
    AudioSystem::Current()->Track(*this);
}

void AudioSource::Pause() {
    AudioSystem* audio = AudioSystem::Current();
    if (!audio) return;
    if (voice_) audio->GetMixer().SetPaused(voice_, true);
    for (const OneShot& shot : oneShots_) audio->GetMixer().SetPaused(shot.voice, true);
}

void AudioSource::UnPause() {
    AudioSystem* audio = AudioSystem::Current();
    if (!audio) return;
    if (voice_) audio->GetMixer().SetPaused(voice_, false);
    for (const OneShot& shot : oneShots_) audio->GetMixer().SetPaused(shot.voice, false);
}

void AudioSource::Stop() {
    if (AudioSystem* audio = AudioSystem::Current()) {
        if (voice_) audio->GetMixer().Stop(voice_);
        for (const OneShot& shot : oneShots_) audio->GetMixer().Stop(shot.voice);
    }
    // The ids are forgotten even when no audio system is left to stop them.
    voice_ = 0;
    oneShots_.clear();
}

bool AudioSource::IsPlaying() const {
    AudioSystem* audio = AudioSystem::Current();
    if (!audio) return false;
    const Mixer& mixer = audio->GetMixer();
    if (voice_ && mixer.State(voice_) == VoiceState::Playing) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [&](const OneShot& s) { return mixer.State(s.voice) == VoiceState::Playing; });
}

float AudioSource::Time() const {
    AudioSystem* audio = AudioSystem::Current();
    return audio && voice_ ? static_cast<float>(audio->GetMixer().Position(voice_)) : 0.f;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

bool AudioSource::Sync(Mixer& mixer) {
    // Ended ids go first, so that the pushes below reach only voices still held. Paused voices are
    // not Stopped and stay.
    if (voice_ && mixer.State(voice_) == VoiceState::Stopped) voice_ = 0;
    std::erase_if(oneShots_, [&](const OneShot& s) { return mixer.State(s.voice) == VoiceState::Stopped; });
    if (!voice_ && oneShots_.empty()) return false;

    const float effective = EffectiveVolume();
    if (effective != syncedVolume_) {
        syncedVolume_ = effective;
        if (voice_) mixer.SetVolume(voice_, effective);
        for (const OneShot& shot : oneShots_) mixer.SetVolume(shot.voice, effective * shot.volumeScale);
    }
    if (pitch != syncedPitch_) {
        syncedPitch_ = pitch;
        if (voice_) mixer.SetPitch(voice_, pitch);
        for (const OneShot& shot : oneShots_) mixer.SetPitch(shot.voice, pitch);
    }
    if (loop != syncedLoop_) {
        syncedLoop_ = loop;
        // One-shots are left out because they are started with looping off.
        if (voice_) mixer.SetLoop(voice_, loop);
    }
    return true;
}

}  // namespace engine
