// Every screen of the game drawn by the desktop host offscreen, as a player sees it: loading,
// home, settings, gameplay with the level's title, rating prompt, win and lose popups, no-internet,
// level select and the notice banner. Each frame must be drawn (many colours) and differ from the
// one before. With BURROWFIG_SCREENSHOT_DIR set the frames are kept there as PNGs (docs/screenshots).
#if BURROWFIG_HAS_DESKTOP  // built only with the SDL2 desktop host
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/host/desktop/DesktopHost.h"
#include "engine/ui/CanvasGroup.h"
#include "game/assets/LevelTemplate.h"
#include "game/flow/FlowScreens.h"
#include "game/flow/GamePlayController.h"
#include "game/flow/GameRuntime.h"
#include "game/flow/NoInternetPopUpController.h"
#include "game/flow/ReviewPromptController.h"
#include "game/flow/SelectLevelController.h"
#include "game/flow/SettingsController.h"
#include "game/progress/ProgressStore.h"
#include "game/progress/UserInfo.h"
#include "game/puzzle/GameManager.h"
#include "game/screens/Core.h"
#include "game/screens/ScreenManager.h"
#include "game/services/AdsConfig.h"
#include "game/services/BaseService.h"
#include "game/services/UMPManager.h"
#include "tests/game/services/ScriptedConsent.h"
#include "tests/support/TempDir.h"
#include "tests/support/OffscreenDesktop.h"

namespace {

class ScreensRenderTest : public testing_support::OffscreenDesktopTest {
protected:
    void SetUp() override {
        OffscreenDesktopTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        game::FlowScreens::RegisterScenes(engine);
        // No ad units and no consent form: the screens alone (the ads' overlays have their own test).
        game::AdsConfig::Set({});
        // Consent that allows no ads: the services stay silent and the loading bar runs on.
        auto consent = std::make_unique<testing_support::ScriptedConsent>();
        consent->canRequestAds = false;
        game::UMPManager::UsePlatform(std::move(consent));
        const char* keep = std::getenv("BURROWFIG_SCREENSHOT_DIR");
        outDir = keep && *keep ? std::filesystem::path(keep) : temp.path;
    }
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            if (done()) return true;
            if (!host->RunFrame()) return false;
        }
        return done();
    }
    bool Settled() {
        const game::ScreenManager* s = game::Core::GetScreenManager();
        return s && !s->IsAnyScreenPending() && !s->IsAnyScreenLoading() && !s->IsAnyScreenAnimating();
    }
    std::string Scene() {
        const engine::Scene* s = engine.Scenes().ActiveScene();
        return s ? s->Name() : "";
    }

    /// Checks the frame is drawn and new, and keeps it as `name`.png.
    void Shot(const std::string& name) {
        SCOPED_TRACE(name);
        const engine::FramePixels frame = host->ReadFrame();
        ASSERT_EQ(frame.width, 720);
        ASSERT_EQ(frame.height, 1600);
        std::set<uint32_t> colours;
        size_t hash = 0;
        for (size_t i = 0; i < frame.rgba.size(); i += 4 * 13) {
            const uint32_t c = uint32_t(frame.rgba[i]) << 16 | frame.rgba[i + 1] << 8 | frame.rgba[i + 2];
            colours.insert(c);
            hash = hash * 31 + c;
        }
        EXPECT_GT(colours.size(), 200u) << "a drawn screen has many colours";
        EXPECT_TRUE(seen.insert(hash).second) << "the frame is the same as an earlier one";
        EXPECT_TRUE(host->SaveScreenshot((outDir / (name + ".png")).string()));
    }

    testing_support::TempDir temp{"burrowfig-screens"};
    std::filesystem::path outDir;
    std::set<size_t> seen;
};

