#pragma once

#include <cstdint>
#include <vector>

namespace tools::soundgen {

constexpr int kSampleRate = 44100;
constexpr float kTwoPi = 6.28318530717959f;

using Buffer = std::vector<float>;

/// Deterministic noise source (xorshift), so every build writes the same files.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : state_(seed ? seed : 1u) {}
    /// Uniform in [0, 1).
    float Uniform();
    /// Uniform in [-1, 1).
    float Noise() { return Uniform() * 2.0f - 1.0f; }

private:
    std::uint32_t state_;
};

/// Second-order filter (RBJ cookbook forms).
class Biquad {
public:
    static Biquad LowPass(float freq, float q = 0.707f);
    static Biquad HighPass(float freq, float q = 0.707f);
    static Biquad BandPass(float freq, float q);
    /// Boosts (or cuts) everything above `freq` by `gainDb`.
    static Biquad HighShelf(float freq, float gainDb, float q = 0.707f);
    float Process(float x);
    /// Retunes a band-pass filter in place, keeping its state (for sweeps).
    void SetBandPass(float freq, float q);

private:
    void Set(int kind, float freq, float q);  ///< kind: 0 low-pass, 1 high-pass, 2 band-pass

    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

/// Small Schroeder reverb: four parallel combs into two all-passes. `spread` shifts the delay
/// lengths so the left and right channels decorrelate.
class Reverb {
public:
    Reverb(float roomSize, float damping, int spread);
    float Process(float x);

private:
    struct Comb {
        std::vector<float> line;
        std::size_t pos = 0;
        float store = 0;
    };
    struct AllPass {
        std::vector<float> line;
        std::size_t pos = 0;
    };
    Comb combs_[4];
    AllPass allPasses_[2];
    float feedback_;
    float damping_;
};

/// Seconds to a sample count.
inline std::size_t Samples(float seconds) { return static_cast<std::size_t>(seconds * kSampleRate + 0.5f); }
inline float Time(std::size_t sample) { return static_cast<float>(sample) / kSampleRate; }

/// Frequency of a MIDI note number (69 = A4 = 440 Hz).
float MidiToHz(float note);

/// How loud a sound is to a listener, in dB relative to a full-scale sine's mean square: the
/// loudest 100 ms window (10 ms steps) of the signal weighted as the ear weights it (a +4 dB shelf
/// above 1.5 kHz and a high-pass at 38 Hz, the usual broadcast loudness weighting). A sound shorter
/// than the window is measured as if followed by silence, so a click counts as the short burst it
/// is heard as.
float Loudness(const Buffer& b);

/// Every effect is levelled to this loudness, so that none stands out over the others.
constexpr float kEffectLoudness = -11.0f;

/// Removes DC with a gentle 20 Hz high-pass, fades the first and last few milliseconds, and
/// scales the sound to `loudness` (see Loudness), or lower where that would take its peak above
/// `peak` (linear, 0.891 = -1 dBFS).
void FinishEffect(Buffer& b, float loudness = kEffectLoudness, float peak = 0.891f);
/// Scales every channel by one factor so the loudest sample is `peak`; subtracts each channel's mean.
void NormalizeTogether(std::vector<Buffer*> channels, float peak = 0.891f);

}  // namespace tools::soundgen
