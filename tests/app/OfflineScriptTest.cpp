// The connectivity watch through the whole app, driven by the app driver over the real binary:
// offline during play freezes the game behind one no-internet popup, the way back closes it and
// restores the time scale, and the level is played on to its win.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/BinaryRun.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::RunBurrowfig;
using testing_support::ShellQuoted;
using Records = std::vector<nlohmann::json>;

Records ReadTrace(const std::filesystem::path& file) {
    Records records;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) records.push_back(nlohmann::json::parse(line));
    return records;
}

TEST(OfflineScriptTest, OfflineDuringPlayFreezesBehindOnePopupAndOnlineAgainPlaysOnToTheWin) {
    const testing_support::TempDir temp("burrowfig-offline");
    const std::string script = std::string(BURROWFIG_TESTS_DIR) + "/fixtures/scripts/offline_during_play.txt";
    const auto trace = temp.path / "t.jsonl";
    const auto r = RunBurrowfig("app --headless --data-dir " + ShellQuoted((temp.path / "data").string()) +
                                " --script " + ShellQuoted(script) + " --trace " + ShellQuoted(trace.string()));
    ASSERT_EQ(r.status, 0) << r.err;
    const Records records = ReadTrace(trace);
    using It = Records::const_iterator;
    auto find = [&](It from, It to, const std::string& kind, auto match) {
        return std::find_if(from, to, [&](const nlohmann::json& x) { return x["kind"] == kind && match(x); });
    };
    auto script_line = [&](It from, const std::string& command) {
        return find(from, records.end(), "script", [&](const nlohmann::json& x) { return x["command"] == command; });
    };
    auto count = [&](It from, It to, const std::string& kind, auto match) {
        return std::count_if(from, to, [&](const nlohmann::json& x) { return x["kind"] == kind && match(x); });
    };
    auto named = [](const char* name) { return [=](const nlohmann::json& x) { return x["name"] == name; }; };
    auto scale = [](double s) { return [=](const nlohmann::json& x) { return x["scale"] == s; }; };

    auto play =
        find(records.begin(), records.end(), "scene.load.done", [](const auto& x) { return x["scene"] == "GamePlay"; });
    ASSERT_NE(play, records.end());
    auto lost = script_line(play, "offline on");
    auto back = script_line(lost, "offline off");
    ASSERT_NE(back, records.end());

    // Lost: frozen, one popup, "No internet" every frame while offline.
    EXPECT_NE(find(lost, back, "timescale", scale(0)), back);
    EXPECT_EQ(count(lost, back, "screen.opened", named("NoInternetPopup")), 1);
    EXPECT_GT(count(lost, back, "log", [](const auto& x) { return x["text"] == "No internet"; }), 60);
    // Its button asks for the network settings (recorded by the driver's device).
    EXPECT_NE(find(lost, back, "device.wifi_settings", [](const auto& x) { return x["opened"] == true; }), back);

    // Back: the popup goes and the time scale of play (1) returns.
    auto win = find(back, records.end(), "screen.opened", named("WinPopup"));
    ASSERT_NE(win, records.end()) << "the level is played on to its win";
    EXPECT_EQ(count(back, win, "screen.closed", named("NoInternetPopup")), 1);
    EXPECT_NE(find(back, win, "timescale", scale(1)), win);

    // Lost again over the win popup (time scale 0): on return it stays 0, and next still works.
    auto lostAgain = script_line(win, "offline on");
    auto backAgain = script_line(lostAgain, "offline off");
    auto next = script_line(backAgain, "tap WinPopup/Panel/NextButton");
    ASSERT_NE(next, records.end());
    EXPECT_EQ(count(lostAgain, next, "screen.opened", named("NoInternetPopup")), 1);
    auto restored = find(backAgain, next, "connectivity.restore", [](const auto&) { return true; });
    ASSERT_NE(restored, next);
    EXPECT_EQ((*restored)["scale"], 0);
    EXPECT_EQ(count(backAgain, next, "timescale", scale(1)), 0) << "a win's freeze is not lifted by the way back";
    EXPECT_NE(find(next, records.end(), "scene.load.done", [](const auto& x) { return x["scene"] == "GamePlay"; }),
              records.end());
}

}  // namespace
