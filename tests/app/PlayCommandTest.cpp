/*
 * Runs the built binary's `play` command as a child process and judges it from outside, by exit
 * status, the JSON report on stdout and the messages on stderr. The tests build their arguments
 * around level fixtures and pass them through one helper, which adds a data directory of its own
 * to each run, so no run sees what another one saved. Good input must exit with 0 and a report,
 * whether the level is won, lost or still going. Bad input must exit with 2, a message and no
 * report.
 */
#include <gtest/gtest.h>

#include "tests/support/BinaryRun.h"
#include "tests/support/TempDir.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

std::string Fixture(const char* name) {
    return (std::filesystem::path(BURROWFIG_TESTS_DIR) / "fixtures" / "levels" / "presentation" / name).string();
}

using RunResult = testing_support::BinaryRun;

/// Runs the built binary with `args` (already quoted for the shell), a fresh data directory.
RunResult RunBinary(const std::string& args) {
    const testing_support::TempDir temp("burrowfig-play");
    return testing_support::RunBurrowfig(args + " --data-dir '" + (temp.path / "data").string() + "'");
}

// One run and the report expected from it. `sent` can be below the length of `moves`, because
// sending stops when the level ends: RRR into the trap counts 1. `taken` can be below `sent`,
// because an ignored move is still sent: LU counts 2 sent and 1 taken.
struct PlayCase {
    const char* fixture;
    const char* moves;
    const char* outcome;
    int sent, taken, length, applesLeft;
};

TEST(PlayCommandTest, ReportsTheOutcomeOfAMoveString) {
    const PlayCase cases[] = {
        {"apple_and_stone.txt", "RRRRRRR", "won", 7, 7, 4, 0},
        // Straight back into the neck is ignored; a plain step then eats nothing yet.
        {"apple_and_stone.txt", "LU", "playing", 2, 1, 3, 1},
        {"apple_and_stone.txt", "", "playing", 0, 0, 3, 1},
        {"trap_ahead.txt", "RRR", "lost", 1, 1, 3, 0},
    };
    for (const PlayCase& c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + " " + c.moves);
        // The quotes around the moves matter for the empty string: without them the shell would
        // drop it, and `--moves` would be followed directly by `--data-dir`.
        RunResult r = RunBinary(std::string("play --headless --level-file '") + Fixture(c.fixture) + "' --moves '" +
                                c.moves + "'");
        ASSERT_EQ(r.status, 0) << r.err;
        // With exceptions off, unparsable output becomes a discarded value, so the next check can
        // fail with the raw text.
        auto report = nlohmann::json::parse(r.out, nullptr, false);
        ASSERT_FALSE(report.is_discarded()) << r.out;
        EXPECT_EQ(report["outcome"], c.outcome);
        EXPECT_EQ(report["moves_sent"], c.sent);
        EXPECT_EQ(report["moves_taken"], c.taken);
        EXPECT_EQ(report["length"], c.length);
        EXPECT_EQ(report["apples_left"], c.applesLeft);
        EXPECT_EQ(report["snake"].size(), static_cast<size_t>(c.length));
        EXPECT_GT(report["sim_time"].get<double>(), 0.0);
    }
}

TEST(PlayCommandTest, ReportsTheCellsOfTheSnakeAndTheStones) {
    RunResult r = RunBinary("play --headless --level-file '" + Fixture("apple_and_stone.txt") + "' --moves RRRR");
    ASSERT_EQ(r.status, 0) << r.err;
    auto report = nlohmann::json::parse(r.out);
    // Eaten at (3, 2), then steps pushing the stone from (5, 2) to (7, 2), over the open shaft.
    EXPECT_EQ(report["snake"], nlohmann::json::parse("[[6,2],[5,2],[4,2],[3,2]]"));
    // Must stop the test on a mismatch, since the lines below index the first stone.
    ASSERT_EQ(report["stones"].size(), 1u);
    EXPECT_EQ(report["stones"][0][0], 7);
    EXPECT_LT(report["stones"][0][1].get<int>(), 0);  // down the shaft and out of the level
    EXPECT_EQ(report["outcome"], "playing");
}

TEST(PlayCommandTest, BadArgumentsAndUnreadableLevelsExitWithStatusTwo) {
    const std::string good = "--level-file '" + Fixture("apple_and_stone.txt") + "'";
    // `args` owns its text because some cases are joined from fixture paths at run time; `message`
    // is only a part that stderr must contain.
    struct BadCase {
        std::string args;
        const char* message;
    };
    const BadCase cases[] = {
        {"play " + good, "--headless"},
        {"play --headless", "--level"},
        {"play --headless --level 1 " + good, "--level"},
        {"play --headless --level 0", "burrowfig play: error: --level: '0' is not a whole number above 0"},
        {"play --headless --level x1", "'x1' is not a whole number above 0"},
        {"play --headless " + good + " --moves RRxR", "bad move letter 'x' at position 3"},
        {"play --headless " + good + " --speed 2", "not expected: 2 --speed"},
        {"play --headless --level-file '" + Fixture("broken.txt") + "'", "broken.txt:4:6: error: unknown cell 'Q'"},
        {"play --headless --level-file '" + Fixture("missing.txt") + "'", "missing.txt"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.args);
        RunResult r = RunBinary(c.args);
        EXPECT_EQ(r.status, 2);
        // A refused command leaves stdout empty, so a caller that parses it never meets half a
        // report.
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

}  // namespace
