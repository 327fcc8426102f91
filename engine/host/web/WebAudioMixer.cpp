/*
 * Mirrors the voices of the headless bookkeeping in the browser. Each call goes to HeadlessMixer
 * first, then to the browser for voices found in `voices_`, which keeps the clip and current
 * settings so that a paused voice can be started anew. Advance drops the entries whose voices have
 * ended.
 */
#include "engine/host/web/WebAudioMixer.h"

#include <algorithm>

#include "engine/host/web/WebBrowser.h"

namespace engine {

void WebAudioMixer::Play(VoiceId id, const Voice& voice, double offset, double delay) {
    // The product is what gets clamped: a voice at 1.5 under a master of 0.5 plays at 0.75.
    const float volume = std::clamp(voice.settings.volume * MasterVolume(), 0.f, 1.f);
    burrowfig_audio_start(double(id), voice.clip->path.c_str(), volume, voice.settings.pitch, voice.settings.loop,
                          offset, delay);
}

void WebAudioMixer::Update(VoiceId id, const Voice& voice) {
    const float volume = std::clamp(voice.settings.volume * MasterVolume(), 0.f, 1.f);
    burrowfig_audio_set(double(id), volume, voice.settings.pitch, voice.settings.loop);
}

VoiceId WebAudioMixer::Start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
    const VoiceId id = HeadlessMixer::Start(clip, settings);
    // Such a voice gets an id and runs in the bookkeeping but has no entry in `voices_`, so later
    // calls send nothing to the browser for it.
    if (clip->path.empty()) return id;  // a clip made in code has nothing to play
    Voice& voice = voices_[id];
    voice.clip = std::move(clip);
    voice.settings = settings;
    Play(id, voice, 0, settings.delay);
    return id;
}

void WebAudioMixer::Stop(VoiceId id) {
    HeadlessMixer::Stop(id);
    if (voices_.erase(id)) burrowfig_audio_stop(double(id));
}

void WebAudioMixer::SetPaused(VoiceId id, bool paused) {
    HeadlessMixer::SetPaused(id, paused);
    auto it = voices_.find(id);
    // Without the check for an unchanged state, a repeated resume would start the sound again.
    if (it == voices_.end() || it->second.paused == paused) return;
    it->second.paused = paused;
    if (paused) burrowfig_audio_stop(double(id));
    else Play(id, it->second, Position(id), DelayLeft(id));
}

void WebAudioMixer::SetVolume(VoiceId id, float volume) {
    HeadlessMixer::SetVolume(id, volume);
    if (auto it = voices_.find(id); it != voices_.end()) {
        it->second.settings.volume = volume;
        Update(id, it->second);
    }
}

void WebAudioMixer::SetPitch(VoiceId id, float pitch) {
    HeadlessMixer::SetPitch(id, pitch);
    if (auto it = voices_.find(id); it != voices_.end()) {
        it->second.settings.pitch = pitch;
        Update(id, it->second);
    }
}

void WebAudioMixer::SetLoop(VoiceId id, bool loop) {
    HeadlessMixer::SetLoop(id, loop);
    if (auto it = voices_.find(id); it != voices_.end()) {
        it->second.settings.loop = loop;
        Update(id, it->second);
    }
}

void WebAudioMixer::SetMasterVolume(float volume) {
    HeadlessMixer::SetMasterVolume(volume);
    // Update reads MasterVolume(), so the base class must have the new value before this loop.
    for (const auto& [id, voice] : voices_) Update(id, voice);
}

void WebAudioMixer::SetMasterPaused(bool paused) {
    HeadlessMixer::SetMasterPaused(paused);
    burrowfig_audio_suspend(paused);
}

void WebAudioMixer::Advance(double realSeconds) {
    HeadlessMixer::Advance(realSeconds);
    // Voices the bookkeeping has ended are let go (the browser ends its own at the same time).
    std::erase_if(voices_, [this](const auto& entry) {
        if (State(entry.first) != VoiceState::Stopped) return false;
        burrowfig_audio_stop(double(entry.first));
        return true;
    });
}

}  // namespace engine
