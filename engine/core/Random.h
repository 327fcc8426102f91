#pragma once
// The game's uniform random source: one Mersenne Twister per engine with its own mappings to
// ranges, so a seed gives the same sequence with every standard library, and a seed set in one
// engine never reaches the next. Not thread-safe: use from the main thread.
#include <cstdint>

namespace engine {

class Random {
public:
    /// Restarts the current engine's sequence. Until the first call the source is seeded from the
    /// device.
    static void Seed(std::uint32_t seed);
    /// An int in [minInclusive, maxExclusive), every value equally likely; minInclusive when the
    /// range is empty (maxExclusive <= minInclusive).
    static int Range(int minInclusive, int maxExclusive);
    /// A float between min and maxInclusive, both included (either may be the larger).
    static float Range(float min, float maxInclusive);
    /// A float in [0, 1], both included.
    static float Value();

    Random() = delete;
};

}  // namespace engine
