// The desktop game tells the player once, on screen, that progress cannot be saved, and plays on.
// Runs the binary on SDL's offscreen driver; skipped where that driver cannot start.
#if BURROWFIG_HAS_DESKTOP  // built only with the SDL2 desktop host
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <vector>
#include <filesystem>
#include <string>

#include "tests/support/BinaryRun.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::RunBurrowfig;
using testing_support::ShellQuoted;

/// The RGBA pixels of a PNG, or empty when it cannot be read.
std::vector<uint8_t> Pixels(const std::filesystem::path& png, int& width) {
    std::vector<uint8_t> pixels;
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return pixels;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) return pixels;
    width = s->w;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        pixels.insert(pixels.end(), row, row + s->w * 4);
    }
    SDL_FreeSurface(s);
    return pixels;
}

/// Share of the pixels in the notice's place at the top of the frame that differ between two
/// frames of the same run, one where the save failed and one where it did not.
double ChangedShareWhereTheNoticeGoes(const std::filesystem::path& a, const std::filesystem::path& b) {
    int wa = 0, wb = 0;
    const std::vector<uint8_t> pa = Pixels(a, wa), pb = Pixels(b, wb);
    if (pa.empty() || pa.size() != pb.size() || wa != wb) return -1;
    int changed = 0, total = 0;
    for (int y = 40; y < 120; ++y)
        for (int x = 40; x < 680; ++x, ++total) {
            const size_t i = (static_cast<size_t>(y) * wa + x) * 4;
            for (int c = 0; c < 3; ++c)
                if (std::abs(int(pa[i + c]) - int(pb[i + c])) > 24) {
                    ++changed;
                    break;
                }
        }
    return double(changed) / total;
}

TEST(SaveNoticeTest, AFailedSaveIsShownOnceAndTheGameGoesOn) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "SDL cannot start the offscreen driver";
    SDL_Quit();
    const testing_support::TempDir temp;
    const auto broken = temp.path / "broken";
    std::filesystem::create_directories(broken / "prefs.sqlite" / "not a store");  // every flush fails
    // The player's own level (1 in a fresh store) is played and won, or the app is left at start-up;
    // the same run with a good store gives the frame without the notice.
    auto shot = [&](const std::filesystem::path& data, const char* moves, const char* after, const char* name) {
        const auto png = temp.path / name;
        const std::string play = moves ? std::string("--moves ") + moves + " " : "";
        const auto r = RunBurrowfig(play + "--screenshot " + ShellQuoted(png.string()) + " --after " + after +
                                        " --data-dir " + ShellQuoted(data.string()),
                                    60, "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy");
        EXPECT_EQ(r.status, 0) << r.err;
        return png;
    };
    // The first failed save is the start's own (the reminder bookkeeping is written at once): the
    // notice shows over the loading scene, for six seconds.
    const double shown = ChangedShareWhereTheNoticeGoes(shot(temp.path / "good", nullptr, "3", "saved.png"),
                                                        shot(broken, nullptr, "3", "not_saved.png"));
    EXPECT_GT(shown, 0.5) << "the notice covers the top of the frame";
    // 5 s after the win (the services end the loading scene within a second or two, so the start's
    // six seconds are over by then) its failed save shows nothing more: shown again, it would last
    // six seconds from the win.
    const double over = ChangedShareWhereTheNoticeGoes(shot(temp.path / "good2", "RRRRR", "5", "saved_later.png"),
                                                       shot(broken, "RRRRR", "5", "not_saved_later.png"));
    EXPECT_GE(over, 0);
    EXPECT_LT(over, 0.01) << "shown once only: its time is over, and the game went on the same";
}

}  // namespace

#endif  // BURROWFIG_HAS_DESKTOP
