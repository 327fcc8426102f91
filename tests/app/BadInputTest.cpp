// Bad input given to the commands, as a tester would: every file gets `file...: error: ...` and exit
// status 2, in a bounded time, with nothing from the file put raw on the terminal.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "game/common/AssetFolders.h"
#include "engine/core/SqlitePrefsStore.h"
#include "game/assets/LevelFile.h"
#include "tests/support/BinaryRun.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::RunBurrowfig;
using testing_support::ShellQuoted;
using testing_support::TempDir;

/// A level of `rows` rows of `columns` cells of `fill`, under a line with the snake and an exit.
std::string Grid(int rows, int columns, char fill) {
    std::string text = "---\n.H.E\n";
    for (int r = 0; r < rows; ++r) text += std::string(static_cast<std::size_t>(columns), fill) + "\n";
    return text;
}

class BadLevelFileTest : public testing::Test {
protected:
    // Returns the path so that a case table can create its file in place. Binary mode keeps the
    // bytes as given, and the temporary stream is closed before the path is handed out.
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        const auto path = dir.path / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    TempDir dir;
};

TEST_F(BadLevelFileTest, EveryCommandNamesTheFileAndExitsWithStatusTwo) {
    const auto fifo = dir.path / "no_writer.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::filesystem::path file;
        std::string error;  // what stderr must hold after the file's name
    };
    const Case cases[] = {
        {"AppleFile100KB", Write("apples.txt", Grid(1000, 100, 'A')), ": error: the file is larger than 65536 bytes"},
        {"TwentyThousandApplesInARow", Write("apple_row.txt", Grid(1, 20000, 'A')),
         ":3:101: error: a grid row longer than 100 cells"},
        {"FiveThousandRows", Write("rows.txt", Grid(5000, 3, '#')), ":102:1: error: more than 100 grid rows"},
        {"EscapeSequenceInAKey", Write("escape.txt", "\x1b]0;title\x07\x1b[2J: x\n---\n.H.E\n"),
         ":1:1: error: unknown key 'U+001B]0;titleU+0007U+001B[2J'"},
        {"EndlessDevice", "/dev/zero", ": error: cannot read the level file: not a regular file"},
        {"FifoWithoutWriter", fifo, ": error: cannot read the level file: not a regular file"},
    };
    const TempDir data;
    for (const Case& c : cases) {
        const std::string play = "play --headless --data-dir " + ShellQuoted(data.path.string()) + " --level-file";
        for (const std::string& command :
             {play, std::string("solve --level-file"), std::string("solve --json --level-file")}) {
            SCOPED_TRACE(std::string(c.name) + ": " + command);
            const auto r = RunBurrowfig(command + " " + ShellQuoted(c.file.string()), 30);
            EXPECT_EQ(r.status, 2);
            EXPECT_TRUE(r.out.empty()) << r.out;
            EXPECT_NE(r.err.find(c.file.string() + c.error), std::string::npos) << r.err;
            EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << "raw escape byte on stderr";
        }
    }
}

TEST_F(BadLevelFileTest, SolveWritesValidJsonWhateverTheTitleAndFileName) {
    // A lone 0xE9 byte is not valid UTF-8, and it is used in both the title and the file name. The
    // snake's head is in column 1 and the exit in column 3, with ground below, so the shortest
    // solution is RR.
    const auto file = Write("caf\xE9.txt", "title: Caf\xE9 \x1b[31mred\n---\n.H.E\n####\n");
    const auto r = RunBurrowfig("solve --json --level-file " + ShellQuoted(file.string()));
    ASSERT_EQ(r.status, 0) << r.err;
    // With exceptions turned off, parse returns a discarded value for bad JSON, so the test can
    // fail with the output as its message.
    const auto report = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(report.is_discarded()) << r.out;
    EXPECT_EQ(report["title"], "Caf\xEF\xBF\xBD \x1b[31mred");  // U+FFFD for the Latin-1 byte
    EXPECT_EQ(report["shortest"], "RR");
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << "control characters are escaped in JSON";
}

// ---- A save that fails is reported ----

/// The moves of campaign level 1's own solution.
std::string LevelOneSolution() {
    game::LevelParseResult parsed = game::LoadLevelFile(game::AssetFolders::Assets() / "levels" / "Level_1.txt");
    return parsed ? parsed.level->solution : std::string();
}

// A way to spoil the preferences store: make receives a data directory that already exists and
// puts something unusable at prefs.sqlite inside it.
struct BrokenStore {
    const char* name;
    std::function<void(const std::filesystem::path& data)> make;
};

class PlaySaveTest : public testing::TestWithParam<BrokenStore> {};

INSTANTIATE_TEST_SUITE_P(
    Stores, PlaySaveTest,
    testing::Values(BrokenStore{"StoreIsADirectory",
                                [](const std::filesystem::path& data) {
                                    std::filesystem::create_directories(data / "prefs.sqlite" / "x");
                                }},
                    BrokenStore{"StoreOfANewerVersion",
                                [](const std::filesystem::path& data) {
                                    {
                                        engine::SqlitePrefsStore store(data / "prefs.sqlite");
                                        store.SetInt("CurrentLevel", 1);
                                        store.Flush();
                                    }
                                    std::filesystem::path db = data / "prefs.sqlite";
                                    std::fstream header(db, std::ios::in | std::ios::out | std::ios::binary);
                                    header.seekp(60);  // the user_version field of the header
                                    header.write("\0\0\0\x09", 4);
                                }},
                    BrokenStore{"StoreBehindALinkOutOfTheDirectory",
                                [](const std::filesystem::path& data) {
                                    std::filesystem::create_symlink(data.parent_path() / "elsewhere.sqlite",
                                                                    data / "prefs.sqlite");
                                }}),
    [](const auto& p) { return std::string(p.param.name); });

