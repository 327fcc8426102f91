// The binary leaves SDL to the desktop module: a headless command loads none of SDL's libraries,
// and a window asked of a binary without its module is one clear error. (The screenshot tests run
// the window through the module.)
#if BURROWFIG_HAS_DESKTOP  // built only with the SDL2 desktop host
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/common/AssetFolders.h"
#include "tests/support/BinaryRun.h"
#include "tests/support/TempDir.h"

namespace {

using testing::HasSubstr;
using testing::Not;
using testing_support::RunBurrowfig;

TEST(DesktopModuleTest, TheBinaryLoadsNoSdl) {
    // The dynamic loader lists every library the binary starts with, and stops there.
    const auto listed = RunBurrowfig("--version", 60, "env LD_TRACE_LOADED_OBJECTS=1");
    ASSERT_EQ(listed.status, 0) << listed.err;
    EXPECT_THAT(listed.out, HasSubstr("libc.so"));
    EXPECT_THAT(listed.out, Not(HasSubstr("libSDL2")));
}

TEST(DesktopModuleTest, AWindowWithoutTheModuleIsOneLineNamingIt) {
    const testing_support::TempDir dir("burrowfig-nomodule");
    const auto binary = dir.path / "burrowfig";
    std::filesystem::copy_file(BURROWFIG_BINARY, binary);
    // The assets beside it, as the build's are beside the build's binary; the module is not.
    std::filesystem::create_directory_symlink(game::AssetFolders::Assets(), dir.path / "assets");
    const std::string expected =
        "burrowfig: the game window needs burrowfig-desktop.so: not found beside the "
        "binary nor in its ../lib/burrowfig\n";
    const std::string shot = testing_support::ShellQuoted((dir.path / "shot.png").string());
    for (const std::string& args :
         {"--level 1 --screenshot " + shot + " --after 0", "replay --level 1 --moves R --out " + shot}) {
        const auto run = RunBurrowfig(args, 60, "env SDL_VIDEODRIVER=offscreen", binary.string());
        EXPECT_EQ(run.status, 1) << args;
        EXPECT_EQ(run.err, expected) << args;
        EXPECT_FALSE(std::filesystem::exists(dir.path / "shot.png")) << args;
    }
    // The headless commands need no module.
    const auto played = RunBurrowfig("play --headless --level 1 --moves RRRRR --data-dir " +
                                         testing_support::ShellQuoted((dir.path / "data").string()),
                                     60, "", binary.string());
    EXPECT_EQ(played.status, 0) << played.err;
    EXPECT_THAT(played.out, HasSubstr("won"));
}

}  // namespace
#endif
