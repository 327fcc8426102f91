#include "tools/levelquality/CampaignChecks.h"

#include "game/assets/LevelFile.h"
#include "tools/levelquality/StateSpace.h"
#include "tools/solver/Solver.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace tools {
namespace {

game::LevelFile Parse(const std::string& text) {
    game::LevelParseResult parsed = game::ParseLevelText(text, "fixture.txt");
    EXPECT_TRUE(parsed) << parsed.error;
    return parsed ? *parsed.level : game::LevelFile{};
}

// A corridor walked straight: nothing to decide.
const std::string kCorridor = "---\n##############\n#bbH....E~~~~~\n##############\n";
// Stairs climbed a step at a time (URURURR), with spikes in the air over each step: standing up a
// step too early kills.
const std::string kStairs = "---\n########\n#....^.#\n#...^..E\n#..^..##\n#....###\n#bbH####\n########\n";
// A room walked across, with two lone blocks in the air.
const std::string kTwoLoneBlocks =
    "---\n##############\n#............#\n#..#.....#...#\n#bbH.........E\n##############\n";

/// The findings of one per-level check on a fixture.
struct LevelCase {
    const char* name;
    std::string text;
    Problems (*check)(const game::LevelFile& level, const std::string& shortest);
    std::string finding;  ///< empty: the level passes
};

Problems Hint(const game::LevelFile& level, const std::string&) { return CheckHasHint(level); }
Problems Straight(const game::LevelFile& level, const std::string& shortest) {
    return CheckStraightWalk(level, shortest, std::nullopt);
}
Problems Isolated(const game::LevelFile& level, const std::string&) { return CheckIsolatedBlocks(level); }
Problems Decisions(const game::LevelFile& level, const std::string&) {
    return CheckDecisionSteps(ExploreStates(level, 100'000), 6);
}

class CampaignLevelCheckTest : public testing::TestWithParam<LevelCase> {};

TEST_P(CampaignLevelCheckTest, FailsWithWhyOrPasses) {
    const LevelCase& c = GetParam();
    const game::LevelFile level = Parse(c.text);
    const SolveResult solved = Solve(level);
    ASSERT_TRUE(solved.solved);
    const Problems found = c.check(level, solved.moves);
    EXPECT_EQ(found, c.finding.empty() ? Problems{} : Problems{c.finding});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CampaignLevelCheckTest,
    testing::Values(
        LevelCase{"NoHint", kCorridor, Hint, "no 'hint:' (the level's idea for the hint button, not its moves)"},
        LevelCase{"Hint", "hint: The exit is to the right.\n" + kCorridor, Hint, ""},
        LevelCase{"StraightCorridor", kCorridor, Straight,
                  "4 of the 5 moves of the shortest solution RRRRR only continue a straight walk (moves 2, 3, 4, 5): "
                  "80%, at most 30%"},
        // One move of seven continues a walk (the last R, into the exit): 14%.
        LevelCase{"Stairs", kStairs, Straight, ""},
        LevelCase{"TwoLoneBlocks", kTwoLoneBlocks, Isolated,
                  "2 isolated blocks (ground with no ground beside, above or below it) at (3, 2) (9, 2): at most 1"},
        // The blocks touch each other, or the wall: neither is alone. The frame is never alone.
        LevelCase{"BlocksTouching",
                  "---\n##############\n#............#\n#..##.......##\n#bbH.........E\n##############\n", Isolated,
                  ""},
        LevelCase{"OneLoneBlock",
                  "---\n##############\n#............#\n#..#.........#\n#bbH.........E\n##############\n", Isolated,
                  ""},
        LevelCase{"NoDecisions", kCorridor, Decisions,
                  "a shortest way has only 0 step(s) where another key kills the snake or leaves the level unwinnable: "
                  "RRRRR; every shortest way needs 3 from level 6 on"},
        LevelCase{"DecisionsOnTheStairs", kStairs, Decisions, ""}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(CampaignChecksTest, StraightWalkCountsOnlyPlainSteps) {
    // Eating the apple, pushing the stone twice (the second push drops it into the hole) are not
    // walking on, though each repeats the move before; the walk after them is.
    const game::LevelFile level =
        Parse("---\n#################\n#bbHAO......E~~~~~\n#######.#########\n#################\n");
    EXPECT_EQ(StraightWalkMoves(level, "RRRRRRRRR"), (std::vector<int>{4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(StraightWalkMoves(Parse(kCorridor), "RRRRR"), (std::vector<int>{2, 3, 4, 5}));
    // The first level, the first move, may be all walk; the second may not.
    EXPECT_TRUE(CheckStraightWalk(Parse(kCorridor), "RRRRR", 1).empty());
    EXPECT_FALSE(CheckStraightWalk(Parse(kCorridor), "RRRRR", 2).empty());
}

struct DecisionCase {
    const char* name;
    std::string text;
    int fewest;
    std::vector<int> steps;
};

class DecisionStepsTest : public testing::TestWithParam<DecisionCase> {};

// Steps where another key kills (falls too) or leads to a state with no win left; the fewest over
// every shortest way.
TEST_P(DecisionStepsTest, CountsTheFewestOnAnyShortestWay) {
    const StateSpace space = ExploreStates(Parse(GetParam().text), 100'000);
    ASSERT_TRUE(space.complete);
    EXPECT_EQ(space.fewestDecisionSteps, GetParam().fewest);
    EXPECT_EQ(space.decisionSteps, GetParam().steps);
    EXPECT_EQ(static_cast<int>(space.fewestDecisionWay.size()), space.shortest);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DecisionStepsTest,
    testing::Values(
        DecisionCase{"Corridor", kCorridor, 0, {}},
        // Spikes over every cell of the way: up kills at each of the five steps.
        DecisionCase{"SpikedCeiling", "---\n^^^^^^^^^^^^^^\n#bbH....E~~~~~\n##############\n", 5, {1, 2, 3, 4, 5}},
        // Up into the spikes, or, at the top, up where nothing holds the snake.
        DecisionCase{"Stairs", kStairs, 4, {2, 4, 6, 7}},
        // A shaft below the way: going down it leaves the snake stuck (a dead end), not dead.
        DecisionCase{
            "Shaft", "---\n##############\n#bbH...E~~~~~#\n####.#########\n####.#########\n##############\n", 1, {2}}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(CampaignChecksTest, DecisionStepsFromLevelSixOnAndShortestWaysUnlessSaidWhy) {
    const StateSpace corridor = ExploreStates(Parse(kCorridor), 100'000);
    EXPECT_EQ(CheckDecisionSteps(corridor, 5), Problems{});
    EXPECT_EQ(CheckDecisionSteps(corridor, 6).size(), 1u);
    EXPECT_EQ(CheckDecisionSteps(corridor, std::nullopt).size(), 1u);

    const game::LevelFile plain = Parse(kCorridor);
    const game::LevelFile said = Parse("ways: Either apple may come first.\n" + kCorridor);
    EXPECT_EQ(CheckShortestWays(plain, 3, false), Problems{});
    EXPECT_EQ(CheckShortestWays(plain, 4, false),
              Problems{"4 shortest solutions, more than 3 (a 'ways:' header says why, when that is meant)"});
    EXPECT_EQ(
        CheckShortestWays(plain, 1000, true),
        Problems{"at least 1000 shortest solutions, more than 3 (a 'ways:' header says why, when that is meant)"});
    EXPECT_EQ(CheckShortestWays(said, 30, false), Problems{});
}

// ---- Across the campaign ----

/// Campaign levels from header lines, each on the corridor, with the states given.
struct Campaign {
    std::deque<game::LevelFile> files;
    std::vector<CampaignLevel> levels;

    void Add(const std::string& header, std::int64_t states, std::string shortest = "",
             const std::string& grid = kCorridor) {
        files.push_back(Parse(header + grid));
        const StateSpace space = ExploreStates(files.back(), 100'000);
        levels.push_back({.number = static_cast<int>(levels.size()) + 1,
                          .level = &files.back(),
                          .shortest = std::move(shortest),
                          .states = states,
                          .layout = LayoutOf(files.back(), space)});
    }
};

struct RiseCase {
    const char* name;
    std::vector<std::pair<std::string, std::int64_t>> levels;  ///< header lines and states
    std::vector<Problems> findings;
};

class StatesRiseTest : public testing::TestWithParam<RiseCase> {};

TEST_P(StatesRiseTest, WithinEachChapter) {
    Campaign campaign;
    for (const auto& [header, states] : GetParam().levels) campaign.Add(header, states);
    EXPECT_EQ(CheckStatesRise(campaign.levels), GetParam().findings);
}

const std::string kGround = "chapter: Ground\n";
const std::string kRest = "breather: A rest after the jam.\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, StatesRiseTest,
    testing::Values(
        RiseCase{
            "Rising", {{kGround, 10}, {"", 10}, {"", 20}, {"chapter: Stones\n", 5}, {"", 30}}, {{}, {}, {}, {}, {}}},
        RiseCase{"FirstLevelStartsNoChapter",
                 {{"", 10}, {"", 20}},
                 {{"the first level starts no chapter (write 'chapter: NAME')"}, {}}},
        RiseCase{"Dips",
                 {{kGround, 10}, {"", 20}, {"", 15}},
                 {{}, {}, {"explores 15 states, fewer than level 2 before it (20 states) in chapter 'Ground'"}}},
        RiseCase{"Breather", {{kGround, 10}, {"", 20}, {kRest, 5}, {"", 21}}, {{}, {}, {}, {}}},
        RiseCase{"AfterTheBreatherNotHarder",
                 {{kGround, 10}, {"", 20}, {kRest, 5}, {"", 20}},
                 {{},
                  {},
                  {},
                  {"explores 20 states after the breather level 3, not more than level 2 before it (20 states)"}}},
        // A breather that is no easier: the level after it still rises from it.
        RiseCase{"AfterAHardBreather",
                 {{kGround, 10}, {"", 20}, {kRest, 30}, {"", 25}},
                 {{}, {}, {}, {"explores 25 states, fewer than level 3 before it (30 states) in chapter 'Ground'"}}},
        RiseCase{"TwoBreathers",
                 {{kGround, 10}, {"", 20}, {kRest, 5}, {"", 30}, {kRest, 6}, {"", 40}},
                 {{}, {}, {}, {}, {"a second breather in chapter 'Ground' (the first is level 3)"}, {}}},
        RiseCase{
            "BreatherStartsAChapter",
            {{kGround, 10}, {"chapter: Stones\n" + kRest, 5}},
            {{},
             {"a breather that starts chapter 'Stones' (a chapter's first level has none before it to rest from)"}}}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(CampaignChecksTest, TheFinaleIsAmongTheHardest) {
    // Twenty levels, one chapter each so no rise is asked; the last five explore 1 to 5 states
    // while fifteen explore more, but level 19 is among them.
    Campaign campaign;
    for (int i = 1; i <= 20; ++i) campaign.Add("chapter: C" + std::to_string(i) + "\n", i <= 15 ? 100 + i : i - 15);
    campaign.levels[18].states = 200;
    const CampaignFindings found = CheckStatesRise(campaign.levels);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(found[static_cast<std::size_t>(i)], Problems{});
    EXPECT_EQ(found[15], Problems{"explores 1 states: each of the last 5 levels must be among the 15 that explore the "
                                  "most (the 15th explores 102)"});
    EXPECT_EQ(found[18], Problems{});
    EXPECT_EQ(found[19].size(), 1u);
}

TEST(CampaignChecksTest, NoShortestSolutionTwice) {
    Campaign campaign;
    campaign.Add("", 1, "RRURR");
    campaign.Add("", 1, "RRRUR");
    campaign.Add("", 1, "RRURR");
    EXPECT_EQ(CheckUniqueShortest(campaign.levels),
              (CampaignFindings{{}, {}, {"the same shortest solution as level 1 (RRURR)"}}));
}

TEST(CampaignChecksTest, NoLayoutThatDiffersInOnlyAFewCells) {
    // A room; the same room with its block a cell to the right, a row higher in its grid; and the stairs.
    const std::string room = "---\n##############\n#............#\n#.....#......#\n#bbH.........E\n##############\n";
    const std::string moved =
        "---\n##############\n#............#\n#......#.....#\n#bbH.........E\n##############\n..............\n";
    Campaign campaign;
    campaign.Add("", 1, "", room);
    campaign.Add("", 1, "", moved);
    campaign.Add("", 1, "", kStairs);
    EXPECT_LT(LayoutDifference(campaign.levels[0].layout, campaign.levels[1].layout), kMinLayoutDifference);
    const CampaignFindings found = CheckLayoutsDiffer(campaign.levels);
    ASSERT_EQ(found[1].size(), 1u);
    EXPECT_TRUE(found[1][0].starts_with("the layout differs from level 1's in only ")) << found[1][0];
    EXPECT_EQ(found[2], Problems{});
    // The same layout: nothing differs.
    EXPECT_EQ(LayoutDifference(campaign.levels[2].layout, campaign.levels[2].layout), 0.0);
}

}  // namespace
}  // namespace tools
