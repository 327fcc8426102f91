/*
 * Renders a stereo music loop by computing each instrument into its own loop-long buffer. Bgm
 * walks the bars and hands each note to AddWrapped, which samples a voice function over time and
 * folds whatever passes the loop end back to the start. The buffers are then panned into left and
 * right, a reverb fed from melody, arpeggio and pad is added on top, and both channels are scaled
 * together. Any new layer must go through the same wrapping, or the loop point will be heard.
 */
#include "tools/soundgen/Music.h"

#include <array>
#include <cmath>

namespace tools::soundgen {

namespace {

constexpr std::size_t kBeat = 26460;  // 100 BPM at 44.1 kHz
// Music::kLoopSamples repeats the beat length as a number, so a change of tempo must be made in
// both places. Eight bars of four beats make 846720 samples, or 19.2 s.
constexpr std::size_t kN = Music::kLoopSamples;

/// Adds `voice(t)` for `length` seconds from sample `start`, wrapping round the loop end.
template <typename Voice>
void AddWrapped(Buffer& b, std::size_t start, float length, float gain, Voice voice) {
    const std::size_t n = Samples(length);
    // The voice sees time from its own note's start, so wrapping does not disturb its phase. The
    // last melody note starts at sample 820260 and lasts 70560, so its final 44100 samples land at
    // the start of the loop. Samples are requested in order, which the noise voices with filter
    // state depend on.
    for (std::size_t i = 0; i < n; ++i) b[(start + i) % kN] += gain * voice(Time(i));
}

float Marimba(float f, float t) {
    const float body = std::sin(kTwoPi * f * t) * std::exp(-t / 0.38f);
    // The overtone near four times the pitch dies within a few hundredths of a second and gives
    // the knock of the mallet, leaving the slower body to carry the note.
    const float mallet = 0.3f * std::sin(kTwoPi * f * 3.99f * t) * std::exp(-t / 0.025f);
    const float second = 0.12f * std::sin(kTwoPi * f * 2.0f * t) * std::exp(-t / 0.15f);
    return std::min(1.0f, t / 0.002f) * (body + mallet + second);
}

float Kalimba(float f, float t) {
    const float tine = std::sin(kTwoPi * f * t) * std::exp(-t / 0.55f);
    const float ping = 0.18f * std::sin(kTwoPi * f * 5.4f * t) * std::exp(-t / 0.04f);
    return std::min(1.0f, t / 0.003f) * (tine + ping);
}

float Bass(float f, float t, float len) {
    // `len` must equal the length given to AddWrapped: the last factor reaches zero there, and
    // past it would turn negative and grow.
    const float env = std::min(1.0f, t / 0.01f) * std::exp(-t / 0.6f) * std::min(1.0f, (len - t) / 0.05f);
    return env * (std::sin(kTwoPi * f * t) + 0.25f * std::sin(kTwoPi * 2 * f * t));
}

float Pad(const std::array<float, 3>& fs, float t, float len) {
    const float env = std::min(1.0f, t / 0.35f) * std::min(1.0f, (len - t) / 0.4f);
    float v = 0;
    for (float f : fs) {
        // Two copies of each note, 0.3% below and above, beat slowly against each other: about 1.6
        // times a second at middle C.
        for (float detune : {0.997f, 1.003f}) {
            const float ph = kTwoPi * f * detune * t;
            v += std::sin(ph) + 0.2f * std::sin(2 * ph) + 0.08f * std::sin(3 * ph);
        }
    }
    // Divides by the six summed voices, three notes times two detunings, to keep the level near
    // that of one.
    return env * v / 6.0f;
}

}  // namespace

Music::Stereo Music::Bgm() {
    Buffer melody(kN, 0.0f), arps(kN, 0.0f), bass(kN, 0.0f), pad(kN, 0.0f), drums(kN, 0.0f), shaker(kN, 0.0f);
    Rng rng(101);

    // Chords per bar (MIDI): C, Am, F, G, C, Am, F, G.
    const std::array<std::array<float, 3>, 8> chords{{{60, 64, 67},
                                                      {57, 60, 64},
                                                      {53, 57, 60},
                                                      {55, 59, 62},
                                                      {60, 64, 67},
                                                      {57, 60, 64},
                                                      {53, 57, 60},
                                                      {55, 59, 62}}};
    const std::array<float, 8> roots{48, 45, 41, 43, 48, 45, 41, 43};
    // Melody on eighth notes; 0 is a rest.
    const std::array<std::array<float, 8>, 8> tune{{{76, 0, 79, 0, 81, 79, 76, 0},
                                                    {72, 0, 76, 0, 74, 72, 69, 0},
                                                    {72, 74, 76, 0, 77, 76, 74, 0},
                                                    {74, 0, 71, 0, 67, 0, 0, 0},
                                                    {76, 0, 79, 0, 84, 0, 83, 81},
                                                    {79, 0, 76, 0, 72, 0, 74, 76},
                                                    {77, 0, 76, 74, 72, 0, 74, 0},
                                                    {74, 0, 71, 0, 74, 0, 79, 0}}};
    // A beat divides evenly into 13230 and 6615 samples, so no rounding drift builds up over the
    // bars.
    const std::size_t eighth = kBeat / 2, sixteenth = kBeat / 4;
    for (std::size_t bar = 0; bar < 8; ++bar) {
        const std::size_t barStart = bar * 4 * kBeat;
        for (std::size_t k = 0; k < 8; ++k) {
            const float note = tune[bar][k];
            // A rest starts nothing but does not silence the note before it, which rings for its
            // full 1.6 s.
            if (note > 0) {
                const float f = MidiToHz(note);
                AddWrapped(melody, barStart + k * eighth, 1.6f, 0.5f, [f](float t) { return Marimba(f, t); });
            }
            // Kalimba arpeggio up and down the chord, an octave up.
            const std::array<int, 8> order{0, 1, 2, 1, 0, 1, 2, 1};
            const float fa = MidiToHz(chords[bar][static_cast<std::size_t>(order[k])] + 12);
            // Notes on the beat are louder than those between, which gives the even pattern a
            // pulse.
            AddWrapped(arps, barStart + k * eighth, 1.8f, k % 2 == 0 ? 0.22f : 0.15f,
                       [fa](float t) { return Kalimba(fa, t); });
        }
        const float root = MidiToHz(roots[bar]), fifth = MidiToHz(roots[bar] + 7);
        AddWrapped(bass, barStart, 0.9f, 0.55f, [root](float t) { return Bass(root, t, 0.9f); });
        // The bar's bass is root, then fifth on beat three, then root on beat four; each length
        // matches the one inside its lambda.
        AddWrapped(bass, barStart + 2 * kBeat, 0.5f, 0.45f, [fifth](float t) { return Bass(fifth, t, 0.5f); });
        AddWrapped(bass, barStart + 3 * kBeat, 0.5f, 0.45f, [root](float t) { return Bass(root, t, 0.5f); });
        std::array<float, 3> padFs{};
        for (std::size_t i = 0; i < 3; ++i) padFs[i] = MidiToHz(chords[bar][i]);
        // The pad lasts 2.6 s in a bar of 2.4 s, so one chord fades out under the next one's
        // fade-in.
        AddWrapped(pad, barStart, 2.6f, 0.35f, [padFs](float t) { return Pad(padFs, t, 2.6f); });
        // Soft kick on 1 and 3, a finger snap on 2 and 4, shaker on sixteenths.
        for (std::size_t beat = 0; beat < 4; ++beat) {
            const std::size_t at = barStart + beat * kBeat;
            if (beat % 2 == 0) {
                AddWrapped(drums, at, 0.3f, 0.6f, [](float t) {
                    // The phase is f times t, so the heard pitch drops faster than f itself: it
                    // starts at 120 Hz and is already at 50 Hz after 0.03 s.
                    const float f = 50.0f + 70.0f * std::exp(-t / 0.03f);
                    return std::sin(kTwoPi * f * t) * std::exp(-t / 0.09f);
                });
            } else {
                Biquad bp = Biquad::BandPass(1800, 1.3f);
                // Each snap has its own seed, from 8 in the first bar to 38 in the last, so snaps
                // differ from one another and do not use up numbers from the shaker's generator.
                Rng snapRng(static_cast<std::uint32_t>(bar * 4 + beat + 7));
                AddWrapped(drums, at, 0.12f, 0.35f,
                           [&bp, &snapRng](float t) { return std::exp(-t / 0.025f) * bp.Process(snapRng.Noise()); });
            }
        }
        for (std::size_t s = 0; s < 16; ++s) {
            Biquad hp = Biquad::HighPass(6000, 0.7f);
            // Accents the third sixteenth of each beat, the offbeat halfway between two beats.
            const float accent = (s % 4 == 2) ? 1.0f : 0.55f;
            AddWrapped(shaker, barStart + s * sixteenth, 0.06f, 0.16f * accent,
                       [&hp, &rng](float t) { return std::exp(-t / 0.015f) * hp.Process(rng.Noise()); });
        }
    }

    Stereo out{Buffer(kN, 0.0f), Buffer(kN, 0.0f)};
    for (std::size_t i = 0; i < kN; ++i) {
        // Melody leans right, arpeggio and shaker lean left, while bass, pad and drums are equal
        // in both channels and stay centred.
        out.left[i] = 0.75f * melody[i] + 1.0f * arps[i] + bass[i] + pad[i] + drums[i] + 1.0f * shaker[i];
        out.right[i] = 1.0f * melody[i] + 0.7f * arps[i] + bass[i] + pad[i] + drums[i] + 0.7f * shaker[i];
    }
    // Reverb run over two passes of the loop; the second pass already carries the tail of the end
    // into the start, so the wet signal is periodic too.
    Reverb revL(0.82f, 0.35f, 0), revR(0.82f, 0.35f, 23);
    Buffer wetL(kN), wetR(kN);
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < kN; ++i) {
            // Bass, drums and shaker are left out of the reverb, which keeps the low end and the
            // rhythm clear.
            const float send = 0.5f * (melody[i] + arps[i]) + 0.3f * pad[i];
            // The second pass overwrites the first, while the reverbs keep their state between
            // passes. The wet signal is therefore mixed in after both are done.
            wetL[i] = revL.Process(send);
            wetR[i] = revR.Process(send);
        }
    }
    for (std::size_t i = 0; i < kN; ++i) {
        out.left[i] += 0.45f * wetL[i];
        out.right[i] += 0.45f * wetR[i];
    }
    // One shared factor keeps the left and right balance set above; scaling them separately would
    // shift it.
    NormalizeTogether({&out.left, &out.right});
    return out;
}

}  // namespace tools::soundgen
