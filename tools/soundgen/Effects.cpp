/*
 * Builds short sound effects from nothing as mono sample buffers. Each effect allocates a silent
 * buffer of fixed length, mixes its layers into it and ends with FinishEffect, which sets the
 * final level, so the amplitudes inside an effect mainly set the balance between its layers. The
 * Add helpers sum onto what is already there and stop at the buffer's end. Effects that use noise
 * seed their own Rng with a constant, so a change in how many numbers one layer draws also changes
 * the noise of the layers after it.
 */
#include "tools/soundgen/Effects.h"

#include <algorithm>
#include <cmath>

namespace tools::soundgen {

namespace {

/// Adds a decaying sine whose frequency glides exponentially from f0 to f1 over `glide` seconds.
void AddGlide(Buffer& b, float start, float f0, float f1, float glide, float decay, float amp, float attack = 0.002f) {
    // The phase is summed sample by sample because the frequency moves; computing sin(2 pi f t)
    // from the current f would bend the pitch away from the intended glide.
    float phase = 0;
    const std::size_t s0 = Samples(start);
    for (std::size_t i = s0; i < b.size(); ++i) {
        const float t = Time(i - s0);
        // After `glide` seconds about 37% of the distance is left: 1700 to 850 Hz with a glide of
        // 0.012 s has reached about 1163 Hz at 12 ms. The lower bound keeps a zero glide from
        // dividing by zero.
        const float f = f1 + (f0 - f1) * std::exp(-t / std::max(glide, 1e-4f));
        phase += kTwoPi * f / kSampleRate;
        const float env = std::min(1.0f, t / attack) * std::exp(-t / decay);
        // The envelope is also zero on the first sample, so without the attack test the loop would
        // end before any sound. The decay falls below 1e-5 after about 11.5 decay times.
        if (env < 1e-5f && t > attack) break;
        b[i] += amp * env * std::sin(phase);
    }
}

/// Adds a bell-like note: a few partials with their own decays.
void AddBell(Buffer& b, float start, float freq, float decay, float amp) {
    // The upper two ratios are not whole numbers, which gives the metallic colour. Partial k dies
    // 1 + 1.5k times as fast as the fundamental, so the top one fades 5.5 times as fast.
    const float ratios[4] = {1.0f, 2.0f, 3.01f, 4.2f};
    const float amps[4] = {1.0f, 0.45f, 0.18f, 0.08f};
    const std::size_t s0 = Samples(start);
    for (std::size_t i = s0; i < b.size(); ++i) {
        const float t = Time(i - s0);
        const float env = std::min(1.0f, t / 0.004f);
        float v = 0;
        for (int k = 0; k < 4; ++k)
            v += amps[k] * std::exp(-t * (1.0f + 1.5f * static_cast<float>(k)) / decay) *
                 std::sin(kTwoPi * freq * ratios[k] * t);
        b[i] += amp * env * v;
    }
}

/// Adds a burst of band-passed noise.
void AddNoise(Buffer& b, Rng& rng, float start, float length, float centre, float q, float decay, float amp) {
    // A new filter for each burst starts with empty state, so nothing rings over from the burst
    // before.
    Biquad f = Biquad::BandPass(centre, q);
    const std::size_t s0 = Samples(start), n = Samples(length);
    for (std::size_t i = 0; i < n && s0 + i < b.size(); ++i) {
        const float t = Time(i);
        const float env = std::min(1.0f, t / 0.0015f) * std::exp(-t / decay);
        b[s0 + i] += amp * env * f.Process(rng.Noise());
    }
}

void AddReverb(Buffer& b, float mix, float room) {
    Reverb r(room, 0.4f, 0);
    // The dry part drops by half of `mix` while the reverb comes in at full `mix`: 0.35 gives
    // 0.825 dry and 0.35 wet. The buffer does not grow, so a tail is cut at its end.
    for (float& s : b) s = s * (1.0f - mix * 0.5f) + mix * r.Process(s);
}

}  // namespace

Buffer Effects::ClickButton() {
    Buffer b(Samples(0.09f), 0.0f);
    Rng rng(11);
    AddGlide(b, 0.0f, 1700, 850, 0.012f, 0.018f, 0.9f, 0.0008f);
    // A second, higher and softer blip 12 ms after the first makes the click sound like a press
    // and release.
    AddGlide(b, 0.012f, 2600, 1900, 0.01f, 0.012f, 0.35f, 0.0008f);
    AddNoise(b, rng, 0.0f, 0.02f, 4000, 1.2f, 0.003f, 0.5f);
    FinishEffect(b);
    return b;
}

Buffer Effects::Win() {
    Buffer b(Samples(2.6f), 0.0f);
    Rng rng(21);
    const float notes[4] = {72, 76, 79, 84};  // C5 E5 G5 C6 arpeggio
    for (int i = 0; i < 4; ++i) AddBell(b, 0.11f * static_cast<float>(i), MidiToHz(notes[i]), 0.35f, 0.5f);
    for (float n : {72.0f, 79.0f, 84.0f, 88.0f, 91.0f}) AddBell(b, 0.48f, MidiToHz(n), 0.6f, 0.28f);
    // Equal start and end frequencies turn the glide into a steady low C under the chord.
    AddGlide(b, 0.48f, MidiToHz(48), MidiToHz(48), 1.0f, 0.5f, 0.35f, 0.01f);
    // Sparkles.
    for (int i = 0; i < 14; ++i) {
        // The jitter of up to 0.03 s is smaller than the 0.07 s step, so the sparkles stay in
        // order; the last starts before 1.45 s and leaves room for the reverb.
        const float t = 0.5f + 0.07f * static_cast<float>(i) + 0.03f * rng.Uniform();
        AddBell(b, t, 1800.0f + 1800.0f * rng.Uniform(), 0.06f, 0.08f * (1.0f - static_cast<float>(i) / 16.0f));
    }
    AddReverb(b, 0.35f, 0.8f);
    FinishEffect(b);
    return b;
}

Buffer Effects::Lose() {
    Buffer b(Samples(1.6f), 0.0f);
    const float notes[4] = {67, 66, 65, 64};  // G4 F#4 F4 E4, sliding down
    const float starts[4] = {0.0f, 0.26f, 0.52f, 0.78f};
    for (int n = 0; n < 4; ++n) {
        // The first three notes last 0.28 s but start 0.26 s apart, so they overlap by 20 ms and
        // the line sounds joined. The last one ends at 1.58 s, just inside the buffer.
        const float len = n == 3 ? 0.8f : 0.28f;
        const std::size_t s0 = Samples(starts[n]), count = Samples(len);
        float phase = 0;
        Biquad lp = Biquad::LowPass(1400, 0.9f);
        for (std::size_t i = 0; i < count && s0 + i < b.size(); ++i) {
            const float t = Time(i);
            // Only the last note wavers, by up to 1.2% in pitch, and the vibrato grows over 0.2 s.
            // Together with the droop, which reaches 3.2% at 0.8 s, it makes the note sag.
            const float vib = n == 3 ? 0.012f * std::sin(kTwoPi * 5.5f * t) * std::min(1.0f, t / 0.2f) : 0.0f;
            const float droop = n == 3 ? 1.0f - 0.04f * t : 1.0f;
            const float f = MidiToHz(notes[n]) * (1.0f + vib) * droop;
            phase += kTwoPi * f / kSampleRate;
            // Soft brassy tone: odd and a little even harmonics.
            const float v =
                std::sin(phase) + 0.4f * std::sin(2 * phase) + 0.3f * std::sin(3 * phase) + 0.12f * std::sin(5 * phase);
            const float env =
                std::min(1.0f, t / 0.03f) * std::min(1.0f, (len - t) / 0.06f) * (n == 3 ? std::exp(-t * 1.2f) : 0.9f);
            b[s0 + i] += 0.35f * env * lp.Process(v);
        }
    }
    AddReverb(b, 0.25f, 0.7f);
    FinishEffect(b);
    return b;
}

Buffer Effects::EatApple() {
    Buffer b(Samples(0.32f), 0.0f);
    Rng rng(31);
    AddGlide(b, 0.0f, 900, 220, 0.03f, 0.05f, 0.8f, 0.001f);
    // Crunch: a handful of bright noise grains, each a little later and softer.
    const float grains[6] = {0.0f, 0.035f, 0.065f, 0.1f, 0.14f, 0.19f};
    for (int i = 0; i < 6; ++i) {
        // Each grain has 72% of the level of the one before, from 1.2 down to about 0.23 for the
        // sixth.
        const float amp = 1.2f * std::pow(0.72f, static_cast<float>(i));
        AddNoise(b, rng, grains[i], 0.05f, 2200.0f + 1800.0f * rng.Uniform(), 1.4f, 0.012f, amp);
        AddNoise(b, rng, grains[i], 0.03f, 700.0f, 1.0f, 0.01f, amp * 0.5f);
    }
    AddGlide(b, 0.12f, 500, 700, 0.05f, 0.04f, 0.25f, 0.005f);
    FinishEffect(b);
    return b;
}

Buffer Effects::MoveStone() {
    Buffer b(Samples(0.42f), 0.0f);
    Rng rng(41);
    // These filters live outside the loop because each output depends on the samples before it.
    Biquad low = Biquad::BandPass(380, 0.9f), mid = Biquad::BandPass(1300, 1.5f), rumble = Biquad::LowPass(120, 0.7f);
    Biquad dark1 = Biquad::LowPass(2200, 0.7f), dark2 = Biquad::LowPass(2200, 0.7f);
    float grit = 0, target = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = Time(i);
        // A new target is drawn every 794 samples, the first at sample 0.
        if (i % Samples(0.018f) == 0) target = 0.35f + 0.65f * rng.Uniform();  // rough, uneven scraping
        // Moves 0.4% of the way per sample, a time constant of about 250 samples or 6 ms, so the
        // level changes without clicks yet nearly reaches its target before the next one is drawn.
        grit += (target - grit) * 0.004f;
        // The 0.42 here must match the buffer length, or the fade-out would end early or be cut
        // off.
        const float env = std::min(1.0f, t / 0.03f) * std::min(1.0f, (0.42f - t) / 0.1f);
        const float n = rng.Noise();
        const float scrape = dark2.Process(dark1.Process(0.9f * low.Process(n) + 0.45f * mid.Process(n)));
        b[i] = env * (grit * scrape + 0.9f * rumble.Process(n) + 0.12f * std::sin(kTwoPi * 55.0f * t));
    }
    FinishEffect(b);
    return b;
}