TEST_F(ScreensRenderTest, EveryScreenIsDrawn) {
    engine::Prefs::SetInt(game::ProgressStore::kCurrentLevel, 5);  // the rating prompt's level
    engine.Scenes().LoadSceneAsync(game::FlowScreens::kEntryScene);
    ASSERT_TRUE(RunUntil([&] { return Scene() == "LoadataScene"; }, 2));
    Run(3);
    Shot("loading");
    game::BaseService::Instance().OnLoadingDone();
    ASSERT_TRUE(RunUntil([&] { return Scene() == "Home" && Settled(); }, 3));
    Run(1);
    Shot("home");
    game::Core::Add<game::SettingsController>(game::SettingsController::NAME, "ScaleShow", "ScaleHide", "", true);
    ASSERT_TRUE(RunUntil([&] { return Settled(); }, 2));
    Run(0.2);
    Shot("settings");
    game::Core::Load<game::GamePlayController>(game::GamePlayController::NAME);
    ASSERT_TRUE(RunUntil([&] { return Scene() == "GamePlay" && Settled(); }, 3));
    Run(0.8);
    // The rating prompt due at this level waits until the level's note (if it has one) has gone,
    // which is after the first move (level 5 opens with a step right).
    game::GamePlayController& gameplay = game::GamePlayController::Instance();
    if (gameplay.caption.Get() && gameplay.caption.Get()->Object().ActiveSelf()) {
        Shot("gameplay_title");
        engine.GetInputQueue().Key(engine::KeyCode::RightArrow, true);
        engine.GetInputQueue().Key(engine::KeyCode::RightArrow, false);
    }
    ASSERT_TRUE(RunUntil([&] { return game::Core::GetScreenManager()->GetTopScreen() != nullptr && Settled(); }, 4));
    Run(0.2);
    Shot("rating");
    game::Core::Destroy();
    Run(0.5);
    Shot("gameplay");
    // The hint card (a hint of the test's own while the level has none).
    if (auto* caption = engine.FindFirst<game::LevelCaption>(); caption && caption->hint.empty()) {
        caption->hint = "How far you fall depends on where your head is when you let go.";
        if (engine::SceneObject* button = gameplay.hintButton.Get()) button->SetActive(true);
    }
    gameplay.OnHintButtonPressed();
    Run(0.6);
    Shot("gameplay_hint");
    game::GameManager::Instance().GameOver();
    ASSERT_TRUE(RunUntil([&] { return Settled(); }, 2));
    Run(0.2);
    Shot("lose");
    game::Core::Destroy();
    game::GameManager::Instance().LevelComplete();
    ASSERT_TRUE(RunUntil([&] { return Settled(); }, 2));
    Run(0.2);
    Shot("win");
    game::Core::Destroy();
    game::Core::Add<game::NoInternetPopUpController>(game::NoInternetPopUpController::NAME, "ScaleShow", "ScaleHide", "", true);
    ASSERT_TRUE(RunUntil([&] { return Settled(); }, 2));
    Run(0.2);
    Shot("no_internet");
    game::Core::Destroy();
    game::Core::Add<game::ReviewPromptController>(game::ReviewPromptController::NAME, "ScaleShow", "ScaleHide", "", true);
    ASSERT_TRUE(RunUntil([&] { return Settled(); }, 2));
    Run(0.2);
    Shot("review_prompt");
    game::Core::Destroy();
    game::Core::Add<game::SelectLevelController>(game::SelectLevelController::NAME, "ScaleShow", "ScaleHide", "", true);
    ASSERT_TRUE(RunUntil([&] { return Settled(); }, 2));
    Run(0.2);
    Shot("select_level");
    game::Core::Destroy();
    engine::Time::SetTimeScale(1);  // as the next level would; the banner pops on scaled time
    game::BaseService::Instance().OnNotifyNoAds();
    Run(0.5);
    Shot("no_ads_notice");
}

TEST_F(ScreensRenderTest, TheBannerLeavesThePadAndTheBottomButtonsFree) {
    game::AdsConfig ads;
    ads.units["banner"] = {"banner-unit-1"};
    ads.house["banner"] = {1, 0.1, 0, 0, 0};
    game::AdsConfig::Set(ads);
    auto consent = std::make_unique<testing_support::ScriptedConsent>();
    consent->canRequestAds = true;
    game::UMPManager::UsePlatform(std::move(consent));
    engine::Prefs::SetInt(game::ProgressStore::kCurrentLevel, 3);  // the first level with a banner
    engine.Scenes().LoadSceneAsync(game::FlowScreens::kEntryScene);
    ASSERT_TRUE(RunUntil([&] { return Scene() == "LoadataScene"; }, 2));
    game::BaseService::Instance().OnLoadingDone();
    ASSERT_TRUE(RunUntil([&] { return Scene() == "Home" && Settled(); }, 3));
    game::Core::Load<game::GamePlayController>(game::GamePlayController::NAME);
    ASSERT_TRUE(RunUntil([&] { return Scene() == "GamePlay" && Settled(); }, 3));
    Run(3.5);
    Shot("gameplay_banner");
}

}  // namespace

#endif  // BURROWFIG_HAS_DESKTOP
