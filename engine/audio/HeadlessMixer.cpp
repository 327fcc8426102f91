/*
 * Simulates playback by arithmetic on a list of voices. BeginFrame marks the voices that count for
 * the frame, and Advance uses up their delays, moves their positions by the pitch and then wraps
 * or removes those that reached their clip's end. A voice that is stopped or has ended is simply
 * absent from the list, so lookups by its id find nothing: setters do nothing and queries return
 * Stopped or 0.
 */
#include "engine/audio/HeadlessMixer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

namespace {
constexpr double kTimeEpsilon = 1e-9;
}

HeadlessMixer::Voice* HeadlessMixer::Find(VoiceId id) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    return it == voices_.end() ? nullptr : &*it;
}

const HeadlessMixer::Voice* HeadlessMixer::Find(VoiceId id) const {
    auto it = std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    return it == voices_.end() ? nullptr : &*it;
}

VoiceId HeadlessMixer::Start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
    assert(clip && "a voice needs a clip");
    Voice v{nextId_++, std::move(clip), settings};
    v.delayLeft = std::max(settings.delay, 0.0);
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

void HeadlessMixer::Stop(VoiceId voice) {
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void HeadlessMixer::SetPaused(VoiceId voice, bool paused) {
    if (Voice* v = Find(voice)) v->paused = paused;
}

void HeadlessMixer::SetVolume(VoiceId voice, float volume) {
    if (Voice* v = Find(voice)) v->settings.volume = volume;
}

void HeadlessMixer::SetPitch(VoiceId voice, float pitch) {
    if (Voice* v = Find(voice)) v->settings.pitch = pitch;
}

void HeadlessMixer::SetLoop(VoiceId voice, bool loop) {
    if (Voice* v = Find(voice)) v->settings.loop = loop;
}

VoiceState HeadlessMixer::State(VoiceId voice) const {
    const Voice* v = Find(voice);
    if (!v) return VoiceState::Stopped;
    return v->paused ? VoiceState::Paused : VoiceState::Playing;
}

double HeadlessMixer::Position(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->position : 0;
}

double HeadlessMixer::DelayLeft(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->delayLeft : 0;
}

float HeadlessMixer::EffectiveVolume(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->settings.volume * masterVolume_ : 0;
}

void HeadlessMixer::BeginFrame() {
    // Taken once per frame, so a pause set later in the frame does not change what this frame
    // counts. A voice started later keeps its default of false.
    for (auto& v : voices_) v.counts = !v.paused && !masterPaused_;
    frameBegun_ = true;
}

void HeadlessMixer::Advance(double realSeconds) {
    if (!frameBegun_) BeginFrame();  // a host that only advances: the state now counts
    frameBegun_ = false;
    for (auto& v : voices_) {
        if (!v.counts) continue;
        double left = realSeconds;
        if (v.delayLeft > 0) {
            // The part of the frame left after the delay goes to playback: with 0.5 s of delay, a
            // frame of 0.8 s and pitch 2, the position becomes 0.3 × 2 = 0.6.
            const double wait = std::min(v.delayLeft, left);
            v.delayLeft -= wait;
            left -= wait;
            if (v.delayLeft > kTimeEpsilon) continue;
            v.delayLeft = 0;
        }
        // A negative pitch counts as 0: the voice stands still instead of running backwards.
        v.position += left * std::max(v.settings.pitch, 0.f);
        const double length = v.clip->length;
        // The tolerance absorbs rounding: ten frames of 0.1 s add up to slightly less than 1, yet
        // must end a clip of 1 s.
        if (v.position + kTimeEpsilon < length) continue;
        // A looping clip of length 0 ends like any other, since fmod by 0 gives no number.
        if (v.settings.loop && length > 0) {
            // Keeps the overshoot, even across several rounds: position 6.2 in a clip of 2 s
            // becomes 0.2.
            v.position = std::fmod(v.position, length);
            // A position within the tolerance below the end passes through fmod unchanged and
            // belongs to the next round's start.
            if (v.position + kTimeEpsilon >= length) v.position = 0;
        } else {
            // Ids start at 1, so 0 can mark a voice for removal after the loop; erasing here would
            // upset the iteration.
            v.id = 0;  // ended
        }
    }
    std::erase_if(voices_, [](const Voice& v) { return v.id == 0; });
}

}  // namespace engine
