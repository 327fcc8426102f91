/*
 * Connects the names used in screen layouts to controller classes, and builds the scenes the game
 * moves through. RegisterLayoutClasses fills the table of layout names; RegisterScenes stores a
 * builder for each scene, and a builder runs when its scene is loaded. The entry builder sets up
 * the services that outlast a scene, then hands the name of the next scene to EntryScene, while
 * the other builders instantiate a screen template on a canvas. A level picked with
 * ChooseCampaignLevel is kept in GamePlayController::Chosen(), which StartApp reads to decide the
 * first scene, so the choice has to be made before StartApp runs.
 */
#include "game/flow/FlowScreens.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/StoreReview.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/assets/LevelFile.h"
#include "game/audio/SoundManager.h"
#include "game/device/InAppReview.h"
#include "game/device/LocalNotificationManager.h"
#include "game/device/ReviewPromptService.h"
#include "game/device/SystemCheck.h"
#include "game/flow/GamePlayController.h"
#include "game/flow/GameRuntime.h"
#include "game/flow/HomeController.h"
#include "game/flow/ImageSwitcher.h"
#include "game/flow/KeyboardPad.h"
#include "game/flow/LoadataSceneController.h"
#include "game/flow/MainButtonKey.h"
#include "game/flow/NoInternetPopUpController.h"
#include "game/flow/RatingPopUpController.h"
#include "game/flow/ReviewPromptController.h"
#include "game/flow/SaveNotice.h"
#include "game/flow/ScaleButtonAuto.h"
#include "game/flow/ScreenCanvasGameplay.h"
#include "game/flow/SelectLevelController.h"
#include "game/flow/SettingsController.h"
#include "game/flow/SimpleNotify.h"
#include "game/flow/WinPopupController.h"
#include "game/puzzle/ListenGamePad.h"
#include "game/screens/EntryScene.h"
#include "game/screens/LayoutComponents.h"
#include "game/services/BaseService.h"
#include "game/world/LevelManager.h"

