#pragma once
// The listener: global pause and volume of the current engine's audio. Without an audio system
// the setters do nothing and the getters report the defaults.

namespace engine {

class AudioListener {
public:
    static void SetPaused(bool paused);
    /// 0..1
    static void SetVolume(float volume);
    static float Volume();

    AudioListener() = delete;
};

}  // namespace engine
