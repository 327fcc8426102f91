// Every screen and popup of the game at phone, tablet and landscape screen sizes, with the house
// banner shown and without it: each control is what a tap at its centre reaches (nothing covers
// it, it is on the screen), and every label's text as drawn lies inside its rectangle, and that
// rectangle inside the plate it sits on. Texts are measured with the desktop's font where the
// desktop host is built, the headless estimate elsewhere.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextMeasurer.h"
#include "engine/ui/UiCoordinates.h"
#include "game/assets/LevelResources.h"
#include "game/assets/LevelTemplate.h"
#include "game/flow/HeadlessPlay.h"
#include "game/flow/NoInternetPopUpController.h"
#include "game/flow/RatingPopUpController.h"
#include "game/flow/ReviewPromptController.h"
#include "game/flow/SelectLevelController.h"
#include "game/flow/SettingsController.h"
#include "game/flow/WinPopupController.h"
#include "game/device/ReviewPromptService.h"
#include "game/flow/HomeController.h"
#include "game/flow/SimpleNotify.h"
#include "game/services/HouseAdNetwork.h"
#include "game/world/LevelManager.h"
#include "tests/game/flow/FlowFixture.h"
#if BURROWFIG_HAS_DESKTOP
#include "engine/host/desktop/TtfTextMeasurer.h"
#endif

