// The desktop host shows the screen framework: a popup over the home screen dims it with its
// shield, the popup's panel draws over the shield, and Escape (SDL's key) is the back key that
// closes the popup. Skipped where SDL cannot start the offscreen driver.
#if BURROWFIG_HAS_DESKTOP  // built only with the SDL2 desktop host
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/host/desktop/DesktopHost.h"
#include "game/flow/FlowScreens.h"
#include "game/flow/GameRuntime.h"
#include "game/screens/Core.h"
#include "game/screens/ScreenTemplateController.h"
#include "tests/support/OffscreenDesktop.h"

namespace {

class DesktopScreensTest : public testing_support::OffscreenDesktopTest {
protected:
    DesktopScreensTest() : OffscreenDesktopTest(360, 800) {}

    void SetUp() override {
        OffscreenDesktopTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        game::FlowScreens::RegisterScenes(engine);
        engine.Scenes().LoadSceneAsync(game::FlowScreens::kEntryScene);
        Run(2.5);  // through the loading scene to the home screen
    }
    /// Mean brightness (0..255) of the frame's pixels in a box, top-left origin.
    double Brightness(int x0, int y0, int x1, int y1) {
        const engine::FramePixels frame = host->ReadFrame();
        double sum = 0;
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint8_t* p = &frame.rgba[(size_t(y) * frame.width + x) * 4];
                sum += (p[0] + p[1] + p[2]) / 3.0;
                ++n;
            }
        return n ? sum / n : 0;
    }
};

TEST_F(DesktopScreensTest, APopupDimsTheHomeScreenAndEscapeClosesIt) {
    const double corner = Brightness(0, 0, 40, 40);
    const double title = Brightness(100, 150, 260, 190);
    game::Core::Add<game::ScreenTemplateController>(game::ScreenTemplateController::NAME);
    Run(1);
    const char* shot = std::getenv("BURROWFIG_SCREENSHOT");
    if (shot) host->SaveScreenshot(shot);
    // The shield (black at 0.8) leaves a fifth of the corner's light.
    EXPECT_NEAR(Brightness(0, 0, 40, 40), corner * 0.2, 3);
    EXPECT_LT(Brightness(100, 150, 260, 190), title);
    // The popup's panel draws over the shield in the middle of the screen.
    EXPECT_GT(Brightness(170, 390, 190, 410), Brightness(0, 0, 40, 40) + 10);

    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&escape);
    escape.type = SDL_KEYUP;
    SDL_PushEvent(&escape);
    Run(1);
    EXPECT_TRUE(game::Core::IsNoMoreScreen());
    EXPECT_NEAR(Brightness(0, 0, 40, 40), corner, 3);
}

}  // namespace
#endif