Buffer Effects::Drop() {
    Buffer b(Samples(0.6f), 0.0f);
    float phase = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = Time(i);
        // The pitch falls two octaves in 0.55 s, from 1500 to 375 Hz, with a 1% wobble at 7 Hz.
        const float f = 1500.0f * std::pow(0.25f, t / 0.55f) * (1.0f + 0.01f * std::sin(kTwoPi * 7.0f * t));
        phase += kTwoPi * f / kSampleRate;
        const float env = std::min(1.0f, t / 0.02f) * std::min(1.0f, (0.6f - t) / 0.08f);
        b[i] = env * (std::sin(phase) + 0.15f * std::sin(2 * phase));
    }
    FinishEffect(b);
    return b;
}

Buffer Effects::StoneDrop() {
    Buffer b(Samples(0.45f), 0.0f);
    Rng rng(51);
    AddGlide(b, 0.0f, 120, 45, 0.05f, 0.12f, 1.0f, 0.001f);
    Biquad lp = Biquad::LowPass(350, 0.8f);
    // This loop has no check against the buffer size, so its 0.12 s must stay shorter than the
    // buffer.
    for (std::size_t i = 0; i < Samples(0.12f); ++i)
        b[i] += 1.4f * std::exp(-Time(i) / 0.025f) * lp.Process(rng.Noise());
    for (int k = 0; k < 5; ++k) {
        AddNoise(b, rng, 0.05f + 0.035f * static_cast<float>(k) + 0.02f * rng.Uniform(), 0.03f,
                 1500.0f + 900.0f * rng.Uniform(), 2.0f, 0.008f, 0.18f);
    }
    FinishEffect(b);
    return b;
}

