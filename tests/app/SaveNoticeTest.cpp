// The desktop game tells the player once, on screen, that progress cannot be saved, and plays on.
// Runs the binary on SDL's offscreen driver; skipped where that driver cannot start.
#if BURROWFIG_HAS_DESKTOP  // built only with the SDL2 desktop host
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/BinaryRun.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::RunBurrowfig;
using testing_support::ShellQuoted;

struct Pixel {
    int r = -1, g = -1, b = -1;
};

Pixel PixelAt(const std::filesystem::path& png, int x, int y) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return {};
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) return {};
    const auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    Pixel pixel{p[0], p[1], p[2]};
    SDL_FreeSurface(s);
    return pixel;
}

/// The notice's plate is cream and orange; the sky behind it is blue.
bool Warm(Pixel p) { return p.r >= 0 && p.r > p.b + 30; }

TEST(SaveNoticeTest, AFailedSaveIsShownOnceAndTheGameGoesOn) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "SDL cannot start the offscreen driver";
    SDL_Quit();
    const testing_support::TempDir temp;
    const auto broken = temp.path / "broken";
    std::filesystem::create_directories(broken / "prefs.sqlite" / "not a store");  // every flush fails
    const auto shot = temp.path / "shot.png";
    struct Case {
        const char* name;
        std::filesystem::path data;
        const char* after;  // seconds after the win of level 1 (its popup stays up)
        bool notice;
    };
    const Case cases[] = {
        {"saved", temp.path / "good", "2.5", false},
        {"not saved, win popup", broken, "2.5", true},
        {"not saved, notice over", broken, "9", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The player's own next level (level 1 in a new store): only the campaign's win is saved.
        const auto r = RunBurrowfig("--moves RRRRR --screenshot " + ShellQuoted(shot.string()) + " --after " +
                                        c.after + " --data-dir " + ShellQuoted(c.data.string()),
                                    60, "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy");
        ASSERT_EQ(r.status, 0) << r.err;
        // The notice's plate spans the top of the 720 x 1600 frame, over the sky.
        EXPECT_EQ(Warm(PixelAt(shot, 50, 80)), c.notice);
        EXPECT_EQ(Warm(PixelAt(shot, 670, 80)), c.notice);
    }
}

}  // namespace

#endif  // BURROWFIG_HAS_DESKTOP
