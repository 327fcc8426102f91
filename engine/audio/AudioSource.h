#pragma once
// Plays clips through the audio system's mixer. Playback runs on real time: it goes on at time
// scale 0 and holds while the app is paused. Changes to `volume`, `mute`, `pitch` and `loop`
// reach the voices already playing at the next animate stage.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    float volume = 1;  ///< 0..1
    float pitch = 1;
    bool mute = false;
    /// Play `clip` each time the source becomes enabled and active.
    bool playOnAwake = false;

    /// Plays `clip` from the start (replacing what `Play` started before); one-shots go on.
    void Play();
    /// `Play` after `delay` seconds of real time; it counts as playing while it waits.
    void PlayDelayed(float delay);
    /// Plays a clip once at `volume × volumeScale`, alongside whatever else plays; `Stop` ends it.
    void PlayOneShot(std::shared_ptr<const AudioClip> shot, float volumeScale = 1);
    /// Holds everything this source plays where it is, until `UnPause`.
    void Pause();
    void UnPause();
    /// Stops everything this source plays; a later `Play` starts from the beginning.
    void Stop();

    /// Something started by this source is sounding or waiting out its delay (not paused).
    bool IsPlaying() const;
    /// Seconds into the clip started by `Play` (0 when it has stopped).
    float Time() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    struct OneShot {
        VoiceId voice;
        float volumeScale;
    };
    void Start(double delay);
    float EffectiveVolume() const { return mute ? 0.f : volume; }
    /// Pushes field changes to the voices and forgets ended ones; false when none is left.
    bool Sync(Mixer& mixer);

    VoiceId voice_ = 0;
    std::vector<OneShot> oneShots_;
    bool tracked_ = false;  // listed by the audio system for syncing
    float syncedVolume_ = 1, syncedPitch_ = 1;
    bool syncedLoop_ = false;
};

}  // namespace engine
