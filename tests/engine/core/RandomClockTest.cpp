/*
 * These tests pin down random numbers and the clock, both reached through static calls that name
 * no engine. Each test gets a new engine from its fixture, and the calls act on that one until
 * another engine is made in an inner scope, which then takes them over until it ends. The random
 * tests seed first where the values drawn matter, then check repeatability, bounds and coverage.
 * The clock tests replace the time source or the zone and compare whole DateTime values.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"

namespace engine {
namespace {

/// The sequence belongs to this engine.
class RandomTest : public ::testing::Test {
protected:
    Engine engine;
};

TEST_F(RandomTest, SameSeedGivesTheSameSequence) {
    // Reseeding first makes each call independent of earlier draws. The three kinds are mixed so
    // that a change in how much one of them consumes shifts the others; integers 0 to 69 convert
    // to float exactly, so == is reliable.
    auto draw = [](std::uint32_t seed) {
        Random::Seed(seed);
        std::vector<float> sequence;
        for (int i = 0; i < 200; ++i) {
            sequence.push_back(static_cast<float>(Random::Range(0, 70)));
            sequence.push_back(Random::Range(-1.f, 1.f));
            sequence.push_back(Random::Value());
        }
        return sequence;
    };
    EXPECT_EQ(draw(12345), draw(12345));
    EXPECT_NE(draw(12345), draw(12346));

    // An engine made meanwhile draws from its own sequence: this one's goes on where it was.
    const std::vector<float> whole = draw(12345);
    Random::Seed(12345);
    std::vector<float> interrupted;
    // The draws must come in the same order as in the lambda above, or the two sequences could not
    // match.
    for (int i = 0; i < 200; ++i) {
        // The inner engine lives only for this block, so its seed and 50 draws must leave the
        // outer sequence at draw 300 of 600.
        if (i == 100) {
            Engine other;
            Random::Seed(1);
            for (int j = 0; j < 50; ++j) Random::Value();
        }
        interrupted.push_back(static_cast<float>(Random::Range(0, 70)));
        interrupted.push_back(Random::Range(-1.f, 1.f));
        interrupted.push_back(Random::Value());
    }
    EXPECT_EQ(interrupted, whole);
}

TEST_F(RandomTest, SequenceIsTheSameWithEveryStandardLibrary) {
    // Pinned values: the mapping from the generator's output is ours, not the library's distributions.
    Random::Seed(2024);
    std::vector<int> ints;
    for (int i = 0; i < 8; ++i) ints.push_back(Random::Range(1, 71));
    EXPECT_EQ(ints, (std::vector<int>{63, 1, 25, 41, 64, 41, 61, 12}));
}

TEST_F(RandomTest, IntRangeExcludesTheMaximum) {
    struct Case {
        int min, max;
    };
    // The widths are 2, 70, 10, 3 and 3, and the last two touch the ends of int, where careless
    // arithmetic would overflow. The full int range can't join this table, because c.max - c.min
    // would overflow below; it gets its own loop.
    const Case cases[] = {{0, 2}, {1, 71}, {-5, 5}, {INT_MIN, INT_MIN + 3}, {INT_MAX - 3, INT_MAX}};
    Random::Seed(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
        std::set<int> seen;
        for (int i = 0; i < 5000; ++i) {
            int value = Random::Range(c.min, c.max);
            ASSERT_GE(value, c.min);
            ASSERT_LT(value, c.max);
            seen.insert(value);
        }
        // With 5000 draws over at most 70 values, each is expected about 71 times or more, so a
        // missing one points to a bad mapping. A much wider range could not be covered this way.
        if (c.max - c.min <= 70) {
            EXPECT_EQ(static_cast<int>(seen.size()), c.max - c.min) << "every value is drawn";
        }
    }
    for (int i = 0; i < 1000; ++i) {
        int value = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(value, INT_MAX);
    }
}

TEST_F(RandomTest, EmptyIntRangeGivesTheMinimum) {
    EXPECT_EQ(Random::Range(5, 5), 5);
    // Reversed integer bounds give the first argument, unlike the float overload, which draws
    // between them.
    EXPECT_EQ(Random::Range(5, 3), 5);
    EXPECT_EQ(Random::Range(INT_MAX, INT_MIN), INT_MAX);
}

TEST_F(RandomTest, FloatRangesIncludeBothEnds) {
    Random::Seed(99);
    // Both start outside the range on the wrong side, so the first draw replaces them.
    float low = 2.f, high = -2.f;
    for (int i = 0; i < 20000; ++i) {
        float value = Random::Value();
        ASSERT_GE(value, 0.f);
        ASSERT_LE(value, 1.f);
        float ranged = Random::Range(-1.f, 1.f);
        ASSERT_GE(ranged, -1.f);
        ASSERT_LE(ranged, 1.f);
        low = std::min(low, ranged);
        high = std::max(high, ranged);
        float reversed = Random::Range(3.f, 2.f);
        ASSERT_GE(reversed, 2.f);
        ASSERT_LE(reversed, 3.f);
    }
    // The outer 0.01 at each side is 0.5 % of the width, about 100 of 20000 even draws, so both
    // sides should be reached.
    EXPECT_LT(low, -0.99f);
    EXPECT_GT(high, 0.99f);
    EXPECT_EQ(Random::Range(4.5f, 4.5f), 4.5f);
}

/// The clock's source and time zone belong to this engine; its end puts the process's zone back.
class ClockTest : public ::testing::Test {
protected:
    Engine engine;
};

Clock::TimePoint At(std::int64_t secondsSinceEpoch) { return Clock::TimePoint(std::chrono::seconds(secondsSinceEpoch)); }

TEST_F(ClockTest, ReplacedSourceIsNowUntilResetAndANewEngineReadsTheSystemClockInTheStartingZone) {
    // Copied into a string because the pointer from getenv may not survive a change to the
    // environment. nullopt keeps an unset TZ apart from one set to nothing.
    const std::optional<std::string> startingZone =
        std::getenv("TZ") ? std::optional<std::string>(std::getenv("TZ")) : std::nullopt;
    Clock::SetSource([] { return At(1709210096); });  // Thu 2024-02-29 12:34:56 UTC
    const DateTime utc = Clock::UtcNow();
    EXPECT_EQ(utc, (DateTime{2024, 2, 29, 12, 34, 56, 4, 1709210096}));
    EXPECT_EQ(Clock::NowTimePoint(), At(1709210096));
    // POSIX zone strings count hours west as positive, hence the minus for east. 12:34:56 plus 13
    // hours is 01:34:56 on the next day, while secondsSinceEpoch stays the same.
    Clock::SetTimeZone("XYZ-13");  // thirteen hours east of UTC: already Friday, 1 March
    EXPECT_EQ(Clock::Now(), (DateTime{2024, 3, 1, 1, 34, 56, 5, 1709210096}));
    {
        Engine fresh;
        EXPECT_NE(Clock::UtcNow().secondsSinceEpoch, 1709210096) << "a new engine reads the system clock";
        Clock::SetTimeZone("ABC+5");
    }
    EXPECT_EQ(Clock::NowTimePoint(), At(1709210096)) << "the first engine's source is still its own";
    Clock::ResetSource();
    EXPECT_NE(Clock::UtcNow().secondsSinceEpoch, 1709210096);
    Clock::SetTimeZone("");
    // Compared as optional strings, since comparing the raw pointers would compare addresses.
    const char* zone = std::getenv("TZ");
    EXPECT_EQ(zone ? std::optional<std::string>(zone) : std::nullopt, startingZone);
}

TEST_F(ClockTest, ConvertsInstantsToCalendarFields) {
    struct Case {
        std::int64_t seconds;
        const char* zone;
        DateTime expected;
    };
    // Fields run from year to second, then the weekday with Sunday as 0, then the UTC seconds,
    // which the zone doesn't alter. The last case is midnight UTC on 1 January 2026, so five hours
    // west it is still 19:00 in the old year.
    const Case cases[] = {
        {0, "UTC0", {1970, 1, 1, 0, 0, 0, 4, 0}},
        {-1, "UTC0", {1969, 12, 31, 23, 59, 59, 3, -1}},
        {1767225599, "UTC0", {2025, 12, 31, 23, 59, 59, 3, 1767225599}},
        {1767225600, "ABC+5", {2025, 12, 31, 19, 0, 0, 3, 1767225600}},  // five hours west
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        Clock::SetTimeZone(c.zone);
        EXPECT_EQ(Clock::ToLocal(At(c.seconds)), c.expected);
    }
    // Part of a second rounds down, also before 1970.
    EXPECT_EQ(Clock::ToUtc(At(0) - std::chrono::milliseconds(1)).second, 59);
    // One millisecond before the epoch is -0.001 s, which must floor to -1; cutting toward zero
    // would give 0 and land in 1970.
    EXPECT_EQ(Clock::ToUtc(At(0) - std::chrono::milliseconds(1)).secondsSinceEpoch, -1);
}

}  // namespace
}  // namespace engine
