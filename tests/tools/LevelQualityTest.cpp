#include "game/assets/LevelFile.h"
#include "tools/levelquality/LevelQuality.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tools {
namespace {

struct QualityCase {
    const char* name;
    const char* text;  // header lines, "---" and the grid
    std::vector<std::string> problems;
    std::int64_t deadEnds;
};

class LevelQualityTest : public testing::TestWithParam<QualityCase> {};

TEST_P(LevelQualityTest, FailsTheLevelWithAReason) {
    const QualityCase& c = GetParam();
    game::LevelParseResult parsed = game::ParseLevelText(c.text, c.name);
    ASSERT_TRUE(parsed) << parsed.error;
    const LevelQuality q = AssessLevel(*parsed.level);
    EXPECT_EQ(q.problems, c.problems);
    EXPECT_TRUE(q.space.complete);
    EXPECT_EQ(q.space.deadEnds, c.deadEnds);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelQualityTest,
    testing::Values(
        QualityCase{"Sound", "---\n##############\n#bbH....E~~~~~\n##############\n", {}, 0},
        QualityCase{"AppleNotNeeded", "---\n##############\n#bbHA...E~~~~~\n##############\n",
                    {"the apple at (4, 1) is not needed (won in 5 moves without it)"}, 0},
        QualityCase{"AppleNamedAsBait", "notes: Leave the apple alone.\n---\n##############\n#bbHA...E~~~~~\n##############\n", {}, 0},
        // Naming the apple is not enough: an apple that does no work and is not called bait fails.
        QualityCase{"AppleNamedButNotBait", "notes: The apple sits on the way to the exit.\n---\n##############\n#bbHA...E~~~~~\n##############\n",
                    {"the apple at (4, 1) is not needed (won in 5 moves without it)"}, 0},
        QualityCase{"HazardChangesNothing", "---\n##############\n#bbH....E~~~~~\n####^#########\n",
                    {"spikes at (4, 0): the shortest way is as long without it, and the notes name no way it closes"}, 0},
        QualityCase{"HazardNamedInTheNotes", "notes: The spikes keep you out of the hole.\n---\n##############\n#bbH....E~~~~~\n####^#########\n",
                    {}, 0},
        // Over the top of the wall is the only way, and the grid ends one row above the floor.
        QualityCase{"WonOnlyOutsideTheGrid", "---\n....#..#####\n.bbH#..E~~~~\n############\n",
                    {"the level can only be won by leaving the grid"}, 4},
        // The passage is open above and beyond: the snake climbs the block and comes in from behind.
        QualityCase{"ExitEnteredFromBehind", "---\n###########\n#.........#\n#bbH..#E~.#\n###########\n",
                    {"exit (7, 1) can be entered moving left from (8, 1)", "the passage at (8, 1) is open at (9, 1)"}, 0},
        // Down into the shaft: the snake ends upright and stuck (two states with no way out).
        QualityCase{"DeadEndShaft", "---\n###########\n#bbH..E~~~~\n####.######\n####.######\n###########\n", {}, 2}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(RemovableGroundTest, CountsGroundInsideTheFrameAndNeverTheBorder) {
    // Every border cell but those walling the exit in could go without changing the shortest way
    // (five moves right); only the block inside the frame counts as removable ground.
    game::LevelParseResult parsed = game::ParseLevelText(
        "---\n##############\n#....#..######\n#bbH....E~~~~~\n##############\n", "frame.txt");
    ASSERT_TRUE(parsed) << parsed.error;
    const LevelQuality q = AssessLevel(*parsed.level);
    EXPECT_EQ(q.problems, std::vector<std::string>{});
    EXPECT_EQ(q.removableGround, (std::vector<game::LevelPos>{{5, 2}}));  // y counts from the floor up
}

}  // namespace
}  // namespace tools
