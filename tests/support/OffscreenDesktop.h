#pragma once
// A test fixture that runs the game on the desktop host with SDL's offscreen driver and software
// renderer, so tests can look at drawn frames without a display. Where SDL cannot start that
// driver the test is skipped; a subclass's SetUp returns early when IsSkipped() or
// HasFatalFailure().
#if BURROWFIG_HAS_DESKTOP
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/host/desktop/DesktopHost.h"
#include "game/flow/GameRuntime.h"

namespace testing_support {

class OffscreenDesktopTest : public ::testing::Test {
protected:
    /// The window's size in pixels.
    explicit OffscreenDesktopTest(int width = 720, int height = 1600) : width_(width), height_(height) {}

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "SDL cannot start the offscreen driver: " << SDL_GetError();
        SDL_Quit();
        game::AddGameSubsystems(engine);
        engine::DesktopOptions options;
        options.windowWidth = width_;
        options.windowHeight = height_;
        options.softwareRenderer = true;
        host = std::make_unique<engine::DesktopHost>(engine, options);
        if (!host->Ok()) GTEST_SKIP() << "no offscreen window: " << host->Error();
        game::RegisterGameResources();
    }
    void TearDown() override { host.reset(); }

    /// Runs whole frames of the fixed 1/60 s for about `seconds`.
    void Run(double seconds) {
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i) ASSERT_TRUE(host->RunFrame());
    }

    engine::LogCapture log;
    engine::Engine engine;
    std::unique_ptr<engine::DesktopHost> host;

private:
    int width_;
    int height_;
};

}  // namespace testing_support

#endif  // BURROWFIG_HAS_DESKTOP
