/*
 * Sound building blocks: a noise source, second-order filters, a reverb, and the level steps that
 * finish a buffer. Filters and reverb work one sample at a time and carry history between calls,
 * so samples must be fed in order. FinishEffect sets a single effect's level by Loudness, which
 * runs filters of its own, while NormalizeTogether scales several channels by peak alone.
 */
#include "tools/soundgen/Dsp.h"

#include <algorithm>
#include <cmath>

namespace tools::soundgen {

// A xorshift step: a state of zero would stay zero for good. Dropping 8 bits and dividing by 2^24
// maps a 32-bit state to 0 up to just under 1, so 0x80000000 gives 0.5.
float Rng::Uniform() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) / 16777216.0f;
}

namespace {

// Not yet scaled: users divide the other five by a0, so that Process needs no a0.
struct Coefs {
    float b0, b1, b2, a0, a1, a2;
};

// Kind 0 is low pass, 1 high pass, 3 high shelf and anything else band pass; only the shelf reads
// gainDb. The frequency is held to 45% of the sample rate, because from half the rate on sin(w) is
// no longer positive and the filter would not be stable. q must not be zero.
Coefs Cookbook(int kind, float freq, float q, float gainDb = 0) {
    const float w = kTwoPi * std::min(freq, kSampleRate * 0.45f) / kSampleRate;
    const float cw = std::cos(w), alpha = std::sin(w) / (2.0f * q);
    switch (kind) {
        case 0: return {(1 - cw) / 2, 1 - cw, (1 - cw) / 2, 1 + alpha, -2 * cw, 1 - alpha};
        case 1: return {(1 + cw) / 2, -(1 + cw), (1 + cw) / 2, 1 + alpha, -2 * cw, 1 - alpha};
        case 3: {
            // Square root of the shelf's amplitude gain: 4 dB gives a = 1.26, and the highs rise
            // by a * a = 1.58.
            const float a = std::pow(10.0f, gainDb / 40.0f), sa = 2 * std::sqrt(a) * alpha;
            return {a * ((a + 1) + (a - 1) * cw + sa), -2 * a * ((a - 1) + (a + 1) * cw),
                    a * ((a + 1) + (a - 1) * cw - sa), (a + 1) - (a - 1) * cw + sa,
                    2 * ((a - 1) - (a + 1) * cw),      (a + 1) - (a - 1) * cw - sa};
        }
        default: return {alpha, 0, -alpha, 1 + alpha, -2 * cw, 1 - alpha};
    }
}

}  // namespace

Biquad Biquad::LowPass(float freq, float q) {
    Biquad f;
    f.Set(0, freq, q);
    return f;
}

Biquad Biquad::HighPass(float freq, float q) {
    Biquad f;
    f.Set(1, freq, q);
    return f;
}

Biquad Biquad::BandPass(float freq, float q) {
    Biquad f;
    f.Set(2, freq, q);
    return f;
}

Biquad Biquad::HighShelf(float freq, float gainDb, float q) {
    Biquad f;
    const Coefs c = Cookbook(3, freq, q, gainDb);
    f.b0_ = c.b0 / c.a0, f.b1_ = c.b1 / c.a0, f.b2_ = c.b2 / c.a0, f.a1_ = c.a1 / c.a0, f.a2_ = c.a2 / c.a0;
    return f;
}

void Biquad::SetBandPass(float freq, float q) { Set(2, freq, q); }

// Replaces the coefficients but keeps the past samples, so SetBandPass can sweep a running filter
// without restarting it.
void Biquad::Set(int kind, float freq, float q) {
    const Coefs c = Cookbook(kind, freq, q);
    b0_ = c.b0 / c.a0, b1_ = c.b1 / c.a0, b2_ = c.b2 / c.a0, a1_ = c.a1 / c.a0, a2_ = c.a2 / c.a0;
}

