#pragma once
// Sound through SDL2_mixer: one mixer channel per voice. Playback time, delays, loops and pauses
// are kept by the headless bookkeeping it extends, so the game sees the same voice states on the
// desktop as in tests; the channels follow that bookkeeping. SDL2_mixer has no pitch: pitch only
// changes the bookkeeping's speed.
#include <SDL_mixer.h>

#include <map>
#include <string>

#include "engine/audio/HeadlessMixer.h"

namespace engine {

class SdlMixer : public HeadlessMixer {
public:
    /// Opens the audio device; `Ok()` tells whether it worked (without it the mixer stays silent).
    SdlMixer();
    ~SdlMixer() override;
    bool Ok() const { return open_; }

    VoiceId Start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetMasterVolume(float volume) override;
    void SetMasterPaused(bool paused) override;
    void Advance(double realSeconds) override;

private:
    struct Channel {
        int channel = -1;  // -1 until the voice's delay is over
        Mix_Chunk* chunk = nullptr;
        bool loop = false;
        bool paused = false;
        float volume = 1;
    };
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    void Begin(Channel& c);
    int ScaledVolume(float volume) const;

    bool open_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<VoiceId, Channel> channels_;
};

}  // namespace engine
