#pragma once

#include <cmath>
#include <cstdint>

#include "tools/artgen/Vec2.h"

namespace tools::artgen {

/// Deterministic hash of a lattice point to 0..1.
inline float Hash01(int x, int y, std::uint32_t seed) {
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffff) / 16777215.0f;
}

/// Smooth value noise with lattice spacing `cell` pixels; repeats every `period` cells when period > 0,
/// so that tiles stay seamless.
inline float ValueNoise(Vec2 p, float cell, std::uint32_t seed, int period = 0) {
    const float fx = p.x / cell, fy = p.y / cell;
    const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(ix), ty = fy - static_cast<float>(iy);
    auto wrap = [period](int v) { return period > 0 ? ((v % period) + period) % period : v; };
    auto at = [&](int x, int y) { return Hash01(wrap(x), wrap(y), seed); };
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const float a = at(ix, iy), b = at(ix + 1, iy), c = at(ix, iy + 1), d = at(ix + 1, iy + 1);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

}  // namespace tools::artgen
