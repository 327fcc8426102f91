/*
 * Plays voices through SDL_mixer while `HeadlessMixer` does the bookkeeping. Each override calls
 * the base first, then applies the change to the SDL channel if the voice has one. Voices are
 * therefore tracked even when no device opened or a sound failed to load. `Advance` has to be
 * called regularly, as it starts delayed voices and frees finished ones.
 */
#include "engine/host/desktop/SdlMixer.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr int kChannels = 32;
}

SdlMixer::SdlMixer() {
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(std::string("No sound: the audio device could not be opened: ") + Mix_GetError());
        return;
    }
    Mix_AllocateChannels(kChannels);
    open_ = true;
}

SdlMixer::~SdlMixer() {
    if (!open_) return;
    // Channels read from the chunks while playing, so they are stopped before the chunks are
    // freed.
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
}

Mix_Chunk* SdlMixer::ChunkFor(const AudioClip& clip) {
    if (clip.path.empty()) return nullptr;
    // A failed load stays as null, so it is logged once and not tried again.
    auto [it, inserted] = chunks_.try_emplace(clip.path, nullptr);
    if (inserted) {
        it->second = Mix_LoadWAV(clip.path.c_str());
        if (!it->second) Log::Error("Could not load the sound " + clip.path + ": " + Mix_GetError());
    }
    return it->second;
}

int SdlMixer::ScaledVolume(float volume) const {
    // The 0.5 rounds to nearest: 0.3 at full master volume is 38.4 of 128 and gives 38.
    return std::clamp(int(volume * MasterVolume() * MIX_MAX_VOLUME + 0.5f), 0, MIX_MAX_VOLUME);
}

// Takes the first free channel. Volume and pause are applied here because they may have changed
// while the voice waited for its delay.
void SdlMixer::Begin(Channel& c) {
    c.channel = Mix_PlayChannel(-1, c.chunk, c.loop ? -1 : 0);
    if (c.channel < 0) {
        c.chunk = nullptr;  // every channel busy: this voice stays silent rather than start late
        return;
    }
    Mix_Volume(c.channel, ScaledVolume(c.volume));
    if (c.paused || MasterPaused()) Mix_Pause(c.channel);
}

VoiceId SdlMixer::Start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
    // Has to come before the base call, which takes `clip` by move.
    Mix_Chunk* chunk = open_ ? ChunkFor(*clip) : nullptr;
    const VoiceId id = HeadlessMixer::Start(std::move(clip), settings);
    if (!chunk) return id;
    Channel c;
    c.chunk = chunk;
    c.loop = settings.loop;
    c.volume = settings.volume;
    if (settings.delay <= 0) Begin(c);
    channels_[id] = c;
    return id;
}

void SdlMixer::Stop(VoiceId voice) {
    HeadlessMixer::Stop(voice);
    if (auto it = channels_.find(voice); it != channels_.end()) {
        if (it->second.channel >= 0) Mix_HaltChannel(it->second.channel);
        channels_.erase(it);
    }
}

void SdlMixer::SetPaused(VoiceId voice, bool paused) {
    HeadlessMixer::SetPaused(voice, paused);
    if (auto it = channels_.find(voice); it != channels_.end()) {
        // Recorded even without a channel, so a delayed voice that is paused now also begins
        // paused.
        it->second.paused = paused;
        if (it->second.channel < 0) return;
        if (paused) Mix_Pause(it->second.channel);
        else if (!MasterPaused()) Mix_Resume(it->second.channel);
    }
}

void SdlMixer::SetVolume(VoiceId voice, float volume) {
    HeadlessMixer::SetVolume(voice, volume);
    if (auto it = channels_.find(voice); it != channels_.end()) {
        it->second.volume = volume;
        if (it->second.channel >= 0) Mix_Volume(it->second.channel, ScaledVolume(volume));
    }
}

void SdlMixer::SetMasterVolume(float volume) {
    HeadlessMixer::SetMasterVolume(volume);
    for (auto& [id, c] : channels_)
        if (c.channel >= 0) Mix_Volume(c.channel, ScaledVolume(c.volume));
}

void SdlMixer::SetMasterPaused(bool paused) {
    HeadlessMixer::SetMasterPaused(paused);
    // A voice sounds only when neither its own pause nor the master pause is set, so lifting the
    // master pause leaves individually paused voices silent.
    for (auto& [id, c] : channels_) {
        if (c.channel < 0) continue;
        if (paused) Mix_Pause(c.channel);
        else if (!c.paused) Mix_Resume(c.channel);
    }
}

void SdlMixer::Advance(double realSeconds) {
    // The base moves first, so the states and positions read below are those of this step.
    HeadlessMixer::Advance(realSeconds);
    for (auto it = channels_.begin(); it != channels_.end();) {
        Channel& c = it->second;
        const VoiceState state = State(it->first);
        if (state == VoiceState::Stopped) {
            if (c.channel >= 0) Mix_HaltChannel(c.channel);
            it = channels_.erase(it);
            continue;
        }
        // A delayed voice gets its channel once the bookkeeping has it sounding.
        if (c.channel < 0 && c.chunk && state == VoiceState::Playing && Position(it->first) > 0) Begin(c);
        ++it;
    }
}

}  // namespace engine
