#pragma once
// A mixer without a sound device: it keeps each voice's playback time from the frame clock, so a
// clip ends after its length, a delayed one starts after its delay and a looping one wraps.
//
// A frame's real time counts for the voices that were playing when the frame began: a voice
// started during a frame starts counting with the next one, and a pause or resume during a frame
// takes effect from the next one (so game code reads the same times whichever stage it runs in).
#include <vector>

#include "engine/audio/Mixer.h"

namespace engine {

class HeadlessMixer : public Mixer {
public:
    VoiceId Start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetLoop(VoiceId voice, bool loop) override;
    VoiceState State(VoiceId voice) const override;
    double Position(VoiceId voice) const override;
    void SetMasterVolume(float volume) override { masterVolume_ = volume; }
    void SetMasterPaused(bool paused) override { masterPaused_ = paused; }
    void BeginFrame() override;
    void Advance(double realSeconds) override;

    /// What a device would hear: the voice's volume times the master volume (0 when stopped).
    float EffectiveVolume(VoiceId voice) const;
    /// Real seconds until a delayed voice starts sounding (0 once it has, or when stopped).
    double DelayLeft(VoiceId voice) const;
    float MasterVolume() const { return masterVolume_; }
    bool MasterPaused() const { return masterPaused_; }
    /// Voices not yet stopped (playing, delayed or paused).
    size_t VoiceCount() const { return voices_.size(); }

private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
        double position = 0;
        double delayLeft = 0;
        bool paused = false;
        bool counts = false;  // playing when the frame began
    };
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;

    std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
    float masterVolume_ = 1;
    bool masterPaused_ = false;
    bool frameBegun_ = false;
};

}  // namespace engine