// A level chosen on the command line never touches the campaign progress: with a store that
// cannot be written the level still plays, and nothing is written anywhere.
TEST_P(PlaySaveTest, AChosenLevelPlaysOverAStoreThatCannotBeWritten) {
    const TempDir temp;
    // The data directory is a child of the temporary one so that its parent, where the link
    // points, is also inside the temporary tree.
    const auto data = temp.path / "data";
    std::filesystem::create_directories(data);
    GetParam().make(data);
    const auto r = RunBurrowfig("play --headless --level 1 --moves " + LevelOneSolution() + " --data-dir " +
                                ShellQuoted(data.string()));
    EXPECT_EQ(r.status, 0) << r.err;
    const auto report = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(report.is_discarded()) << r.out;
    EXPECT_EQ(report["outcome"], "won");
    // The report says saved although the store is unusable, because a chosen level has no progress
    // to store and so no write can fail.
    EXPECT_EQ(report["saved"], true);
    EXPECT_FALSE(std::filesystem::exists(temp.path / "elsewhere.sqlite")) << "nothing written through the link";
}

TEST(PlayReportSavedTest, AWinThatIsSavedSaysSo) {
    const TempDir temp;
    const auto r = RunBurrowfig("play --headless --level 1 --moves " + LevelOneSolution() + " --data-dir " +
                                ShellQuoted(temp.path.string()));
    ASSERT_EQ(r.status, 0) << r.err;
    const auto report = nlohmann::json::parse(r.out, nullptr, false);
    EXPECT_EQ(report["outcome"], "won");
    EXPECT_EQ(report["saved"], true);
}

/// The binary laid out as installed (bin/burrowfig beside share/burrowfig/assets) under `prefix`,
/// with the quiet service settings beside it, all readable by anyone: a user who cannot enter the
/// build tree (a clone under a folder only root may open) can still run it. Returns the binary.
std::filesystem::path InstalledCopy(const std::filesystem::path& prefix) {
    namespace fs = std::filesystem;
    const auto assets = prefix / "share" / "burrowfig" / "assets";
    fs::create_directories(prefix / "bin");
    fs::create_directories(assets);
    // The build's assets folder links the source tree's folders: the copy follows the links.
    fs::copy(game::AssetFolders::Assets(), assets, fs::copy_options::recursive);
    fs::copy_file(std::string(BURROWFIG_TESTS_DIR) + "/fixtures/services/quiet.json", prefix / "quiet.json");
    fs::copy_file(BURROWFIG_BINARY, prefix / "bin" / "burrowfig");
    fs::permissions(prefix, fs::perms(0755));
    for (const auto& entry : fs::recursive_directory_iterator(prefix)) {
        fs::permissions(entry.path(), entry.is_directory() ? fs::perms(0755) : fs::perms(0644));
    }
    fs::permissions(prefix / "bin" / "burrowfig", fs::perms(0755));
    return prefix / "bin" / "burrowfig";
}

TEST(PlayReportSavedTest, ReadOnlyDataDirectoryPlaysAndKeepsTheProgress) {
    const TempDir temp;
    const auto data = temp.path / "data";
    std::filesystem::create_directories(data);
    {
        engine::SqlitePrefsStore store(data / "prefs.sqlite");
        store.SetInt("CurrentLevel", 4);
        ASSERT_TRUE(store.Flush());
    }
    // Root may write anywhere: the binary then runs as the unprivileged "nobody", who owns the
    // directory but has no write permission on it, from a copy of the binary it can reach.
    std::string prefix;
    std::string binary = BURROWFIG_BINARY;
    const TempDir install("burrowfig-install");
    if (::geteuid() == 0) {
        if (std::system("command -v setpriv >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "setpriv is missing: cannot drop root";
        binary = InstalledCopy(install.path / "prefix").string();
        for (const auto& path : {install.path, temp.path, data, data / "prefs.sqlite"})
            ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
        prefix = "BURROWFIG_SERVICES=" + ShellQuoted((install.path / "prefix" / "quiet.json").string()) +
                 " setpriv --reuid=65534 --regid=65534 --clear-groups";
        const auto probe = RunBurrowfig("--help", 60, prefix, binary);
        if (probe.status != 0) GTEST_SKIP() << "the unprivileged user cannot run a copy of the binary: " << probe.err;
    }
    ASSERT_EQ(::chmod(data.c_str(), 0500), 0);
    const auto r = RunBurrowfig(
        "play --headless --level 1 --moves " + LevelOneSolution() + " --data-dir " + ShellQuoted(data.string()), 60,
        prefix, binary);
    ::chmod(data.c_str(), 0700);
    EXPECT_EQ(r.status, 0) << r.err;
    const auto report = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(report.is_discarded()) << r.out << r.err;
    EXPECT_EQ(report["outcome"], "won");
    EXPECT_EQ(report["saved"], true);  // a chosen level stores nothing
    EXPECT_EQ(engine::SqlitePrefsStore(data / "prefs.sqlite").GetInt("CurrentLevel"), 4);
}

}  // namespace
