#pragma once

#include "tools/soundgen/Dsp.h"

namespace tools::soundgen {

/// The background music: a gentle eight-bar loop at 100 beats per minute in C major
/// (marimba melody, kalimba arpeggios, soft pad, round bass, light percussion), in stereo.
/// Everything is rendered into a circular buffer, so note and reverb tails that run past the
/// end continue at the start and the loop is sample-exact and seamless.
class Music {
public:
    struct Stereo {
        Buffer left, right;
    };
    static Stereo Bgm();
    /// Loop length in samples: 32 beats of 26460 samples.
    static constexpr std::size_t kLoopSamples = 32 * 26460;
};

}  // namespace tools::soundgen
