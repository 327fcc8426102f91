// The default command of the binary: its answer without a display, its argument errors, and a
// scripted run on SDL's offscreen driver that writes the last frame and reloads the gameplay after
// a level ends.
#if BURROWFIG_HAS_DESKTOP  // built only with the SDL2 desktop host
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Starts the built binary through the shell and judges it by its exit status, its stderr and the
// files it leaves behind. Each test gets a fresh directory from the fixture, and the run helper
// puts stderr and the data directory in it and hands back status and error text together. The
// argument and level tests need only those two. The scripted test also loads the written PNG and
// counts lines in the log under the data directory, and it is skipped where SDL cannot start its
// offscreen driver.
struct RunResult {
    int status = -1;
    std::string err;
};

class RunCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep tests apart when several test processes run at
        // once. The directory is removed first because a process id can come round again with an
        // older run's files still there.
        dir =
            std::filesystem::temp_directory_path() / ("burrowfig_run_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    /// Runs the binary with `env` before it and `args` after it, in a data directory of its own.
    RunResult Run(const std::string& env, const std::string& args) const {
        // The command is one shell string: `env` and `args` go in unquoted, so `env` may be
        // assignments or an `env -u` call, and callers quote the paths inside `args` themselves.
        // Stdout is thrown away, leaving stderr as the only text a test can check.
        const std::string errFile = (dir / "stderr.txt").string();
        const std::string command = env + " '" + BURROWFIG_BINARY + "' " + args + " --data-dir '" +
                                    (dir / "data").string() + "' >/dev/null 2>'" + errFile + "'";
        RunResult r;
        const int raw = std::system(command.c_str());
        // `std::system` returns a wait status, not the exit code, and WEXITSTATUS has a meaning
        // only after a normal exit. Any other end becomes -1, which no test here expects.
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.err = Read(errFile);
        return r;
    }

    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    static int Count(const std::string& text, const std::string& part) {
        int n = 0;
        // Counts matches that do not overlap, as the search resumes after the whole match: "aa" is
        // found once in "aaa". `part` must not be empty, or the search would never move on.
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
        return n;
    }

    // Tries the driver in the test process itself and shuts SDL down again. The variable stays set
    // afterwards and is inherited by child processes, so a run that needs it absent has to unset
    // it.
    static bool OffscreenWorks() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        const bool ok = SDL_Init(SDL_INIT_VIDEO) == 0;
        SDL_Quit();
        return ok;
    }

    static std::string Fixture(const char* name) { return std::string(BURROWFIG_TESTS_DIR "/fixtures/levels/") + name; }

    std::filesystem::path dir;
};

constexpr const char* kOffscreen = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy";

TEST_F(RunCommandTest, WithoutADisplaySaysSoInOneLine) {
    const RunResult r = Run("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "--level 1");
    EXPECT_EQ(r.status, 1);
    // One line break in all of stderr means one message and nothing printed around it.
    EXPECT_EQ(Count(r.err, "\n"), 1) << r.err;
    EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
}

TEST_F(RunCommandTest, BadArgumentsAreNamed) {
    // Each message is looked for as a part of stderr, so some cases give only the telling words.
    // Positions in a move string count from 1: in RXR the X is at position 2.
    const struct {
        const char* args;
        const char* message;
    } cases[] = {
        {"--level 0", "burrowfig: error: --level: '0' is not a whole number above 0"},
        {"--level 1 --level-file x.txt", "--level excludes --level-file"},
        {"--screenshot a.png", "burrowfig: error: --screenshot and --after go together"},
        {"--screenshot a.png --after soon", "--after: Value soon"},
        {"--moves RR", "--moves needs --screenshot"},
        {"--screenshot a.png --after 1 --moves RXR", "bad move letter 'X' at position 2"},
        {"--fullscreen", "not expected: --fullscreen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const RunResult r = Run(kOffscreen, c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST_F(RunCommandTest, BrokenOrMissingLevelIsNamed) {
    std::ofstream(dir / "broken.txt") << "---\n#Q#\n";
    const RunResult r = Run(kOffscreen, "--level-file '" + (dir / "broken.txt").string() + "' --screenshot '" +
                                            (dir / "shot.png").string() + "' --after 0");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("broken.txt:2:"), std::string::npos) << r.err;
    // No picture may exist: the level has to be refused before a frame is written.
    EXPECT_FALSE(std::filesystem::exists(dir / "shot.png"));

    const RunResult missing = Run(kOffscreen, "--level 9999");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("Level_9999.txt"), std::string::npos) << missing.err;
}

TEST_F(RunCommandTest, ScriptedRunWritesTheFrameAndTheLevelEndsInItsPopup) {
    if (!OffscreenWorks()) GTEST_SKIP() << "SDL cannot start the offscreen driver";
    const struct {
        const char* level;
        const char* moves;
        const char* ending;
    } cases[] = {
        {"desktop_frame_level.txt", "RRRRR", "Level Complete!"},
        {"desktop_spikes_level.txt", "R", "Game Over!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // Both cases share the fixture's directory. Without these removals the first case's log
        // would add to the counts below, and its picture could pass for the second's.
        std::filesystem::remove_all(dir / "data");
        const auto shot = dir / "shot.png";
        std::filesystem::remove(shot);
        // The level ends within a second; its popup waits for the player.
        const RunResult r = Run(kOffscreen, "--level-file '" + Fixture(c.level) + "' --moves " + c.moves +
                                                " --screenshot '" + shot.string() + "' --after 2.5");
        ASSERT_EQ(r.status, 0) << r.err;
        SDL_Surface* image = IMG_Load(shot.string().c_str());
        ASSERT_NE(image, nullptr) << IMG_GetError();
        EXPECT_EQ(image->w, 720);
        EXPECT_EQ(image->h, 1600);
        SDL_FreeSurface(image);
        const std::string log = Read(dir / "data" / "burrowfig.log");
        // Exactly one ending is expected: none would mean the moves did not finish the level, two
        // that it ended again while the popup was up.
        EXPECT_EQ(Count(log, c.ending), 1) << log;
        // One gameplay scene: nothing reloads by itself.
        EXPECT_EQ(Count(log, "GameManager: "), 1) << log;
    }
}

}  // namespace

#endif  // BURROWFIG_HAS_DESKTOP
