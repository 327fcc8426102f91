/*
 * Static front for the current engine's audio system, which is looked up on every call, so no
 * pause or volume state is held here.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

void AudioListener::SetPaused(bool paused) {
    if (AudioSystem* audio = AudioSystem::Current()) audio->SetListenerPaused(paused);
}

void AudioListener::SetVolume(float volume) {
    if (AudioSystem* audio = AudioSystem::Current()) audio->SetListenerVolume(volume);
}

float AudioListener::Volume() {
    AudioSystem* audio = AudioSystem::Current();
    return audio ? audio->ListenerVolume() : 1.f;
}

}  // namespace engine
