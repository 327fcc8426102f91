// A player's first session driven by the app driver over the real binary: boot, home, level 1
// played by its solution, the win popup, next, and level 2 stored and shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/BinaryRun.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::RunBurrowfig;
using testing_support::ShellQuoted;

// Runs the app headless on a script, with its data under a temporary directory, then judges the
// session from the exit status and the trace. The records keep file order and each search starts
// at an earlier hit, so a match also proves the order of events. Assertions guard the hits that
// later steps build on; expectations check side records such as logs and sounds.
TEST(AppFlowScriptTest, BootHomePlayLevelOneWinNextAndLevelTwoIsStoredAndShown) {
    const testing_support::TempDir temp("burrowfig-flow");
    const std::string script = std::string(BURROWFIG_TESTS_DIR) + "/fixtures/scripts/level1_to_level2.txt";
    const auto trace = temp.path / "t.jsonl";
    const auto r = RunBurrowfig("app --headless --data-dir " + ShellQuoted((temp.path / "data").string()) +
                                " --script " + ShellQuoted(script) + " --trace " + ShellQuoted(trace.string()));
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<nlohmann::json> records;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) records.push_back(nlohmann::json::parse(line));

    // The kind is tested first, so `match` looks up its key only in records of that kind: a const
    // json needs the key to exist.
    auto find = [&](auto from, const std::string& kind, auto match) {
        return std::find_if(from, records.end(),
                            [&](const nlohmann::json& x) { return x["kind"] == kind && match(x); });
    };
    auto any = [](const nlohmann::json&) { return true; };
    // Captures by copy because the returned lambda outlives this call's parameters.
    auto field = [](const char* key, auto value) { return [=](const nlohmann::json& x) { return x[key] == value; }; };

    auto home = find(records.begin(), "scene.load.done", field("scene", "Home"));
    ASSERT_NE(home, records.end());
    auto play = find(home, "scene.load.done", field("scene", "GamePlay"));
    ASSERT_NE(play, records.end());
    auto won = find(play, "screen.opened", field("name", "WinPopup"));
    ASSERT_NE(won, records.end()) << "level 1's solution wins";
    EXPECT_NE(find(play, "log", field("text", "Complete level->1")), records.end());
    EXPECT_NE(find(play, "sound", field("name", "win")), records.end());
    // The win stores level 2 before the popup opens.
    auto stored = find(play, "prefs.write",
                       [](const nlohmann::json& x) { return x["key"] == "CurrentLevel" && x["value"] == 2; });
    ASSERT_NE(stored, records.end());
    // Both searches start at `play`, so finding the two records says nothing about their order;
    // their positions must be compared.
    EXPECT_LT(stored - records.begin(), won - records.begin());
    auto next = find(won, "tap", field("path", "WinPopup/Panel/NextButton"));
    ASSERT_NE(next, records.end());
    // Starting at the tap keeps level 1's own GamePlay load from matching again.
    auto again = find(next, "scene.load.done", field("scene", "GamePlay"));
    ASSERT_NE(again, records.end()) << "next reloads the gameplay scene";
    // The new gameplay screen wakes while its scene comes in.
    EXPECT_NE(find(next, "log", field("text", "Level Text Updated to: 2")), records.end());
    EXPECT_NE(find(next, "log", field("text", "Load Level/Level_2 level 2 - go: Level_2")), records.end());
    // Only a flush after the second load counts, not one made at the win.
    EXPECT_NE(find(again, "prefs.flush", any), records.end()) << "quitting saves";
}

}  // namespace
