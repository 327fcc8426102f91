#pragma once
// What a host's sound output does for the engine: voices (one clip playing on one channel) that
// are started, paused, stopped and changed, and the global volume and pause. The engine asks the
// mixer whether a voice is still sounding and how far it is, so the mixer keeps playback time:
// real time, untouched by the time scale, frozen while the master pause is on.
//
// The audio system calls `BeginFrame` at each frame's input stage and `Advance` at its animate
// stage with the frame's real time; hosts whose device keeps its own time may ignore both.
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine {

/// Names a voice of one mixer; 0 is none. A mixer never reuses an id.
using VoiceId = uint64_t;

enum class VoiceState {
    Stopped,  ///< ended, stopped, or never known
    Playing,  ///< sounding, or waiting out its start delay
    Paused,
};

struct VoiceSettings {
    float volume = 1;  ///< 0..1, before the master volume
    float pitch = 1;  ///< playback speed; 2 plays the clip in half its length
    bool loop = false;
    double delay = 0;  ///< real seconds before the clip starts
};

class Mixer {
public:
    virtual ~Mixer() = default;

    /// Starts a voice for `clip` (never null); returns its id.
    virtual VoiceId Start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) = 0;
    /// The operations below ignore ids of voices that have stopped.
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    virtual void SetLoop(VoiceId voice, bool loop) = 0;

    virtual VoiceState State(VoiceId voice) const = 0;
    /// Seconds into the clip (0 while delayed or stopped).
    virtual double Position(VoiceId voice) const = 0;

    /// Scales every voice, 0..1.
    virtual void SetMasterVolume(float volume) = 0;
    /// Holds every voice where it is (app in the background, listener paused).
    virtual void SetMasterPaused(bool paused) = 0;

    virtual void BeginFrame() {}
    virtual void Advance(double realSeconds) {}
};

}  // namespace engine
