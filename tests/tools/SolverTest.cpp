/*
 * Tests that play small text levels through the move simulator, the solver and the exit shape
 * check, then hold the campaign's level files to the same tools. Grids are parsed into level
 * files, which go to the function under test as plain values, so the tests share no state. The
 * simulator is pinned down first by a table of rules. The solver tests then rely on it to confirm
 * that a found move string wins, and the campaign test combines both with the exit check and the
 * quality assessment. Cells are written as (x, y), with y counted upwards from the bottom row.
 */
#include "game/common/AssetFolders.h"
#include "game/assets/LevelFile.h"
#include "tools/levelquality/LevelQuality.h"
#include "tools/solver/ExitPassageCheck.h"
#include "tools/solver/Simulation.h"
#include "tools/solver/Solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

namespace tools {
namespace {

using game::LevelPos;
using Cells = std::vector<LevelPos>;

// Puts the separator in front of the grid, so a case needs no header lines. A bad grid records a
// failure and yields an empty level instead of stopping the test, because gtest's ASSERT macros
// cannot be used in a function that returns a value.
game::LevelFile Parse(const std::string& grid) {
    game::LevelParseResult r = game::ParseLevelText("---\n" + grid, "case.txt");
    EXPECT_TRUE(r) << r.error;
    return r ? *r.level : game::LevelFile{};
}

// Takes a bare file name within the fixtures folder, found through a path that is set when the
// tests are built, so the working directory does not matter. A file that fails to load gives an
// empty level plus a recorded failure, as in Parse.
game::LevelFile LoadFixture(const char* name) {
    std::filesystem::path path = std::filesystem::path(BURROWFIG_TESTS_DIR) / "fixtures" / "levels" / name;
    game::LevelParseResult r = game::LoadLevelFile(path);
    EXPECT_TRUE(r) << r.error;
    return r ? *r.level : game::LevelFile{};
}

// One level, the moves sent to it and the full state expected afterwards. The struct is filled by
// position, so a new field belongs at the end with a default, or every case has to change.
struct RuleCase {
    const char* name;
    const char* grid;
    const char* moves;
    SimulationOutcome outcome;
    // Counts moves that took effect, not letters sent. Blocked moves, ignored ones and those sent
    // after the end are left out: "RRLLL" in NothingAfterTheWin counts 2.
    int movesTaken;
    // Head first, tail last. The comparison is by order, so the same cells listed from the tail
    // would fail.
    Cells snake;
    Cells stones;
    // Left out by the cases that do not end in death, which then also check that no cause of death
    // is reported.
    DeathCause death = DeathCause::None;
};

// Adds nothing to the gtest base class; it gives the suite its name and its parameter type.
class RuleModelTest : public testing::TestWithParam<RuleCase> {};

TEST_P(RuleModelTest, PlaysTheRules) {
    const RuleCase& c = GetParam();
    game::LevelFile level = Parse(c.grid);
    SimulationResult r = Simulate(level, c.moves);
    // Stops here on a refused level or move string, since the state compared below would then mean
    // nothing.
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(r.death, c.death);
    EXPECT_EQ(r.movesTaken, c.movesTaken);
    // A winning move is counted but does not shift the snake: in ExitWins the exit is at (5, 1)
    // and the head is still expected at (4, 1). A deadly move does shift it, so HeadIntoSpikesDies
    // ends with the head on the spikes' own cell.
    EXPECT_EQ(r.snake, c.snake);
    EXPECT_EQ(r.stones, c.stones);
}

// Floors for the fall cases: the snake walks off a ledge four or five cells above the ground.
constexpr const char* kFourCellDrop =
    ".bbH....E\n"
    "####.....\n"
    ".........\n"
    ".........\n"
    ".........\n"
    "#########\n";
// One empty row more than the four cell drop. The snake starts at y = 6 and would come to rest at
// y = 1, five cells down. The fall is cut off after four, so the dead snake is expected at y = 2,
// still in the air.
constexpr const char* kFiveCellDrop =
    ".bbH....E\n"
    "####.....\n"
    ".........\n"
    ".........\n"
    ".........\n"
    ".........\n"
    "#########\n";

// Each case isolates one rule. OwnBodyBlocks shows that even the tail blocks: R eats the apple and
// makes four segments, U and L curl the head round to (3, 2), and D is refused because the tail
// lies at (3, 1). In FallThroughATrapKills the head falls past at x = 6 while the middle segment
// meets the trap at (5, 2), so a trap is not only deadly to the head. The lambda at the end turns
// each name into a test name, which gtest requires to be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, RuleModelTest,
    testing::Values(
        RuleCase{"StepAlongTheFloor",
                 ".bbH...E\n########\n",
                 "R",
                 SimulationOutcome::Playing,
                 1,
                 {{4, 1}, {3, 1}, {2, 1}},
                 {}},
        // One segment on the ledge holds the whole snake up.
        RuleCase{"HeldByOneSegment", kFourCellDrop, "RR", SimulationOutcome::Playing, 2, {{5, 5}, {4, 5}, {3, 5}}, {}},
        RuleCase{
            "FourCellFallSurvives", kFourCellDrop, "RRR", SimulationOutcome::Playing, 3, {{6, 1}, {5, 1}, {4, 1}}, {}},
        RuleCase{"FiveCellFallDies",
                 kFiveCellDrop,
                 "RRRR",
                 SimulationOutcome::Lost,
                 3,
                 {{6, 2}, {5, 2}, {4, 2}},
                 {},
                 DeathCause::Fall},
        RuleCase{"FallOutOfTheGridDies",
                 "........E\n.bbH.....\n####.....\n",
                 "RRR",
                 SimulationOutcome::Lost,
                 3,
                 {{6, -3}, {5, -3}, {4, -3}},
                 {},
                 DeathCause::Fall},
        RuleCase{
            "ReverseIgnored", ".bbH...E\n########\n", "L", SimulationOutcome::Playing, 0, {{3, 1}, {2, 1}, {1, 1}}, {}},
        RuleCase{
            "WallBlocks", ".bbH#..E\n########\n", "R", SimulationOutcome::Playing, 0, {{3, 1}, {2, 1}, {1, 1}}, {}},
        RuleCase{"OwnBodyBlocks",
                 "......E\n.bbHA..\n#######\n",
                 "RULD",
                 SimulationOutcome::Playing,
                 3,
                 {{3, 2}, {4, 2}, {4, 1}, {3, 1}},
                 {}},
        // Two moves up stand the snake on its tail; the third is refused, sideways still works.
        RuleCase{"ClimbRefusedWhenUpright",
                 ".......E\n.bbH....\n########\n",
                 "UUU",
                 SimulationOutcome::Playing,
                 2,
                 {{3, 3}, {3, 2}, {3, 1}},
                 {}},
        RuleCase{"SidewaysAfterRefusedClimb",
                 "........\n.......E\n.bbH....\n########\n",
                 "UUUR",
                 SimulationOutcome::Playing,
                 3,
                 {{4, 2}, {3, 2}, {3, 1}},
                 {}},
        RuleCase{"EatGrows",
                 ".bbHA..E\n########\n",
                 "R",
                 SimulationOutcome::Playing,
                 1,
                 {{4, 1}, {3, 1}, {2, 1}, {1, 1}},
                 {}},
        RuleCase{"AppleHoldsTheSnakeUp",
                 ".bbH..E\n####a..\n#######\n",
                 "RR",
                 SimulationOutcome::Playing,
                 2,
                 {{5, 2}, {4, 2}, {3, 2}},
                 {}},
        RuleCase{"PushOneStone",
                 ".bbHO..E\n########\n",
                 "R",
                 SimulationOutcome::Playing,
                 1,
                 {{4, 1}, {3, 1}, {2, 1}},
                 {{5, 1}}},
        RuleCase{"PushTwoStones",
                 ".bbHOO..E\n#########\n",
                 "R",
                 SimulationOutcome::Playing,
                 1,
                 {{4, 1}, {3, 1}, {2, 1}},
                 {{5, 1}, {6, 1}}},
        RuleCase{"ThreeStonesDoNotMove",
                 ".bbHOOO.E\n#########\n",
                 "R",
                 SimulationOutcome::Playing,
                 0,
                 {{3, 1}, {2, 1}, {1, 1}},
                 {{4, 1}, {5, 1}, {6, 1}}},
        RuleCase{"StoneAgainstAppleDoesNotMove",
                 ".bbHOA..E\n#########\n",
                 "R",
                 SimulationOutcome::Playing,
                 0,
                 {{3, 1}, {2, 1}, {1, 1}},
                 {{4, 1}}},
        RuleCase{"PushUpRefused",
                 "...O...E\n.bbH....\n########\n",
                 "U",
                 SimulationOutcome::Playing,
                 0,
                 {{3, 1}, {2, 1}, {1, 1}},
                 {{3, 2}}},
        RuleCase{"PushedOffTheLedgeFalls",
                 ".bbHO...E\n#####...#\n#####...#\n#########\n",
                 "R",
                 SimulationOutcome::Playing,
                 1,
                 {{4, 3}, {3, 3}, {2, 3}},
                 {{5, 1}}},
        // A loose stone drops at the start and lands on the snake, which then carries it.
        RuleCase{"StoneLandsOnTheSnake",
                 "..O.....E\n.........\n.........\n.bbH.....\n#########\n",
                 "",
                 SimulationOutcome::Playing,
                 0,
                 {{3, 1}, {2, 1}, {1, 1}},
                 {{2, 2}}},
        RuleCase{"StoneStaysWhileABodyIsBelow",
                 "..O.....E\n.bbH.....\n#########\n",
                 "R",
                 SimulationOutcome::Playing,
                 1,
                 {{4, 1}, {3, 1}, {2, 1}},
                 {{2, 2}}},
        RuleCase{"StoneDropsWhenTheTailLeaves",
                 "..O.....E\n.bbH.....\n#########\n",
                 "RR",
                 SimulationOutcome::Playing,
                 2,
                 {{5, 1}, {4, 1}, {3, 1}},
                 {{2, 1}}},
        // The snake's weight on a stone over a pit: a stone resting on spikes still holds it.
        RuleCase{"StoneOnSpikesHolds",
                 ".bbH..E\n####O##\n####^##\n#######\n",
                 "RR",
                 SimulationOutcome::Playing,
                 2,
                 {{5, 3}, {4, 3}, {3, 3}},
                 {{4, 2}}},
        RuleCase{"SpikesDoNotHold",
                 ".bbH...E\n###^^^##\n########\n",
                 "RR",
                 SimulationOutcome::Lost,
                 2,
                 {{5, 1}, {4, 1}, {3, 1}},
                 {},
                 DeathCause::Hazard},
        RuleCase{"HeadIntoSpikesDies",
                 ".bbH^..E\n########\n",
                 "R",
                 SimulationOutcome::Lost,
                 1,
                 {{4, 1}, {3, 1}, {2, 1}},
                 {},
                 DeathCause::Hazard},
        RuleCase{"HeadIntoSawDies",
                 "....*..E\n.bbH....\n########\n",
                 "RU",
                 SimulationOutcome::Lost,
                 2,
                 {{4, 2}, {4, 1}, {3, 1}},
                 {},
                 DeathCause::Hazard},
        RuleCase{"TrapKills",
                 ".bbHx..E\n########\n",
                 "R",
                 SimulationOutcome::Lost,
                 1,
                 {{4, 1}, {3, 1}, {2, 1}},
                 {},
                 DeathCause::Trap},
        RuleCase{"FallThroughATrapKills",
                 ".bbH.....E\n####...###\n####.x.###\n####...###\n##########\n",
                 "RRR",
                 SimulationOutcome::Lost,
                 3,
                 {{6, 2}, {5, 2}, {4, 2}},
                 {},
                 DeathCause::Trap},
        RuleCase{
            "ExitWins", ".bbH.E~~~~~\n#####E#####\n", "RR", SimulationOutcome::Won, 2, {{4, 1}, {3, 1}, {2, 1}}, {}},
        RuleCase{"NothingAfterTheWin",
                 ".bbH.E~~~~~\n###########\n",
                 "RRLLL",
                 SimulationOutcome::Won,
                 2,
                 {{4, 1}, {3, 1}, {2, 1}},
                 {}},
        // A snake laid out in the air keeps still until its first step, then drops.
        RuleCase{"HangingStartWaitsForAStep",
                 "...H....E\n.........\n.........\n#########\n",
                 "",
                 SimulationOutcome::Playing,
                 0,
                 {{3, 3}, {2, 3}, {2, 2}},
                 {}},
        RuleCase{"HangingStartFallsAfterAStep",
                 "...H....E\n.........\n.........\n#########\n",
                 "R",
                 SimulationOutcome::Playing,
                 1,
                 {{4, 1}, {3, 1}, {2, 1}},
                 {}}),
    [](const auto& tc) { return std::string(tc.param.name); });

// The first R eats the apple at (4, 1) and brings the length to 4, the second only walks, and the
// third pushes the stones at (6, 1) and (7, 1) together, which is one double push. The loose stone
// at (2, 2) starts out resting on the body segment below it, which sets stoneOnSnake.
TEST(SimulationTest, CountsWhatHappened) {
    game::LevelFile level = Parse("..O.........\n.bbHA.OO...E\n############\n");
    SimulationResult r = Simulate(level, "RRR");
    EXPECT_EQ(r.stats.applesEaten, 1);
    EXPECT_EQ(r.stats.doublePushes, 1);
    EXPECT_EQ(r.stats.maxLength, 4);
    EXPECT_TRUE(r.stats.stoneOnSnake);
    EXPECT_EQ(r.applesLeft, 0);
    // The string is checked as a whole before anything is played: both valid R moves in front of
    // the X stay unsent. The position in the message counts from 1.
    SimulationResult bad = Simulate(level, "RRX");
    EXPECT_EQ(bad.error, "bad move 'X' at position 3");
    EXPECT_EQ(bad.movesSent, 0);
}

// Checks the length against brute force instead of a stored answer, so the fixture can change
// without an expected move string to update. The cost grows fourfold with each move of the
// solution, so the fixture has to stay short.
TEST(SolverTest, FindsAShortestSolution) {
    game::LevelFile level = LoadFixture("two_apples.txt");
    SolveResult r = Solve(level);
    ASSERT_TRUE(r.solved);
    // Winning is checked separately, because the loops below only rule out shorter strings and
    // would pass for a string that does not win at all.
    EXPECT_EQ(Simulate(level, r.moves).outcome, SimulationOutcome::Won);
    // No shorter move string wins: try every one.
    const char letters[] = "UDLR";
    for (std::size_t length = 1; length < r.moves.size(); ++length) {
        // Four choices per move make 4^length strings, written as a shift by two bits per move:
        // length 3 gives 1 << 6 = 64.
        std::size_t total = std::size_t{1} << (2 * length);
        for (std::size_t code = 0; code < total; ++code) {
            std::string moves;
            // Reads the code as base 4 digits, lowest first; the shift binds tighter than the &.
            // With length 2, code 6 gives 6 & 3 = 2, an L, then 6 >> 2 = 1, a D, so the string
            // tried is "LD".
            for (std::size_t k = 0; k < length; ++k) moves.push_back(letters[code >> (2 * k) & 3]);
            ASSERT_NE(Simulate(level, moves).outcome, SimulationOutcome::Won) << moves;
        }
    }
}

// Only winning is asked for, not a particular route or length, so a change in search order does
// not break this test. The first R pushes the stone from (4, 2) to (5, 2), where it drops to (5,
// 1) and rests on the ground at (5, 0).
TEST(SolverTest, SolutionOfALargerLevelWins) {
    // Fill the gap with the stone, eat the apple to be long enough to bridge, climb to the exit.
    game::LevelFile level = Parse(
        ".........#.\n"
        "...A.....E~\n"
        ".........#~\n"
        ".bbHO....##\n"
        "####..####.\n"
        "####.#####.\n");
    SolveResult r = Solve(level);
    ASSERT_TRUE(r.solved);
    SimulationResult sim = Simulate(level, r.moves);
    EXPECT_EQ(sim.outcome, SimulationOutcome::Won);
    // More than one state means the search went beyond the starting position.
    EXPECT_GT(r.states, 1);
}

// Here exhausted tells a proven dead end from a search that was cut short. Both leave solved
// false, so a caller has to look at exhausted before calling a level impossible.
TEST(SolverTest, ReportsUnsolvableLevels) {
    game::LevelFile level = LoadFixture("unsolvable.txt");
    SolveResult r = Solve(level);
    EXPECT_FALSE(r.solved);
    EXPECT_TRUE(r.exhausted);
    EXPECT_TRUE(r.moves.empty());
    EXPECT_GT(r.states, 1);
}

// The same fixture is solvable without the cap, so solved and exhausted both being false means
// that the answer is unknown. The count must equal the limit exactly, not go past it.
TEST(SolverTest, StopsAtTheStateLimit) {
    game::LevelFile level = LoadFixture("two_apples.txt");
    SolveResult r = Solve(level, {.maxStates = 3});
    EXPECT_FALSE(r.solved);
    EXPECT_FALSE(r.exhausted);
    EXPECT_EQ(r.states, 3);
}

TEST(SolverTest, LevelsBeyondTheModelAreRefusedBeforeAnythingIsAllocated) {
    // Levels made by hand, past what the file reader lets through: the model would need gigabytes
    // for them, and its set-up used to scan every row once per row.
    auto withGrid = [](int width, int height) {
        // The parsed grid only supplies an otherwise valid level; its rows are replaced right
        // after.
        game::LevelFile level = Parse("..H.E\n#####\n");
        level.rows.assign(static_cast<std::size_t>(height), std::vector<game::LevelCell>(1, game::LevelCell::Wall));
        // Only this row gets the full width and the others keep a single cell, so the 5000 by 5000
        // case holds 9,999 cells here and not 25 million. The first cell stays a wall, because
        // resize fills only the cells it adds.
        level.rows[0].resize(static_cast<std::size_t>(width), game::LevelCell::Empty);
        return level;
    };
    game::LevelFile manyApples = Parse("..H.E\n#####\n");
    // Apples are put straight into the list and not drawn in the grid, so many can share one cell.
    // Their number is all that matters for this limit.
    manyApples.apples.assign(20000, game::LevelApple{{1, 2}, false});
    game::LevelFile justEnoughApples = Parse("..H.E\n#####\n");
    // Exactly at the limit, which must still be accepted. The apples lie at (9, 9), outside the
    // five by two grid.
    justEnoughApples.apples.assign(RuleModel::kMaxApples, game::LevelApple{{9, 9}, false});
    struct Case {
        const char* name;
        game::LevelFile level;
        const char* error;
    };
    // Refused levels sit next to the largest accepted ones, so a limit that is too strict fails as
    // well as one that is too loose. An empty error means the level is accepted.
    const Case cases[] = {
        {"TwentyThousandApples", manyApples, "the solver handles at most 64 apples"},
        {"MostApples", justEnoughApples, ""},
        {"FiveThousandSquare", withGrid(5000, 5000), "the level is too large for the solver"},
        {"OneLongRow", withGrid(20000, 2), "the level is too large for the solver"},
        {"LargestFileGrid", withGrid(game::kMaxLevelColumns, game::kMaxLevelRows), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RuleModel::LimitError(c.level), c.error);
        // The cap keeps the accepted levels quick, since only the error text matters here.
        const SolveResult r = Solve(c.level, {.maxStates = 1000});
        EXPECT_EQ(r.error, c.error);
        // The limit check, the solver and the simulator must all refuse a level with the same
        // words, so a caller gets the same reason from each.
        EXPECT_EQ(Simulate(c.level, "R").error, c.error);
    }
}

// The problems are the complete messages in order, and an empty list means a sound exit. Faults of
// one exit are joined by semicolons into a single string, as in WalledInOnTheBottomRow.
struct PassageCase {
    const char* name;
    const char* grid;
    std::vector<std::string> problems;
};

// Named apart from the rule cases so that the suite can be run on its own; it has no set-up.
class ExitPassageTest : public testing::TestWithParam<PassageCase> {};

// Compares whole texts, so rewording a message in the check means updating the cases below too.
TEST_P(ExitPassageTest, ChecksTheShape) { EXPECT_EQ(CheckExitPassages(Parse(GetParam().grid)), GetParam().problems); }

// The length needed is the longest the snake can get plus one. In LongerWithApples three segments
// and one apple make 4, so 5 cells are needed, but only x = 7 to 10 are passage before the wall at
// x = 11. Cells outside the grid count as passage straight on but not as ground beside the exit,
// which is why OpenAbove fails at (5, 2).
INSTANTIATE_TEST_SUITE_P(
    Cases, ExitPassageTest,
    testing::Values(
        // Length 3 needs four cells beyond the exit: passage cells and cells outside the grid count.
        PassageCase{"TunnelToTheEdge", ".....####\n.bbH.E~~\n#########\n", {}},
        PassageCase{"Downwards", ".bbH...\n####E##\n####~##\n", {}},
        PassageCase{
            "TooShort",
            ".....####~\n.bbH.E~~#\n##########\n",
            {"exit (5, 1): the passage straight on is 2 cells, blocked at (8, 1) by '#'; a snake of up to 3 needs 4 "
             "passage cells ('~') or the grid's edge"}},
        PassageCase{
            "WalledInOnTheBottomRow",
            "#####\n#bbH#\n#####\n...E.\n",
            {"exit (3, 0): needs ground at (3, -1) (outside the grid), on both sides of the way in; the passage "
             "straight on is 0 cells, blocked at (4, 0) by '.'; a snake of up to 3 needs 4 passage cells ('~') "
             "or the grid's edge"}},
        // Ground on three sides and the passage on the fourth: the snake cannot get in at all.
        PassageCase{"NoWayIn",
                    "############\n#.bbH.#E~~~~\n############\n",
                    {"exit (7, 1): no open side to enter from (ground or passage on all four sides)"}},
        PassageCase{"OpenAbove",
                    ".bbH.E~~~~\n##########\n",
                    {"exit (5, 1): needs ground at (5, 2) (outside the grid), on both sides of the way in"}},
        // Every apple makes the snake longer, so the passage must be too.
        PassageCase{
            "LongerWithApples",
            ".....#######\n.bbHA.E~~~~#\n############\n",
            {"exit (6, 1): the passage straight on is 4 cells, blocked at (11, 1) by '#'; a snake of up to 4 needs 5 "
             "passage cells ('~') or the grid's edge"}}),
    [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace tools

namespace tools {
namespace {

// The files are numbered from 1 to this value without gaps. A level added beyond it goes unchecked
// until the number is raised.
constexpr int kCampaignLevels = 70;

/// Levels after the first ones teach nothing new in so few moves.
constexpr int kTutorialLevels = 5;
// Applies from level 6 on and is measured on the solver's best solution, so a long written
// solution cannot hide a level that is quick to win.
constexpr std::size_t kShortestAfterTutorial = 8;

TEST(CampaignTest, EveryLevelIsSoundItsSolutionWinsAndEveryPartCounts) {
    // Both sets live outside the loop so that each level is compared with all earlier ones; insert
    // reports false for a value already present.
    std::set<std::vector<std::vector<game::LevelCell>>> grids;
    std::set<std::string> titles;
    for (int n = 1; n <= kCampaignLevels; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        std::filesystem::path path = game::AssetFolders::Assets() / "levels" / ("Level_" + std::to_string(n) + ".txt");
        game::LevelParseResult parsed = game::LoadLevelFile(path, {.requireSolution = true});
        // A level that does not load ends the whole test, because the code below reads its
        // contents. The EXPECT checks let the remaining levels run.
        ASSERT_TRUE(parsed) << parsed.error;
        const game::LevelFile& level = *parsed.level;
        EXPECT_FALSE(level.title.empty());
        EXPECT_TRUE(titles.insert(level.title).second) << "title used twice: " << level.title;
        EXPECT_TRUE(grids.insert(level.rows).second) << "same grid as an earlier level";
        EXPECT_LE(level.Width(), 12);
        EXPECT_GE(level.Height(), 8);
        EXPECT_LE(level.Height(), 16);
        EXPECT_EQ(CheckExitPassages(level), std::vector<std::string>{});

        SimulationResult run = Simulate(level, level.solution);
        EXPECT_EQ(run.outcome, SimulationOutcome::Won);
        // Catches blocked or ignored moves and letters left over after the win, as none of them
        // count as taken.
        EXPECT_EQ(run.movesTaken, static_cast<int>(level.solution.size())) << "the solution has wasted moves";

        // The cap bounds the time spent on each level. A level that needs more states fails here
        // even if it can be won.
        SolveResult best = Solve(level, {.maxStates = 1'000'000});
        ASSERT_TRUE(best.solved) << "no solution within " << best.states << " states";
        // The written solution may be longer than the best one. The reverse would mean that the
        // solver missed a shorter win.
        EXPECT_LE(best.moves.size(), level.solution.size());
        if (n > kTutorialLevels) {
            EXPECT_GE(best.moves.size(), kShortestAfterTutorial) << best.moves;
        }
        const LevelQuality quality = AssessLevel(level);
        // Advice has to be empty just like errors, so a mere suggestion from the assessment also
        // fails the campaign.
        EXPECT_EQ(quality.errors, std::vector<std::string>{});
        EXPECT_EQ(quality.advice, std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace tools
