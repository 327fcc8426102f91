// Hostile input to the app driver's scripts and to the commands that play a level, as a tester
// would make it: every case ends in a clear message naming the place and an exit status of 1 or 2,
// the trace stays valid JSON lines, and nothing of the input reaches the terminal raw or, when
// huge, whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/TextEscape.h"
#include "tests/support/BinaryRun.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::RunBurrowfig;
using testing_support::ShellQuoted;
using testing_support::TempDir;

/// More than any message or trace line of these runs needs; far less than the 10 MB inputs.
constexpr std::size_t kMostBytesALineNeeds = 64 * 1024;

/// Text a terminal shows as it is: valid UTF-8, no control byte but the line break.
::testing::AssertionResult SafeOnATerminal(const std::string& text) {
    if (!engine::IsValidUtf8(text)) return ::testing::AssertionFailure() << "not valid UTF-8";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte < 0x20 && byte != '\n') || byte == 0x7F)
            return ::testing::AssertionFailure() << "control byte " << int(byte) << " at " << i;
    }
    return ::testing::AssertionSuccess();
}

struct HostileScript {
    const char* name;
    std::string script;
    int status;
    std::string error;  ///< what stderr must hold after the script's path
    std::string command;  ///< the traced command of the line that failed ("" when the script is refused before it runs)
};

TEST(HostileScriptTest, EveryLineEndsInAnEscapedMessageAndAValidTrace) {
    constexpr std::size_t kTenMegabytes = 10 * 1024 * 1024;
    const std::string huge(kTenMegabytes, 'a');
    const std::string cut(engine::kQuotedTextBytes, 'a');
    const HostileScript cases[] = {
        {"InvalidUtf8Command", "\xFF\xFEwait 1\n", 2, ":1: error: unknown command '\\xFF\\xFEwait'", ""},
        // A line that is not UTF-8 used to go raw into the trace's JSON, which aborted the run.
        {"InvalidUtf8TapPath", "wait 0.1\ntap Home/Caf\xE9\n", 1,
         ":2: error: no live, interactable button 'Home/Caf\\xE9' on top", "tap Home/Caf\\xE9"},
        {"SequenceCutAtTheLineEnd", "tap Home/\xE2\x82\n", 1,
         ":1: error: no live, interactable button 'Home/\\xE2\\x82' on top", "tap Home/\\xE2\\x82"},
        {"EscapeSequenceCommand", "\x1b]0;owned\x07\x1b[2J 1\n", 2,
         ":1: error: unknown command 'U+001B]0;ownedU+0007U+001B[2J'", ""},
        {"NulAndBellInATapPath", std::string("tap Home/\0Play\aButton\n", 22), 1,
         ":1: error: no live, interactable button 'Home/U+0000PlayU+0007Button' on top",
         "tap Home/U+0000PlayU+0007Button"},
        {"TenMegabyteTapPath", "tap " + huge + "\n", 1,
         ":1: error: no live, interactable button '" + cut + "... (10485760 bytes)' on top",
         "tap " + cut.substr(4) + "... (10485764 bytes)"},
        // A line of white space other than blanks and tabs split into no words at all, which the
        // parser read past the end of: it is a blank line.
        {"LineOfVerticalTabAndFormFeed", "\v \f\nwait x\n", 2, ":2: error: wait takes a number of seconds", ""},
        {"TenMegabyteCommand", huge + "\n", 2, ":1: error: unknown command '" + cut + "... (10485760 bytes)'", ""},
    };
    for (const HostileScript& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir dir("burrowfig-hostile");
        const auto script = dir.path / "s.txt", trace = dir.path / "t.jsonl";
        std::ofstream(script, std::ios::binary) << c.script;
        const auto r =
            RunBurrowfig("app --headless --data-dir " + ShellQuoted((dir.path / "data").string()) + " --script " +
                         ShellQuoted(script.string()) + " --trace " + ShellQuoted(trace.string()));
        EXPECT_EQ(r.status, c.status) << r.err.substr(0, 2000);
        EXPECT_NE(r.err.find(script.string() + c.error), std::string::npos) << r.err.substr(0, 2000);
        EXPECT_TRUE(SafeOnATerminal(r.err));
        EXPECT_LT(r.err.size(), kMostBytesALineNeeds);

        std::ifstream in(trace, std::ios::binary);
        std::string failedCommand;
        int lines = 0;
        for (std::string line; std::getline(in, line); ++lines) {
            ASSERT_LT(line.size(), kMostBytesALineNeeds) << "trace line " << lines + 1;
            const auto record = nlohmann::json::parse(line, nullptr, false);
            ASSERT_FALSE(record.is_discarded())
                << "trace line " << lines + 1 << " is not JSON: " << line.substr(0, 300);
            if (record.value("kind", "") == "script") failedCommand = record.value("command", "");
        }
        EXPECT_EQ(failedCommand, c.command);
    }
}

TEST(HostileLevelTest, ALevelPastTheRuleModelsLimitsIsRefusedBeforeItIsPlayed) {
    // 65 apples and a move: play and replay used to step an empty model (SIGSEGV; an assertion
    // when built with them).
    const TempDir dir("burrowfig-hostile");
    const auto level = dir.path / "apples.txt";
    std::ofstream(level) << "---\n.bbH" << std::string(65, 'A') << ".E~\n" << std::string(72, '#') << "\n";
    const std::string file = ShellQuoted(level.string());
    const std::string error = level.string() + ": error: the solver handles at most 64 apples";
    std::vector<std::string> commands = {
        "play --headless --moves R --data-dir " + ShellQuoted((dir.path / "data").string()) + " --level-file " + file,
        "solve --level-file " + file, "solve --json --level-file " + file};
#if BURROWFIG_HAS_DESKTOP
    commands.push_back("replay --moves R --out " + ShellQuoted((dir.path / "r.png").string()) + " --level-file " +
                       file);
#endif
    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        const auto r = RunBurrowfig(command);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(error), std::string::npos) << r.err;
    }
    // The checker's table fails the level for the same reason, and checks nothing else of it.
    const auto r = RunBurrowfig("check " + file);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.out.find("| FAIL; error: the solver handles at most 64 apples |"), std::string::npos) << r.out;
}

}  // namespace
