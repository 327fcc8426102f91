/*
 * Owns the mixer and drives it through the frame: OnInput begins the mixer's frame, and OnAnimate
 * syncs the listed sources and then advances playback. Pause and volume of the whole output are
 * kept here and pushed together by ApplyMaster whenever one of them changes.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cassert>

#include "engine/audio/AudioSource.h"
#include "engine/audio/HeadlessMixer.h"

namespace engine {

AudioSystem::AudioSystem() : AudioSystem(std::make_unique<HeadlessMixer>()) {}

AudioSystem::AudioSystem(std::unique_ptr<Mixer> mixer) : mixer_(std::move(mixer)) {
    assert(mixer_ && "an audio system needs a mixer");
    Engine& engine = Engine::Current();
    // Read directly because the signal below reports only later changes.
    appPaused_ = engine.AppPaused();
    appPauseConnection_ = engine.appPaused.Connect([this](bool paused) {
        appPaused_ = paused;
        ApplyMaster();
    });
    ApplyMaster();
}

AudioSystem* AudioSystem::Current() {
    return Engine::HasCurrent() ? Engine::Current().GetSubsystem<AudioSystem>() : nullptr;
}

void AudioSystem::SetMixer(std::unique_ptr<Mixer> mixer) {
    assert(mixer && "an audio system needs a mixer");
    mixer_ = std::move(mixer);
    // The new mixer has not been given the current pause and volume yet.
    ApplyMaster();
}

void AudioSystem::SetListenerPaused(bool paused) {
    listenerPaused_ = paused;
    ApplyMaster();
}

void AudioSystem::SetListenerVolume(float volume) {
    listenerVolume_ = std::clamp(volume, 0.f, 1.f);
    ApplyMaster();
}

void AudioSystem::ApplyMaster() {
    // Two separate reasons to hold: when the app resumes, a paused listener still keeps everything
    // held.
    mixer_->SetMasterPaused(appPaused_ || listenerPaused_);
    mixer_->SetMasterVolume(listenerVolume_);
}

void AudioSystem::Track(AudioSource& source) {
    if (source.tracked_) return;
    source.tracked_ = true;
    sources_.emplace_back(&source);
}

void AudioSystem::OnInput() { mixer_->BeginFrame(); }

void AudioSystem::OnAnimate() {
    std::erase_if(sources_, [this](const Handle<AudioSource>& h) {
        AudioSource* source = h.Get();
        if (!source) return true;
        if (source->Sync(*mixer_)) return false;
        // Cleared so that the next Track lists the source again.
        source->tracked_ = false;
        return true;
    });
    // Comes after the syncing, so a changed pitch already applies to this frame's time.
    mixer_->Advance(Engine::Current().GetTime().unscaledDeltaTime);
}

}  // namespace engine
