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
    std::vector<std::string> errors;
    std::vector<std::string> advice;
    std::int64_t deadEnds;
};

class LevelQualityTest : public testing::TestWithParam<QualityCase> {};

TEST_P(LevelQualityTest, TellsABrokenLevelFromOneThatCouldBeTighter) {
    const QualityCase& c = GetParam();
    game::LevelParseResult parsed = game::ParseLevelText(c.text, c.name);
    ASSERT_TRUE(parsed) << parsed.error;
    const LevelQuality q = AssessLevel(*parsed.level);
    EXPECT_EQ(q.errors, c.errors);
    EXPECT_EQ(q.advice, c.advice);
    EXPECT_TRUE(q.space.complete);
    EXPECT_EQ(q.space.deadEnds, c.deadEnds);
}

const std::string kSpareApple =
    "the apple at (4, 1) is spare: the level is won in 5 moves with it or without it (name its cell in 'bait:' if "
    "it is there to tempt)";

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelQualityTest,
    testing::Values(
        QualityCase{"Sound", "---\n##############\n#bbH....E~~~~~\n##############\n", {}, {}, 0},
        QualityCase{"SpareApple", "---\n##############\n#bbHA...E~~~~~\n##############\n", {}, {kSpareApple}, 0},
        // The same apple named as bait; notes are for the player and excuse nothing.
        QualityCase{"BaitApple", "bait: 4,1\n---\n##############\n#bbHA...E~~~~~\n##############\n", {}, {}, 0},
        // Naming the apple in the notes is not enough: without a bait: header it is still spare.
        QualityCase{
            "AppleNamedButNotBait",
            "notes: The apple sits on the way to the exit.\n---\n##############\n#bbHA...E~~~~~\n##############\n",
            {},
            {kSpareApple},
            0},
        QualityCase{"NotesExcuseNothing",
                    "notes: Leave the apple alone.\n---\n##############\n#bbHA...E~~~~~\n##############\n",
                    {},
                    {kSpareApple},
                    0},
        // Three spikes at the foot of a pit: too wide for three segments, until the stone pushed
        // in bridges one cell. As ground they would let the snake climb out without the stone.
        QualityCase{"SpikePitAStoneBridges",
                    "---\n################\n#bbH.O....E~~~~~\n######...#######\n######^^^#######\n################\n",
                    {},
                    {},
                    1},
        // Walled in under the floor: nothing can reach them.
        QualityCase{"SpikesNeverReached",
                    "---\n##############\n#bbH....E~~~~~\n##############\n####^#########\n",
                    {},
                    {"spikes at (4, 0): never reached (no move a player can make ends on it)"},
                    0},
        // Traps fill the pit; the stone pushed in lands on the first and covers it.
        QualityCase{"TrapSwallowsAStone",
                    "---\n################\n#bbH.O....E~~~~~\n######xxx#######\n################\n",
                    {},
                    {},
                    0},
        // The spikes kill a snake that is already stuck in the shaft.
        QualityCase{"SpikesOnlyMakeADeadEndDeadly",
                    "---\n############\n#bbH..E~~~~~\n####.#######\n####^#######\n############\n",
                    {},
                    {"spikes at (4, 1): only makes a dead end deadly (without it no shorter way opens, every apple and "
                     "stone is still needed, and no snake it kills could have won)"},
                    1},
        // Over the top of the wall is the only way, and the grid ends one row above the floor.
        QualityCase{"WonOnlyOutsideTheGrid",
                    "---\n....#..#####\n.bbH#..E~~~~\n############\n",
                    {},
                    {"the level can only be won by leaving the grid"},
                    4},
        // The passage is open above and beyond: the snake climbs the block and comes in from behind.
        QualityCase{"ExitEnteredFromBehind",
                    "---\n###########\n#.........#\n#bbH..#E~.#\n###########\n",
                    {"exit (7, 1) can be entered moving left from (8, 1)",
                     "the exit's passage is open at (9, 1), (8, 2) (wall it in with ground)"},
                    {},
                    0},
        QualityCase{"CannotBeWon", "---\n#######\n#bbH#E~\n#######\n", {"the level cannot be won"}, {}, 1},
        // Down into the shaft: the snake ends upright and stuck (two states with no way out).
        QualityCase{
            "DeadEndShaft", "---\n###########\n#bbH..E~~~~\n####.######\n####.######\n###########\n", {}, {}, 2}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(RemovableGroundTest, CountsGroundInsideTheFrameAndNeverTheBorder) {
    // Every border cell but those walling the exit in could go without changing the shortest way
    // (five moves right); only the block inside the frame counts as removable ground.
    game::LevelParseResult parsed =
        game::ParseLevelText("---\n##############\n#....#..######\n#bbH....E~~~~~\n##############\n", "frame.txt");
    ASSERT_TRUE(parsed) << parsed.error;
    const LevelQuality q = AssessLevel(*parsed.level);
    EXPECT_TRUE(q.errors.empty());
    EXPECT_TRUE(q.advice.empty());
    EXPECT_EQ(q.removableGround, (std::vector<game::LevelPos>{{5, 2}}));  // y counts from the floor up
}

}  // namespace
}  // namespace tools
