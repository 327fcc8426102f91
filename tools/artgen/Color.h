#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tools::artgen {

/// Straight (not premultiplied) RGBA colour, each channel 0..1 in sRGB space.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    /// Parses 0xRRGGBB.
    static constexpr Color Hex(std::uint32_t rgb, float alpha = 1.0f) {
        return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
                static_cast<float>(rgb & 0xff) / 255.0f, alpha};
    }

    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    /// Moves towards white by t (0..1).
    Color Lighter(float t) const { return Mix(*this, Color{1, 1, 1, a}, t); }
    /// Moves towards black by t (0..1).
    Color Darker(float t) const { return Mix(*this, Color{0, 0, 0, a}, t); }

    static Color Mix(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
};

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

inline float SmoothStep(float e0, float e1, float x) {
    const float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace tools::artgen
