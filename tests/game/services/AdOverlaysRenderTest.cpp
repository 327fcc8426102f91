// The services' overlays drawn by the desktop host offscreen, as a player sees them: the consent
// form, an interstitial during and after its countdown, a rewarded ad, the banner over the home
// screen. With BURROWFIG_SCREENSHOT_DIR set the frames are kept there as PNGs.
#if BURROWFIG_HAS_DESKTOP
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "game/flow/FlowScreens.h"
#include "game/services/AdsConfig.h"
#include "game/services/BaseService.h"
#include "game/services/CheckQC.h"
#include "game/services/FirebaseManager.h"
#include "game/services/HouseConsent.h"
#include "game/services/Interstitials.h"
#include "game/services/MediationManager.h"
#include "game/services/ServiceOverlay.h"
#include "engine/ui/Button.h"
#include "tests/game/services/AdsTestFixture.h"
#include "tests/support/OffscreenDesktop.h"
#include "tests/support/TempDir.h"

namespace {

// Draws the real overlays offscreen and presses their buttons by path. Each shot must differ from
// the earlier ones of the same test, so the order of steps matters.
class AdOverlaysRenderTest : public testing_support::OffscreenDesktopTest {
protected:
    void SetUp() override {
        OffscreenDesktopTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it has to
        // be checked here before anything relies on the desktop host.
        if (IsSkipped() || HasFatalFailure()) return;
        game::AdsConfig config = testing_support::TestAdsConfig();
        config.region = "EEA";
        game::AdsConfig::Set(config);
        game::FlowScreens::RegisterScenes(engine);
        const char* keep = std::getenv("BURROWFIG_SCREENSHOT_DIR");
        // An empty variable counts as unset; both cases write to the temporary directory.
        outDir = keep && *keep ? std::filesystem::path(keep) : temp.path;
    }
    void Shot(const std::string& name) {
        SCOPED_TRACE(name);
        const engine::FramePixels frame = host->ReadFrame();
        std::set<uint32_t> colours;
        size_t hash = 0;
        // Samples every thirteenth pixel, four bytes each, and leaves alpha out. Over 100 distinct
        // colours rules out a blank or nearly flat frame, and the order-dependent hash exposes a
        // screen that has not changed since an earlier shot.
        for (size_t i = 0; i < frame.rgba.size(); i += 4 * 13) {
            const uint32_t c = uint32_t(frame.rgba[i]) << 16 | frame.rgba[i + 1] << 8 | frame.rgba[i + 2];
            colours.insert(c);
            hash = hash * 31 + c;
        }
        EXPECT_GT(colours.size(), 100u);
        EXPECT_TRUE(seen.insert(hash).second) << "the frame is the same as an earlier one";
        EXPECT_TRUE(host->SaveScreenshot((outDir / (name + ".png")).string()));
    }
    // Walks down from the overlay canvas one name at a time: "HouseAd/CloseButton" finds HouseAd,
    // then CloseButton beneath it. A missing child ends the walk with null, and the assertion
    // stops there before the button is used. The button is pressed directly, with no pointer
    // event.
    void Press(const std::string& path) {
        engine::SceneObject* at = &game::ServiceOverlay::Canvas();
        size_t start = 0;
        while (at) {
            const size_t slash = path.find('/', start);
            at = at->FindChild(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        ASSERT_TRUE(at && at->ActiveInHierarchy()) << path;
        at->GetComponent<engine::Button>()->Press();
    }
    std::string Scene() {
        const engine::Scene* s = engine.Scenes().ActiveScene();
        // An empty name while no scene is active lets the polling loops below start before the
        // first load is done.
        return s ? s->Name() : "";
    }

    testing_support::TempDir temp{"burrowfig-ads"};
    std::filesystem::path outDir;
    std::set<size_t> seen;
};

TEST_F(AdOverlaysRenderTest, TheConsentFormAndEveryAdFormatAreDrawn) {
    engine::Prefs::SetInt("IS_NEW_USER_DF", 1);
    engine::Prefs::SetInt("show_open_ads", 0);
    engine::Prefs::SetInt("start_game", 1);
    engine.Scenes().LoadSceneAsync(game::FlowScreens::kEntryScene);
    for (int i = 0; i < 120 && Scene() != "LoadataScene"; ++i) ASSERT_TRUE(host->RunFrame());
    // Reports the remote config as fetched by hand, so the flow does not depend on a real fetch.
    game::CheckQC::Ensure().OnRemoteConfigFetched(true);
    Run(0.5);
    Shot("ads_consent");
    Press("ConsentForm/Panel/AcceptButton");
    Run(1);  // the network starts and loads; the loading scene finishes
    for (int i = 0; i < 240 && Scene() != "Home"; ++i) ASSERT_TRUE(host->RunFrame());
    Run(1);
    game::BaseService::Instance().ShowBanner(true);
    Run(0.2);
    Shot("ads_banner");

    // Passing true makes this a resume request, which skips the pacing interval.
    game::MediationManager::Instance().Inter().ShowInterstitial(true, {});
    Run(0.5);
    Shot("ads_interstitial_countdown");
    // The first shot is taken 0.5 s after the request, during the countdown; 3 s later the close
    // button can be pressed.
    Run(3);
    Shot("ads_interstitial_close");
    Press("HouseAd/CloseButton");
    Run(0.6);
    game::BaseService::Instance().ShowRewarded({});
    Run(1);
    Shot("ads_rewarded");
    Press("HouseAd/CloseButton");
    Run(0.2);
}

}  // namespace
#endif
