// The desktop host sends the resume a phone reports right after start once the app's first scene
// is in, so the sound manager takes it as the start's own and the player's first return from the
// background starts the music again. Skipped where SDL cannot start the offscreen driver.
#if BURROWFIG_HAS_DESKTOP  // built only with the SDL2 desktop host
#include <gtest/gtest.h>

#include "engine/core/Trace.h"
#include "game/flow/FlowScreens.h"
#include "tests/support/OffscreenDesktop.h"

namespace {

class DesktopStartupTest : public testing_support::OffscreenDesktopTest {};

TEST_F(DesktopStartupTest, TheFirstReturnAfterStartRestartsTheMusic) {
    if (IsSkipped() || HasFatalFailure()) return;
    engine::TraceCapture trace;
    game::FlowScreens::RegisterScenes(engine);
    engine.Scenes().LoadSceneAsync(game::FlowScreens::kEntryScene);
    Run(0.5);  // the first scene loads over several frames, then the start-up resume comes
    ASSERT_EQ(trace.OfKind("music").size(), 1u) << "the music starts with the app";

    engine.SetAppPaused(true);
    ASSERT_TRUE(host->RunFrame());
    engine.SetAppPaused(false);
    Run(0.1);
    EXPECT_EQ(trace.OfKind("music").size(), 2u) << "the first return starts the music again";
}

}  // namespace

#endif  // BURROWFIG_HAS_DESKTOP
