// The rule model and the real game played side by side. The generated run is bounded for CI (2,000
// cases, a few seconds; a sample of 100 in a sanitizer build, which runs the game about fifteen
// times slower); a longer run (20,000 cases take about 40 s):
//   BURROWFIG_DIFFERENTIAL_CASES=20000 ./build/burrowfig_tests --gtest_filter='DifferentialTest.*'

#include "tools/difftest/Differential.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace tools {
namespace {

class DifferentialTest : public ::testing::Test {
protected:
    engine::LogCapture log;
};

int CaseCount() {
    if (const char* env = std::getenv("BURROWFIG_DIFFERENTIAL_CASES"); env && *env) return std::atoi(env);
#ifdef BURROWFIG_SANITIZED
    return 100;
#else
    return 2000;
#endif
}

TEST_F(DifferentialTest, GeneratedLevelsPlayAlikeAfterEveryMove) {
    const int count = CaseCount();
    const DifferentialSummary summary = RunDifferential(1, count);
    std::string report;
    for (std::size_t i = 0; i < summary.disagreements.size() && i < 5; ++i)
        report += Describe(summary.disagreements[i]) + "\n";
    EXPECT_TRUE(summary.disagreements.empty())
        << summary.disagreements.size() << " of " << summary.cases << " cases disagree; the first ones:\n"
        << report;
    EXPECT_EQ(summary.cases, count);
    // Most cases are playable levels with moves that reach the game.
    EXPECT_GT(summary.movesCompared, 4LL * count);
    std::printf("differential: %d cases, %lld moves compared, %zu disagreements\n", summary.cases,
                summary.movesCompared, summary.disagreements.size());
}

struct FoundCase {
    const char* name;
    const char* grid;  // the lines after "---"
    const char* moves;
};

class DifferentialFoundCaseTest : public DifferentialTest, public ::testing::WithParamInterface<FoundCase> {};

// Cases where the two once differed, each compared after every move.
TEST_P(DifferentialFoundCaseTest, PlaysAlike) {
    const FoundCase& c = GetParam();
    const CaseResult r = CompareCase({0, std::string("---\n") + c.grid, c.moves});
    EXPECT_FALSE(r.disagreed) << Describe(r.disagreement);
    EXPECT_GT(r.movesCompared, 1);  // the start and at least one move
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DifferentialFoundCaseTest,
    ::testing::Values(
        // Landing on a stone that rests in a trap's cell: the second support test of the step must
        // not carry the snake half a cell down into the trap's trigger.
        FoundCase{"LandingOnAStoneInATrap",
                  "#..........#\n#bbH.......#\n#####.######\n#.........##\n#....O....E~\n#####x######\n############\n",
                  "RRDDRRRRR"},
        FoundCase{"FallOntoAStoneBesideATrap", "#.#A##\n#..H.E\n#.,O.#\n#.a.x#\n######\n", "RLRDL"},
        // The refused climb's bob under a trap.
        FoundCase{"RefusedClimbUnderATrap", "#.#O..#\n##,...E\n#..#O.#\n##.x^.#\n#A#..x#\n#.G.^.#\n#..H#^#\n#######\n",
                  "DRLDRUULU"},
        // A goal flag under the head is decoration: ground beyond it still blocks.
        FoundCase{"GoalFlagUnderTheHead", "#....#\n#*...E\n#...G#\n#..H.#\n######\n", "DDURR"},
        // A stone pushed into the exit's cell; the head then enters the exit all the same.
        FoundCase{"StonePushedIntoTheExit", "##.....#\n#O..,#O#\n#...#..#\n#.a..H.E\n#*....##\n########\n", "RR"},
        // Two stones pushed, the second from the top of a stack of three, out through the exit.
        FoundCase{"DoublePushOffAStack", "#,...xO#\n#a..HO.E\n#.O.,#O#\n#O^.a.O#\n########\n", "LLLRRDULRRDL"},
        // The stone ahead is the one in the front cell, not the one above it in a stack.
        FoundCase{"DoublePushIntoAStack", "#.O..#\n#...##\n#xOO.E\n##.x.#\n#....#\n#AO..#\n#O..H#\n######\n",
                  "DRDLLDURRL"},
        // The tail leaves the stone's support; the stone drops away from under the head after the
        // step's support tests have passed, and the snake falls after it.
        FoundCase{"StoneDropsFromUnderTheHeadLater",
                  "##.,^#.#\n#...#..#\n#G....^#\n#...Oa.#\n#....H*#\n#.##...#\n####A..E\n########\n", "UULRU"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace tools