float Biquad::Process(float x) {
    const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

// Differing lengths keep the echoes from falling together, and another spread gives another tail:
// 23 makes the first comb 1139 and the first all-pass 567 samples long. No line may end up empty,
// as Process takes positions modulo its size.
Reverb::Reverb(float roomSize, float damping, int spread) : feedback_(roomSize), damping_(damping) {
    const int combLengths[4] = {1116, 1277, 1422, 1557};
    const int allPassLengths[2] = {556, 341};
    for (int i = 0; i < 4; ++i) combs_[i].line.assign(static_cast<std::size_t>(combLengths[i] + spread), 0.0f);
    for (int i = 0; i < 2; ++i)
        allPasses_[i].line.assign(static_cast<std::size_t>(allPassLengths[i] + spread / 2), 0.0f);
}

// Four combs side by side are averaged, then pass through two all-passes in a row. The output
// holds no direct sound: with spread 0 the first echo comes 1116 samples after the input.
float Reverb::Process(float x) {
    float out = 0;
    for (Comb& c : combs_) {
        const float y = c.line[c.pos];
        // A low pass inside the loop, so high tones lose more on each round than low ones.
        c.store = y * (1 - damping_) + c.store * damping_;
        c.line[c.pos] = x + c.store * feedback_;
        c.pos = (c.pos + 1) % c.line.size();
        out += y;
    }
    out *= 0.25f;
    for (AllPass& a : allPasses_) {
        const float b = a.line[a.pos];
        a.line[a.pos] = out + b * 0.5f;
        a.pos = (a.pos + 1) % a.line.size();
        out = b - out * 0.5f;
    }
    return out;
}

float MidiToHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

// Takes the loudest 0.1 s window, moved in 0.01 s steps, after lifting the highs and cutting the
// deep lows. A steady 0.05 s sound fills half a window and reads about 3 dB lower than a long one.
// Silence or an empty buffer gives -200.
float Loudness(const Buffer& b) {
    Biquad shelf = Biquad::HighShelf(1500.0f, 4.0f), highPass = Biquad::HighPass(38.0f, 0.5f);
    const std::size_t window = Samples(0.1f), hop = Samples(0.01f);
    // Running sums of the weighted squares; the tail of silence lets a short sound fill a window.
    std::vector<double> sums(b.size() + window + 1, 0.0);
    for (std::size_t i = 0; i < b.size() + window; ++i) {
        const float x = highPass.Process(shelf.Process(i < b.size() ? b[i] : 0.0f));
        sums[i + 1] = sums[i] + static_cast<double>(x) * x;
    }
    double loudest = 0;
    for (std::size_t start = 0; start + window <= b.size() + window; start += hop)
        loudest = std::max(loudest, (sums[start + window] - sums[start]) / static_cast<double>(window));
    // A full-scale sine has a mean square of 0.5: it reads 0 dB.
    return loudest > 0 ? static_cast<float>(10.0 * std::log10(loudest / 0.5)) : -200.0f;
}

// Offset removal and fades come first because they change both the loudness and the peak measured
// below.
void FinishEffect(Buffer& b, float loudness, float peak) {
    // DC blocker.
    float xPrev = 0, yPrev = 0;
    const float r = 1.0f - kTwoPi * 20.0f / kSampleRate;
    for (float& s : b) {
        const float y = s - xPrev + r * yPrev;
        xPrev = s;
        yPrev = y;
        s = y;
    }
    const std::size_t fadeIn = std::min(b.size(), Samples(0.001f)), fadeOut = std::min(b.size(), Samples(0.006f));
    for (std::size_t i = 0; i < fadeIn; ++i) b[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
    for (std::size_t i = 0; i < fadeOut; ++i)
        b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fadeOut);
    float m = 0;
    for (float s : b) m = std::max(m, std::fabs(s));
    if (m <= 0) return;
    const float toLoudness = std::pow(10.0f, (loudness - Loudness(b)) / 20.0f);
    // The peak limit wins over the loudness: if 2.0 is wanted but m is 0.8 and peak 0.9, the gain
    // is 1.125.
    const float gain = std::min(toLoudness, peak / m);
    for (float& s : b) s *= gain;
}

// Each channel loses its own mean, but one gain serves them all, which keeps their balance: peaks
// of 0.5 and 0.25 become 0.9 and 0.45 for a peak of 0.9.
void NormalizeTogether(std::vector<Buffer*> channels, float peak) {
    float m = 0;
    for (Buffer* c : channels) {
        double sum = 0;
        for (float s : *c) sum += s;
        const float mean = c->empty() ? 0.0f : static_cast<float>(sum / static_cast<double>(c->size()));
        for (float& s : *c) {
            s -= mean;
            m = std::max(m, std::fabs(s));
        }
    }
    if (m <= 0) return;
    for (Buffer* c : channels) {
        for (float& s : *c) s *= peak / m;
    }
}

}  // namespace tools::soundgen
