// The app driver run as the binary: a script boots the app, waits, taps through a screen, and the
// trace says what happened, frame by frame.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include "tests/support/BinaryRun.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempDir.h"

namespace {

// The outcome of one run: its exit code, its error text and the parsed trace records in file
// order.
struct DriverRun {
    // Stays negative when the command did not exit normally, so it cannot be mistaken for one of
    // the exit codes the tests expect.
    int status = -1;
    std::string err;
    std::vector<nlohmann::json> trace;
};

/// Runs `burrowfig app --headless` on `script` with a fresh data directory.
DriverRun RunScript(const std::string& script) {
    // The directory object lives until the function returns, so the error text and the trace are
    // copied into the result before then.
    const testing_support::TempDir temp("burrowfig-app");
    const auto dir = temp.path;
    // The temporary stream is closed at the end of the statement, so the script is on disk before
    // the command starts.
    std::ofstream(dir / "s.txt") << script;
    // Quiet service settings: no ad units, no consent form, no remote values.
    const std::string command = std::string("BURROWFIG_SERVICES='") + BURROWFIG_TESTS_DIR +
                                "/fixtures/services/quiet.json' '" + BURROWFIG_BINARY +
                                "' app --headless --data-dir '" + (dir / "data").string() + "' --script '" +
                                (dir / "s.txt").string() + "' --trace '" + (dir / "t.jsonl").string() + "' 2>'" +
                                (dir / "err.txt").string() + "'";
    DriverRun r;
    const int raw = std::system(command.c_str());
    // The value from system is a wait status, not an exit code: on Linux an exit with 2 arrives as
    // 512, and WEXITSTATUS turns it back into 2.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream err(dir / "err.txt");
    std::stringstream ss;
    ss << err.rdbuf();
    r.err = ss.str();
    std::ifstream trace(dir / "t.jsonl");
    // The trace holds one JSON object per line. A file that was never written gives an empty list,
    // while a damaged line throws and fails the test.
    for (std::string line; std::getline(trace, line);) r.trace.push_back(nlohmann::json::parse(line));
    return r;
}

// Keeps load order and repeats, so comparing the whole list also catches a scene that loaded twice
// or an unexpected one.
std::vector<std::string> ScenesLoaded(const DriverRun& r) {
    std::vector<std::string> scenes;
    for (const auto& record : r.trace)
        if (record["kind"] == "scene.load.done") scenes.push_back(record["scene"]);
    return scenes;
}

// The wait of 12 s covers the 10.5 s of loading and leaves the home screen time to appear before
// the tap.
TEST(AppDriverTest, BootsTapsThroughHomeAndTracesEveryStepOnTheFrameClock) {
    // Without services the loading bar runs its full 10 s, then finishes in 0.5 s.
    const DriverRun r = RunScript("# boot, then play\nwait 12\ntap Home/PlayButton\nwait 1.5\npress R\nquit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ScenesLoaded(r), (std::vector<std::string>{"LoadataScene", "Home", "GamePlay"}));
    // Several records may share a frame, so the number may stay equal between neighbours but must
    // not fall.
    uint64_t lastFrame = 0;
    for (const auto& record : r.trace) {
        // This has to be an assertion: the reads below use operator[] on a const object, which is
        // undefined for a missing key.
        ASSERT_TRUE(record.contains("t") && record.contains("frame") && record.contains("kind")) << record.dump();
        // At 60 frames a second, frame 90 must carry a time of 1.5 s, give or take the small
        // tolerance.
        const uint64_t frame = record["frame"];
        EXPECT_GE(frame, lastFrame);
        lastFrame = frame;
        // Real time is the fixed frame time times the frame number.
        EXPECT_NEAR(record["t"].get<double>(), double(frame) / 60, 0.0006) << record.dump();
    }
    // The tap reaches the home screen's play button, which starts the gameplay scene's load.
    auto tap = std::find_if(r.trace.begin(), r.trace.end(), [](auto& x) { return x["kind"] == "tap"; });
    ASSERT_NE(tap, r.trace.end());
    EXPECT_EQ((*tap)["path"], "Home/PlayButton");
    // Starting at the tap skips the loads of the earlier scenes, so this one follows from the tap.
    auto load = std::find_if(tap, r.trace.end(), [](auto& x) { return x["kind"] == "scene.load.start"; });
    ASSERT_NE(load, r.trace.end());
    EXPECT_EQ((*load)["scene"], "GamePlay");
    // The load begins on the frame after the tap, not within the same one.
    EXPECT_EQ((*load)["frame"].get<int>(), (*tap)["frame"].get<int>() + 1);
    EXPECT_EQ(r.trace.back()["kind"], "quit");
}

// Five presses to the right, half a second apart, win the first level; the last wait leaves time
// for the win to be recorded. The checks then follow the trace from the sound to the stop of the
// clock, the write and the flush.
TEST(AppDriverTest, ALevelPlayedToItsWinIsTracedWithItsSoundsTimeScaleAndSavedProgress) {
    const DriverRun r = RunScript(
        "wait 12\ntap Home/PlayButton\nwait 1.5\n"
        "press R\nwait 0.5\npress R\nwait 0.5\npress R\nwait 0.5\npress R\nwait 0.5\npress R\nwait 2\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // Finds the earliest record of a kind in the whole trace, or the end iterator.
    auto first = [&](const std::string& kind) {
        return std::find_if(r.trace.begin(), r.trace.end(), [&](auto& x) { return x["kind"] == kind; });
    };
    auto music = first("music");
    ASSERT_NE(music, r.trace.end());
    EXPECT_EQ((*music)["name"], "BGM");
    auto sound = first("sound");
    ASSERT_NE(sound, r.trace.end());
    EXPECT_EQ((*sound)["name"], "worm");
    // The win freezes time and stores the next level in one flush (the start-up's consent step
    // paused and resumed the clock before).
    auto freeze = std::find_if(sound, r.trace.end(), [](auto& x) { return x["kind"] == "timescale"; });
    ASSERT_NE(freeze, r.trace.end());
    EXPECT_EQ((*freeze)["scale"], 0.0);
    auto write = std::find_if(freeze, r.trace.end(),
                              [](auto& x) { return x["kind"] == "prefs.write" && x["key"] == "CurrentLevel"; });
    ASSERT_NE(write, r.trace.end());
    // A fresh data directory starts on level 1, so winning it stores 2.
    EXPECT_EQ((*write)["value"], 2);
    auto flush = std::find_if(write, r.trace.end(), [](auto& x) { return x["kind"] == "prefs.flush"; });
    ASSERT_NE(flush, r.trace.end());
    // The write lies between these two records and frame numbers do not fall, so equal frames at
    // both ends place the write in that frame as well.
    EXPECT_EQ((*flush)["frame"], (*freeze)["frame"]);
}

// These scripts are well formed and fail only while running, which gives exit code 1; a script
// that cannot be parsed gives 2.
TEST(AppDriverTest, ATapOnAButtonThatIsNotOnTopStopsTheRun) {
    struct Case {
        const char* script;
        const char* error;
    };
    // The number in each message is the script line that failed. In the last case only 2 s have
    // passed, so the app is still on its loading scene and has no pad.
    const Case cases[] = {
        {"wait 12\ntap Home/Nowhere\n", ":2: error: no live, interactable button 'Home/Nowhere' on top"},
        // Before the home scene has loaded.
        {"tap Home/PlayButton\n", ":1: error: no live, interactable button 'Home/PlayButton' on top"},
        {"wait 2\npress U\n", ":2: error: no pad button ButtonUp (the gameplay scene is not showing)"},
    };
    for (const Case& c : cases) {
        // Adds the script text to any failure message, which tells the cases of the loop apart.
        SCOPED_TRACE(c.script);
        const DriverRun r = RunScript(c.script);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    }
}

// The network library is opened by the first transfer: a run that stays offline loads none of it
// (the dynamic loader's own record of the files it opens), one that fetches remote values over
// HTTP does.
TEST(AppDriverTest, OnlyARunThatGoesOnlineLoadsTheNetworkLibrary) {
    // Runs the same script twice, first without and then with an address for remote values, and
    // compares which libraries the process opened.
    const testing_support::TempDir temp("burrowfig-app-curl");
    testing_support::LoopbackServer values;
    values.server.Get("/values.json", [](const httplib::Request&, httplib::Response& r) {
        r.set_content(R"({"ads_interval": 45})", "application/json");
    });
    std::ofstream(temp.path / "online.json") << nlohmann::json{
        {"remoteValues", {{"url", values.Url("/values.json")}}},
        {"analytics", {{"collectorUrl", ""}}},
        {"ads",
         {{"sdkKey", ""}, {"region", "US"}, {"units", nlohmann::json::object()}, {"house", nlohmann::json::object()}}}};
    std::ofstream(temp.path / "s.txt") << "wait 2\n";
    using testing_support::ShellQuoted;
    const std::string app = "app --headless --script " + ShellQuoted((temp.path / "s.txt").string()) + " --trace " +
                            ShellQuoted((temp.path / "t.jsonl").string());
    // LD_DEBUG=files makes the glibc loader list the files it opens on standard error, so the
    // captured error text doubles as the record of loaded libraries.
    const auto offline = testing_support::RunBurrowfig(app, 60, "LD_DEBUG=files");
    ASSERT_EQ(offline.status, 0) << offline.err;
    EXPECT_EQ(offline.err.find("libcurl"), std::string::npos) << "an offline run opened libcurl";
    const auto online = testing_support::RunBurrowfig(
        app, 60, "LD_DEBUG=files BURROWFIG_SERVICES=" + ShellQuoted((temp.path / "online.json").string()));
    ASSERT_EQ(online.status, 0) << online.err;
    // Also guards the offline check: if the loader printed nothing, the absence of the library
    // there would prove nothing, and this search would fail.
    EXPECT_NE(online.err.find("libcurl.so.4"), std::string::npos) << "the fetch did not open libcurl";
    // Both runs are given the same trace path, so the file is read only after the online run has
    // ended.
    std::ifstream trace(temp.path / "t.jsonl");
    // Reads the file as raw text. The search below therefore depends on the key order and on there
    // being no spaces between the fields.
    std::string all((std::istreambuf_iterator<char>(trace)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find(R"("kind":"remote.fetched","fetch":"first","ok":true)"), std::string::npos) << all;
}

TEST(AppDriverScript, BadLinesAreNamedByFileAndLineBeforeAnythingRuns) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"wait 1\njump 3\n",
         "s.txt:2: error: unknown command 'jump' (wait, tap, press, hold, key, background, offline, quit)"},
        {"offline\n", "s.txt:1: error: offline takes on or off (offline on)"},
        {"offline yes\n", "s.txt:1: error: offline takes on or off (offline on)"},
        {"wait -1\n", "s.txt:1: error: wait takes a number of seconds from 0 to 86400 (wait SECONDS)"},
        {"wait 1s\n", "s.txt:1: error: wait takes a number of seconds from 0 to 86400 (wait SECONDS)"},
        // Numbers follow the one rule of the game's texts: decimal, nothing around.
        {"wait 0x10\n", "s.txt:1: error: wait takes a number of seconds from 0 to 86400 (wait SECONDS)"},
        {"background +5\n",
         "s.txt:1: error: background takes a number of seconds from 0 to 86400 (background SECONDS)"},
        {"wait inf\n", "s.txt:1: error: wait takes a number of seconds from 0 to 86400 (wait SECONDS)"},
        {"hold R .5\n", "s.txt:1: error: hold takes one of U, D, L, R and a number of seconds (hold R 0.5)"},
        {"# c\n\npress X\n", "s.txt:3: error: press takes one of U, D, L, R"},
        {"hold R\n", "s.txt:1: error: hold takes one of U, D, L, R and a number of seconds (hold R 0.5)"},
        {"key home\n", "s.txt:1: error: the only key is back (key back)"},
        {"tap\n",
         "s.txt:1: error: tap takes one object path, quoted when a name has a space (tap Home/PlayButton, tap \"Screen "
         "Shield\")"},
        {"tap Screen Shield\n",
         "s.txt:1: error: tap takes one object path, quoted when a name has a space (tap Home/PlayButton, tap \"Screen "
         "Shield\")"},
        {"tap \"Screen Shield\n",
         "s.txt:1: error: tap takes one object path, quoted when a name has a space (tap Home/PlayButton, tap \"Screen "
         "Shield\")"},
        {"quit now  # really\n", "s.txt:1: error: quit takes nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const DriverRun r = RunScript(c.script);
        EXPECT_EQ(r.status, 2);
        // The leading slash and the closing line break pin the match to the full file name and the
        // full message, so extra text after the message would fail.
        EXPECT_NE(r.err.find(std::string("/") + c.error + "\n"), std::string::npos) << r.err;
        // Asserted because the next lines read the first record, which an empty trace would not
        // have.
        ASSERT_EQ(r.trace.size(), 1u) << "nothing runs; the trace holds only the error";
        EXPECT_EQ(r.trace[0]["kind"], "error");
        EXPECT_EQ(r.trace[0]["status"], 2);
    }
}

// Checks that indentation, blank lines and comments are dropped from what the trace reports, and
// that a script without a quit command still ends with success.
TEST(AppDriverScript, CommentsSpacingBackKeyAndBackgroundRun) {
    const DriverRun r = RunScript("  wait 2   # settle\n\n# nothing\nkey back\nbackground 3\nwait 0.5\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> commands;
    for (const auto& record : r.trace)
        if (record["kind"] == "script") commands.push_back(record["command"]);
    // The commands appear trimmed and without their comments, and the quit at the end is not
    // listed as a script command.
    EXPECT_EQ(commands, (std::vector<std::string>{"wait 2", "key back", "background 3", "wait 0.5"}));
    // Away for 3 s: the frame clock does not run meanwhile.
    auto paused = std::find_if(r.trace.begin(), r.trace.end(), [](auto& x) { return x["kind"] == "app.paused"; });
    auto resumed = std::find_if(r.trace.begin(), r.trace.end(), [](auto& x) { return x["kind"] == "app.resumed"; });
    ASSERT_NE(paused, r.trace.end());
    ASSERT_NE(resumed, r.trace.end());
    EXPECT_EQ((*paused)["seconds"], 3.0);
    // At 60 frames a second, 3 s would be 180 frames if the clock ran on; instead the app resumes
    // on the very next frame.
    EXPECT_EQ((*resumed)["frame"].get<int>(), (*paused)["frame"].get<int>() + 1);
    EXPECT_EQ(r.trace.back()["kind"], "quit");  // the end of the script quits
}

}  // namespace
