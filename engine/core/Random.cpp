#include "engine/core/Random.h"

#include <cmath>
#include <random>

#include "engine/core/Engine.h"

namespace engine {
namespace {

/// The current engine's sequence, seeded from the device when the engine first draws.
struct RandomSource : Subsystem {
    std::mt19937 generator{std::random_device{}()};
};
std::mt19937& Generator() { return Engine::Current().GetOrAddSubsystem<RandomSource>().generator; }

/// An unbiased draw from [0, bound) for bound >= 1, by rejecting the short top end of the range.
std::uint64_t Below(std::uint64_t bound) {
    constexpr std::uint64_t span = std::uint64_t{1} << 32;  // mt19937 yields 32 bits per draw
    const std::uint64_t limit = span - span % bound;
    std::uint64_t draw;
    do draw = Generator()();
    while (draw >= limit);
    return draw % bound;
}

}  // namespace

void Random::Seed(std::uint32_t seed) { Generator().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto width = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(Below(width)));
}

float Random::Range(float min, float maxInclusive) { return std::lerp(min, maxInclusive, Value()); }

float Random::Value() {
    // Every 32-bit draw maps to [0, 1] with 0 and 1 reachable; the double keeps the steps even.
    return static_cast<float>(static_cast<double>(Generator()()) / 4294967295.0);
}

}  // namespace engine
