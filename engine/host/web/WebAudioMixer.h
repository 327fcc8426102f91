#pragma once
// Sound through Web Audio: each voice is a buffer source with its own gain. Playback time, delays,
// loops and pauses are kept by the headless bookkeeping it extends, so the game sees the same voice
// states in the browser as in tests; the browser's voices follow that bookkeeping. A paused voice
// is stopped in the browser and started again where the bookkeeping says it was; the master pause
// suspends the whole audio context.
#include <map>

#include "engine/audio/HeadlessMixer.h"

namespace engine {

class WebAudioMixer : public HeadlessMixer {
public:
    VoiceId Start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetLoop(VoiceId voice, bool loop) override;
    void SetMasterVolume(float volume) override;
    void SetMasterPaused(bool paused) override;
    void Advance(double realSeconds) override;

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
        bool paused = false;
    };
    void Play(VoiceId id, const Voice& voice, double offset, double delay);
    void Update(VoiceId id, const Voice& voice);

    std::map<VoiceId, Voice> voices_;  // voices with a sound file, until they stop
};

}  // namespace engine
