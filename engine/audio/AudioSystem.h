#pragma once
// Owns the mixer the engine's audio sources play through (a HeadlessMixer unless a host sets its
// own), advances it with each frame's real time at the animate stage, and holds every voice while
// the app is paused or the listener is.
#include <memory>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Signal.h"

namespace engine {

class AudioSource;

class AudioSystem : public Subsystem {
public:
    /// Made inside the current engine (`AddSubsystem`): follows that engine's app pause.
    AudioSystem();
    explicit AudioSystem(std::unique_ptr<Mixer> mixer);

    /// The audio system of the current engine, or null.
    static AudioSystem* Current();

    Mixer& GetMixer() { return *mixer_; }
    /// Replaces the mixer (a host does it before anything plays); the old one's voices are gone.
    void SetMixer(std::unique_ptr<Mixer> mixer);

    void SetListenerPaused(bool paused);
    /// Volume of everything, 0..1.
    void SetListenerVolume(float volume);
    float ListenerVolume() const { return listenerVolume_; }

    void OnInput() override;
    void OnAnimate() override;

private:
    friend class AudioSource;
    void Track(AudioSource& source);
    void ApplyMaster();

    std::unique_ptr<Mixer> mixer_;
    std::vector<Handle<AudioSource>> sources_;
    ScopedConnection appPauseConnection_;
    bool appPaused_ = false;
    bool listenerPaused_ = false;
    float listenerVolume_ = 1;
};

}  // namespace engine