namespace {

using testing_support::FlowApp;

struct ScreenSize {
    int width, height;
};
constexpr ScreenSize kSizes[] = {{390, 844}, {360, 640}, {768, 1024}, {720, 1600}, {844, 390}};

std::string PathOf(const engine::SceneObject& o) {
    std::string path = o.Name();
    for (const engine::SceneObject* p = o.Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
    return path;
}

void Walk(engine::SceneObject& o, const std::function<void(engine::SceneObject&)>& visit) {
    if (!o.ActiveInHierarchy()) return;
    visit(o);
    for (size_t i = 0; i < o.ChildCount(); ++i) Walk(o.Child(i), visit);
}

/// What is wrong with the controls and labels below `root`, one line each; empty when nothing.
std::vector<std::string> LayoutFaults(engine::SceneObject& root, ScreenSize screen) {
    std::vector<std::string> faults;
    auto fault = [&](const engine::SceneObject& o, const std::string& what) { faults.push_back(PathOf(o) + ": " + what); };
    Walk(root, [&](engine::SceneObject& o) {
        const auto* selectable = o.GetComponent<engine::Selectable>();
        const bool control = (selectable && selectable->interactable) || o.GetComponent<engine::PointerEvents>();
        if (control) {
            const std::optional<engine::Vec2> centre = engine::UiCoordinates::ScreenCentre(o);
            if (!engine::UiCoordinates::TapPoint(o))
                fault(o, "a tap at its centre reaches something else");
            else if (centre->x < 0 || centre->y < 0 || centre->x > screen.width || centre->y > screen.height)
                fault(o, "its centre is off the screen");
        }
        const auto* text = o.GetComponent<engine::Text>();
        const auto* rect = o.GetComponent<engine::RectTransform>();
        if (!text || text->text.empty() || !rect) return;
        const engine::Vec2 drawn = engine::TextMeasurer::Current().Measure(text->text, text->font, text->FittedFontSize());
        const engine::Rect own = rect->GetRect();
        std::ostringstream size;
        size << drawn.x << " x " << drawn.y << " in " << own.width << " x " << own.height;
        if (drawn.x > own.width + 0.5f || drawn.y > own.height + 0.5f) fault(o, "'" + text->text + "' runs out of its rectangle: " + size.str());
        const engine::SceneObject* plate = o.Parent();
        const auto* plateRect = plate ? plate->GetComponent<engine::RectTransform>() : nullptr;
        if (plateRect && plate->GetComponent<engine::Image>()) {
            const engine::Rect inner = rect->CanvasRect(), outer = plateRect->CanvasRect();
            if (inner.x < outer.x - 0.5f || inner.y < outer.y - 0.5f || inner.Max().x > outer.Max().x + 0.5f ||
                inner.Max().y > outer.Max().y + 0.5f)
                fault(o, "'" + text->text + "' stands out of its plate");
        }
    });
    return faults;
}

class ScreenLayoutTest : public ::testing::TestWithParam<bool> {
protected:
    /// Labels are measured in the desktop's fonts, where it has them, in the app just made.
    static void UseDesktopFonts() {
#if BURROWFIG_HAS_DESKTOP
        engine::TextMeasurer::Install(std::make_unique<engine::TtfTextMeasurer>());
#endif
    }

    /// A house banner that loads at once, for the runs that show it.
    static game::AdsConfig BannerAds() {
        game::AdsConfig ads;
        ads.units["banner"] = {"banner-unit-1"};
        ads.house["banner"] = {1, 0.1, 0, 0, 0};
        return ads;
    }

    static engine::SceneObject* Banner(FlowApp& app) { return app.Find(game::HouseAdNetwork::kBannerName); }

    /// Checks the top screen (or the scene's own controller object) and names the state.
    static void Expect(engine::SceneObject* root, ScreenSize screen, const std::string& state) {
        ASSERT_NE(root, nullptr) << state;
        for (const std::string& f : LayoutFaults(*root, screen)) ADD_FAILURE() << state << " at " << screen.width << " x " << screen.height << ": " << f;
    }
};

TEST_P(ScreenLayoutTest, EveryControlTakesItsTapAndEveryLabelFitsItsPlate) {
    const bool banner = GetParam();
    for (const ScreenSize screen : kSizes) {
        SCOPED_TRACE(std::to_string(screen.width) + " x " + std::to_string(screen.height));
        FlowApp app;
        UseDesktopFonts();
        if (banner) game::AdsConfig::Set(BannerAds());
        app.engine.SetScreenSize(screen.width, screen.height);
        // Level 3 is the first with a banner; the runs without one play it with no ads to show.
        app.BootToGameplay(3);
        app.Run(1);
        ASSERT_EQ(Banner(app) != nullptr, banner) << "the house banner shows in this run or not";

        Expect(&app.engine.FindFirst<game::GamePlayController>()->Object(), screen, "GamePlay");
        auto popup = [&](auto open, const char* name) {
            open();
            ASSERT_TRUE(app.RunUntil([&] { return app.ScreenOpen(name); }, 3)) << name;
            Expect(app.Find(name), screen, name);
            game::Core::Close();
            ASSERT_TRUE(app.RunUntil([&] { return !app.Find(name) && app.Settled(); }, 3)) << name;
        };
        auto standard = [](auto* type) {
            using T = std::remove_pointer_t<decltype(type)>;
            return [] { game::Core::Add<T>(T::NAME, "ScaleShow", "ScaleHide", "", true); };
        };
        popup(standard(static_cast<game::SettingsController*>(nullptr)), game::SettingsController::NAME);
        popup(standard(static_cast<game::RatingPopUpController*>(nullptr)), game::RatingPopUpController::NAME);
        popup(standard(static_cast<game::ReviewPromptController*>(nullptr)), game::ReviewPromptController::NAME);
        popup(standard(static_cast<game::NoInternetPopUpController*>(nullptr)), game::NoInternetPopUpController::NAME);
        popup(standard(static_cast<game::LoseController*>(nullptr)), game::LoseController::NAME);
        // The notice that thanks for a rating, the longest line the game shows.
        game::BaseService::RequestNotice(game::ReviewPromptService::kThanksNotice);
        app.Run(0.5);
        game::SimpleNotify* notice = app.engine.FindFirst<game::SimpleNotify>();
        ASSERT_NE(notice, nullptr);
        Expect(&notice->Object(), screen, "the thanks notice");
        app.WinLevel();
        Expect(app.Find(game::WinPopupController::NAME), screen, "WinPopup");

        ASSERT_TRUE(app.Tap("WinPopup/Panel/HomeButton"));
        ASSERT_TRUE(app.RunUntil([&] { return app.InScene("Home"); }, 5));
        Expect(&app.engine.FindFirst<game::HomeController>()->Object(), screen, "Home");
        game::Core::Add<game::SelectLevelController>(game::SelectLevelController::NAME, game::ScreenAnimation::LeftShow,
                                                     game::ScreenAnimation::RightHide);
        ASSERT_TRUE(app.RunUntil([&] { return app.ScreenOpen(game::SelectLevelController::NAME); }, 3));
        Expect(app.Find(game::SelectLevelController::NAME), screen, "SelectLevel");
    }
}

/// `object`'s rectangle on the screen, through its root canvas.
engine::Rect ScreenRect(const engine::SceneObject& object) {
    const auto* rect = object.GetComponent<engine::RectTransform>();
    const engine::Canvas* canvas = rect->RootCanvas();
    const engine::Rect r = rect->CanvasRect();
    const engine::Vec2 min = canvas->CanvasToScreen({r.x, r.y}), max = canvas->CanvasToScreen(r.Max());
    return {min.x, min.y, max.x - min.x, max.y - min.y};
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.Max().x && b.x < a.Max().x && a.y < b.Max().y && b.y < a.Max().y;
}

// A full-screen house ad over the level: its own controls take their taps, and its close button
// lies on none of the level's buttons, so a second tap on the close, landing after the ad has
// gone, presses nothing of the level (Skip, in the corner, once sat under it).
TEST_F(ScreenLayoutTest, TheHouseAdsCloseButtonIsClearOfTheLevelsButtons) {
    for (const ScreenSize screen : kSizes) {
        SCOPED_TRACE(std::to_string(screen.width) + " x " + std::to_string(screen.height));
        FlowApp app;
        UseDesktopFonts();
        game::AdsConfig ads;
        ads.units["rewarded"] = {"rewarded-unit-1"};
        ads.house["rewarded"] = {1, 0.1, 0, 0, 5};
        game::AdsConfig::Set(ads);
        app.engine.SetScreenSize(screen.width, screen.height);
        app.BootToGameplay(3);
        app.Run(1);
        game::BaseService::Instance().ShowRewarded([](bool) {});
        app.Run(0.1);
        engine::SceneObject* ad = app.Find(game::HouseAdNetwork::kFullScreenName);
        Expect(ad, screen, "the rewarded ad");
        engine::SceneObject* close = app.Find("HouseAd/CloseButton");
        ASSERT_NE(close, nullptr);
        const engine::Rect closeRect = ScreenRect(*close);
        Walk(app.engine.FindFirst<game::GamePlayController>()->Object(), [&](engine::SceneObject& o) {
            const auto* selectable = o.GetComponent<engine::Selectable>();
            if (!(selectable && selectable->interactable) && !o.GetComponent<engine::PointerEvents>()) return;
            EXPECT_FALSE(Overlap(ScreenRect(o), closeRect)) << "the ad's close button lies on " << PathOf(o);
        });
    }
}

// The note card of every campaign level, on every screen shape and with the banner's strip kept
// free or not: at the start (a level with a note) and on the hint button (a level with a hint), it
// covers nothing of the level (a collider, as drawn: walls, the snake, apples, the exit) and no
// control, nor, once the level has settled, what fell as it started.
TEST_P(ScreenLayoutTest, TheNoteCardCoversNothingOfTheLevel) {
    const bool banner = GetParam();
    for (const ScreenSize screen : kSizes) {
        SCOPED_TRACE(std::to_string(screen.width) + " x " + std::to_string(screen.height));
        FlowApp app;
        UseDesktopFonts();
        if (banner) game::AdsConfig::Set(BannerAds());
        app.engine.SetScreenSize(screen.width, screen.height);
        app.BootToGameplay(3);
        auto expectClear = [&](const char* card) {
            SCOPED_TRACE(card);
            engine::SceneObject* note = app.Find("GamePlayScreen/Caption");
            ASSERT_NE(note, nullptr);
            const engine::Rect noteRect = ScreenRect(*note);
            EXPECT_TRUE(noteRect.x >= -0.5f && noteRect.y >= -0.5f && noteRect.Max().x <= screen.width + 0.5f &&
                        noteRect.Max().y <= screen.height + 0.5f)
                << "the card lies on the screen";
            const auto& controller = *app.engine.FindFirst<game::GamePlayController>();
            const engine::Camera& camera = *controller.Scene().camera.Get();
            for (const engine::Collider* c : controller.Scene().level->GetComponentsInChildren<engine::Collider>()) {
                const engine::Bounds2D b = c->Bounds();
                const engine::Vec2 lo = camera.WorldToScreenPoint({b.min.x, b.min.y, 0}).XY();
                const engine::Vec2 hi = camera.WorldToScreenPoint({b.max.x, b.max.y, 0}).XY();
                EXPECT_FALSE(Overlap(noteRect, {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y})) << "the card covers " << PathOf(c->Object());
            }
            Walk(controller.Object(), [&](engine::SceneObject& o) {
                if (!o.GetComponent<engine::Selectable>() && !o.GetComponent<engine::PointerEvents>()) return;
                EXPECT_FALSE(Overlap(noteRect, ScreenRect(o))) << "the card covers " << PathOf(o);
            });
        };
        // Every campaign level, then a level whose stone falls through open sky as it starts.
        std::vector<std::pair<game::GamePlayController::ChosenLevel, std::string>> levels;
        for (int level = 1; level <= game::GamePlayController::TOTAL_LEVEL; ++level)
            levels.push_back({{game::LevelManager::LevelPath(level), level, true}, "Level_" + std::to_string(level)});
        const auto falling = game::LevelResources::RegisterLevelFile(std::string(BURROWFIG_TESTS_DIR) +
                                                                     "/fixtures/levels/hints/falling_stone.txt");
        ASSERT_TRUE(falling);
        levels.push_back({{*falling, 0}, "falling_stone"});
        for (const auto& [chosen, name] : levels) {
            SCOPED_TRACE(name);
            game::GamePlayController::Chosen() = chosen;
            game::GamePlayController::Reload();
            const game::LevelCaption* caption = nullptr;
            ASSERT_TRUE(app.RunUntil([&] {
                const auto* controller = app.engine.FindFirst<game::GamePlayController>();
                const engine::SceneObject* root = controller ? controller->Scene().level.Get() : nullptr;
                caption = root && root->Name() == name ? root->GetComponent<game::LevelCaption>() : nullptr;
                return caption && app.InScene("GamePlay");
            }, 5));
            ASSERT_TRUE(!caption->notes.empty() || !caption->hint.empty()) << "every campaign level has a note or a hint";
            if (!caption->notes.empty()) {
                app.Run(0.3);
                expectClear("the note");
                // The card stays up until the first move: what falls as the level starts lands
                // clear of it too.
                ASSERT_TRUE(app.RunUntil([&] { return game::WorldAtRest(app.engine); }, 3));
                expectClear("the note, the level settled");
            }
            if (!caption->hint.empty()) {
                ASSERT_TRUE(app.Tap("GamePlayScreen/HintButton"));
                app.Run(0.3);
                expectClear("the hint");
            }
            if (HasFailure()) return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Banner, ScreenLayoutTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& run) { return run.param ? "Shown" : "NotShown"; });

}  // namespace