Buffer Effects::Thorn() {
    Buffer b(Samples(0.5f), 0.0f);
    Rng rng(61);
    Biquad hp = Biquad::HighPass(2500, 0.7f);
    for (std::size_t i = 0; i < Samples(0.05f); ++i)
        b[i] += 0.9f * std::exp(-Time(i) / 0.008f) * hp.Process(rng.Noise());
    const float partials[4] = {1230, 1871, 2917, 4111};
    // Higher partials decay faster, from 0.07 s down to about 0.032 s, so the ring darkens as it
    // fades.
    for (int k = 0; k < 4; ++k)
        AddGlide(b, 0.0f, partials[k], partials[k], 1.0f, 0.07f / (1.0f + 0.4f * static_cast<float>(k)), 0.3f, 0.0005f);
    AddGlide(b, 0.0f, 260, 150, 0.04f, 0.06f, 0.7f, 0.001f);
    FinishEffect(b);
    return b;
}

Buffer Effects::Stop() {
    Buffer b(Samples(0.22f), 0.0f);
    Rng rng(71);
    AddGlide(b, 0.0f, 290, 170, 0.03f, 0.055f, 1.0f, 0.001f);
    AddGlide(b, 0.0f, 290 * 2.7f, 170 * 2.7f, 0.03f, 0.02f, 0.3f, 0.001f);
    AddNoise(b, rng, 0.0f, 0.02f, 1200, 1.0f, 0.004f, 0.4f);
    Biquad lp = Biquad::LowPass(1600, 0.7f);
    // Filters the finished mix in place, softening all three layers at once; it has to run before
    // FinishEffect, which levels the result.
    for (float& s : b) s = lp.Process(s);
    FinishEffect(b);
    return b;
}

Buffer Effects::Worm() {
    Buffer b(Samples(0.1f), 0.0f);
    Rng rng(81);
    Biquad bp = Biquad::BandPass(600, 3.0f), soft = Biquad::LowPass(2500, 0.7f);
    float phase = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = Time(i);
        const float k = t / 0.1f;
        // Retuning keeps the filter's state, so the sweep from 600 towards 1700 Hz stays
        // continuous; building a new filter per sample would lose the resonance.
        bp.SetBandPass(600.0f + 1100.0f * k, 3.0f);  // a wet "sh-wup"
        // Half a sine period, squared, is zero at both ends and one in the middle, so the sound
        // needs no separate fades. This relies on k running from 0 to 1 over the buffer.
        const float hump = std::pow(std::sin(kTwoPi * 0.5f * k), 2.0f);
        phase += kTwoPi * (170.0f + 110.0f * k) / kSampleRate;
        b[i] = hump * (1.3f * soft.Process(bp.Process(rng.Noise())) + 0.35f * std::sin(phase));
    }
    FinishEffect(b);
    return b;
}

}  // namespace tools::soundgen