namespace game {

namespace {

/// A scene made of one screen layout on a canvas of its own, scaled to the window, with the
/// notification banner above it.
engine::SceneObject& BuildCanvasScene(const char* name, const std::string& screenTemplate) {
    // The screen takes the part of its template path after the last slash: in
    // "Screens/GamePlayScreen" the slash is at index 7, so the name starts at index 8 and reads
    // "GamePlayScreen". A path without a slash keeps its whole text, since npos + 1 wraps round to
    // 0.
    engine::SceneObject& canvas = engine::SceneObject::Create(name);
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::CanvasScaler>().MatchScreen();
    // Named as their templates, as the framework names its screens: paths read "Home/PlayButton".
    if (engine::SceneObject* screen = engine::Resources::Instantiate(screenTemplate, &canvas))
        screen->SetName(screenTemplate.substr(screenTemplate.rfind('/') + 1));
    // Instantiated without a parent, so the banner is an object of its own beside the canvas. A
    // template that yields no object is skipped, and the scene goes on without it.
    if (engine::SceneObject* notify = engine::Resources::Instantiate("Prefabs/SimpleNotify"))
        notify->SetName("SimpleNotify");
    // Returned so that a scene can add components of its own to the canvas, as the gameplay scene
    // does; the loading and home scenes drop the result.
    return canvas;
}

}  // namespace

// The strings are the link to the layouts: Action pairs a name with a method for a button to call,
// and Ref pairs an object's name with the field to fill. A C++ member can be renamed freely here,
// but changing a string breaks the layouts that use it.
void FlowScreens::RegisterLayoutClasses() {
    LayoutComponents::Register<LoadataSceneController>("LoadataSceneController", [](auto& b) {
        b.Ref("LoadingBar", &LoadataSceneController::slider);
        b.Ref("Background", &LoadataSceneController::bg);
    });
    LayoutComponents::Register<HomeController>("HomeController", [](auto& b) {
        b.Action("OnPlayButtonPressed", &HomeController::OnPlayButtonPressed);
        b.Action("OnSettingButtonPressed", &HomeController::OnSettingButtonPressed);
        b.Action("OnLevelsButtonPressed", &HomeController::OnLevelsButtonPressed);
        b.Ref("LevelText", &HomeController::levelText);
    });
    // Awake and the methods after it read these references through Get() and test most of them for
    // null, so a layout without the hint button or the caption card still gives a playable screen.
    LayoutComponents::Register<GamePlayController>("GamePlayController", [](auto& b) {
        b.Action("OnSettingButtonPressed", &GamePlayController::OnSettingButtonPressed);
        b.Action("ResetLevelButton", &GamePlayController::ResetLevelButton);
        b.Action("NextLevelButton", &GamePlayController::NextLevelButton);
        b.Action("UndoButton", &GamePlayController::UndoButton);
        b.Action("OnHintButtonPressed", &GamePlayController::OnHintButtonPressed);
        b.Ref("LevelText", &GamePlayController::levelText);
        b.Ref("HintButton", &GamePlayController::hintButton);
        // The same object name fills two fields: hintButton holds the object, which is shown or
        // hidden, and hintPulse its ScaleButtonAuto, which is switched on and off.
        b.Ref("HintButton", &GamePlayController::hintPulse);
        b.Ref("ButtonUp", &GamePlayController::buttonUp);
        b.Ref("ButtonDown", &GamePlayController::buttonDown);
        b.Ref("ButtonLeft", &GamePlayController::buttonLeft);
        b.Ref("ButtonRight", &GamePlayController::buttonRight);
        b.Ref("RestartButton", &GamePlayController::restartPulse);
        // "UndoButton" is also an action above. The two don't clash, since one names a method and
        // the other an object in the layout.
        b.Ref("UndoButton", &GamePlayController::undoPulse);
        b.Ref("Caption", &GamePlayController::caption);
        b.Ref("CaptionTitle", &GamePlayController::captionTitle);
        b.Ref("CaptionNotes", &GamePlayController::captionNotes);
    });
    LayoutComponents::Register<WinPopupController>("WinPopupController", [](auto& b) {
        b.Action("OnNextLevelPressed", &WinPopupController::OnNextLevelPressed);
        b.Action("OnHomeButtonPressed", &WinPopupController::OnHomeButtonPressed);
        b.Ref("LevelWinText", &WinPopupController::levelWintext);
    });
    // The action names match those of the gameplay screen, but they lead to this popup's own
    // methods. The keyboard's undo calls LoseController::UndoButton directly while this popup is
    // on top.
    LayoutComponents::Register<LoseController>("LoseController", [](auto& b) {
        b.Action("ResetLevelButton", &LoseController::ResetLevelButton);
        b.Action("NextLevelButton", &LoseController::NextLevelButton);
        b.Action("UndoButton", &LoseController::UndoButton);
    });
    LayoutComponents::Register<SelectLevelController>("SelectLevelController", [](auto& b) {
        b.Ref("HomeButton", &SelectLevelController::_homeButton);
        b.Ref("PreviousButton", &SelectLevelController::_previousButton);
        b.Ref("NextButton", &SelectLevelController::_nextButton);
        b.Ref("Grid", &SelectLevelController::_grid);
    });
    LayoutComponents::Register<SettingsController>("SettingsController", [](auto& b) {
        b.Action("OnMusicButtonPressed", &SettingsController::OnMusicButtonPressed);
        b.Action("OnSoundButtonPressed", &SettingsController::OnSoundButtonPressed);
        b.Action("OnVibrateButtonPressed", &SettingsController::OnVibrateButtonPressed);
        b.Action("OnHomeButtonPressed", &SettingsController::OnHomeButtonPressed);
        b.Action("OnPrivacyButtonPressed", &SettingsController::OnPrivacyButtonPressed);
        b.Action("OnCloseSettingPopup", &SettingsController::OnCloseSettingPopup);
        b.Ref("MusicSwitch", &SettingsController::musicImage);
        b.Ref("SoundSwitch", &SettingsController::soundImage);
        b.Ref("VibrationSwitch", &SettingsController::vibrateImage);
    });
    LayoutComponents::Register<RatingPopUpController>("RatingPopUpController", [](auto& b) {
        b.Action("OnRatePressed", &RatingPopUpController::OnRatePressed);
        b.Action("OnLaterPressed", &RatingPopUpController::OnLaterPressed);
    });
    // Registered without a binder: layouts can name the class, but no action or reference is bound
    // for it here.
    LayoutComponents::Register<RattingController>("RattingController");
    LayoutComponents::Register<ReviewPromptController>("ReviewPromptController", [](auto& b) {
        // Each star has a method of its own, so the method that runs tells which rating was given.
        b.Action("OnStar1Pressed", &ReviewPromptController::OnStar1Pressed);
        b.Action("OnStar2Pressed", &ReviewPromptController::OnStar2Pressed);
        b.Action("OnStar3Pressed", &ReviewPromptController::OnStar3Pressed);
        b.Action("OnStar4Pressed", &ReviewPromptController::OnStar4Pressed);
        b.Action("OnStar5Pressed", &ReviewPromptController::OnStar5Pressed);
        b.Action("OnNotNowPressed", &ReviewPromptController::OnNotNowPressed);
    });
    LayoutComponents::Register<NoInternetPopUpController>("NoInternetPopUpController", [](auto& b) {
        b.Action("OnLaterPressed", &NoInternetPopUpController::OnLaterPressed);
    });
    LayoutComponents::Register<ScaleButtonAuto>("ScaleButtonAuto");
    LayoutComponents::Register<MainButton>("MainButton");
    LayoutComponents::Register<ListenGamePad>("ListenGamePad");
    LayoutComponents::Register<KeyboardPad>("KeyboardPad");
    LayoutComponents::Register<SimpleNotify>("SimpleNotify", [](auto& b) {
        b.Ref("", &SimpleNotify::cv);
        b.Ref("Banner", &SimpleNotify::objNotify);
        b.Ref("Label", &SimpleNotify::lbNotify);
    });
}

// Nothing is built here; the builders are stored and run when their scenes load. The entry builder
// captures firstScene by value because it runs after this call has returned, when the caller's
// string may be gone.
void FlowScreens::RegisterScenes(engine::Engine& engine, const std::string& firstScene) {
    engine::SceneManager& scenes = engine.Scenes();
    scenes.RegisterScene(kEntryScene, [firstScene](engine::Scene&) {
        engine::SceneObject& entry = engine::SceneObject::Create("EntryScene");
        entry.AddComponent<EntryScene>().firstSceneName = firstScene;
        // The entry object lives for the whole run; Enter works on every scene.
        entry.AddComponent<MainButtonKey>();
        // So does the sound manager with its pool of players; it starts the music.
        if (!SoundManager::Exists()) engine::Resources::Instantiate("Prefabs/SoundManager");
        // The device services, once a run: the reminders are scheduled again at each start, the
        // connectivity watch survives every scene, and the rate button reaches the store review.
        entry.AddComponent<LocalNotificationManager>().messages = LocalNotificationManager::DefaultMessages();
        // The check keeps a second load of the entry scene from adding another watch. It gets an
        // object of its own instead of joining the entry object.
        if (!SystemCheck::Exists()) {
            auto& watch = engine::SceneObject::Create(SystemCheck::kClassName).AddComponent<SystemCheck>();
            watch.popupScreen = ScreenType::Of<NoInternetPopUpController>();
            watch._internetDailog = true;
            // The loading bar counts scaled time: offline, it must still end by its time-out.
            watch.holdOffScenes = {kEntryScene, LoadataSceneController::NAME};
        }
        // The lambda captures nothing and looks up InAppReview when a review is requested, so
        // registering it holds no pointer that could go stale.
        BaseService::Instance().SetCallBackRequestReview([] { InAppReview::Instance().RequestReviewFlow(); });
        // A device without a store review of its own gets the game's review prompt.
        if (!engine::StoreReview::Device())
            engine::StoreReview::Install(
                std::make_unique<ReviewPromptService>(ScreenType::Of<ReviewPromptController>()));
    });
    scenes.RegisterScene(LoadataSceneController::NAME,
                         [](engine::Scene&) { BuildCanvasScene("LoadataCanvas", "Screens/LoadataScene"); });
    scenes.RegisterScene(HomeController::NAME, [](engine::Scene&) { BuildCanvasScene("HomeCanvas", "Screens/Home"); });
    scenes.RegisterScene(GamePlayController::NAME, [](engine::Scene&) {
        // Made before the pad buttons, so that a key press reaches a button before its frame work.
        engine::SceneObject::Create("KeyboardPad").AddComponent<KeyboardPad>();
        // The component is added once the screen template is already in place under the canvas.
        BuildCanvasScene("GamePlayCanvas", "Screens/GamePlayScreen").AddComponent<ScreenCanvasGameplay>();
    });
}

// Both the level file and its template must pass before Chosen() is written, so a failed call
// leaves an earlier choice as it was. fromLevelList isn't given here and stays at its default.
std::string FlowScreens::ChooseCampaignLevel(int level) {
    LevelParseOptions campaign;
    campaign.requireSolution = true;
    if (LevelParseResult parsed = LoadLevelFile(CampaignLevelFile(level), campaign); !parsed) return parsed.error;
    // The level exists in two forms: the file checked above and the template at this path. The
    // template is the one that gameplay loads, so a good file alone isn't enough.
    const std::string path = LevelManager::LevelPath(level);
    if (!engine::Resources::LoadTemplate(path)) return "no level template at " + path;
    GamePlayController::Chosen() = {path, level};
    return {};
}

void FlowScreens::StartApp(engine::Engine& engine) {
    // The first scene is fixed at this point: a level chosen later doesn't change where the entry
    // scene goes. Chosen() looks in Engine::Current(), so `engine` has to be the current engine
    // for the choice to be seen.
    RegisterScenes(engine, GamePlayController::Chosen() ? GamePlayController::NAME : LoadataSceneController::NAME);
    SaveNotice::Watch();
    // Loading comes after RegisterScenes because the scene is asked for by name, and the loader
    // has to know that name first.
    engine.Scenes().LoadSceneAsync(kEntryScene);
}

}  // namespace game
