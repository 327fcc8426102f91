#pragma once
// The screen framework's facade: game code opens and closes screens, loads scenes, shows the
// loading overlay, shields and tooltips through these operations. `Init` creates and wires the six
// managers once (from their templates, unless one is already in a loaded scene); `Set` passes the
// settings to every manager. Every operation does nothing (or returns the stated value) when the
// manager it needs does not exist, so a call before `Init` is harmless.
//
//   Core::Add<SettingsController>("Settings");                       // a popup with a shield
//   Core::Add<HomeController>("Home", ScreenAnimation::RightShow, ScreenAnimation::LeftHide);
//   Core::Close();                                                    // the top screen, own clip
//   Core::Load<GamePlayController>("GamePlay");                        // behind the scene shield
//
// Screen names are template names under the screen folder ("Screens/<name>"); the created object
// carries the same name. Clip names are standard ScreenAnimation names or any clip under the
// animation folder; "None" and "" mean no clip.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Signal.h"
#include "game/screens/ScreenAnimation.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/SceneManager.h"

namespace engine {
class Canvas;
class Component;
class SceneObject;
}  // namespace engine

namespace game {

class GeneralManager;
class LoadingManager;
class ShieldManager;
class TooltipManager;

class Core {
public:
    using OnScreenClosedDelegate = ScreenManager::OnScreenClosedDelegate;
    using OnScreenAddedDelegate = ScreenManager::OnScreenAddedDelegate;
    using OnScreenChangedDelegate = ScreenManager::OnScreenChangedDelegate;
    using AddConditionDelegate = ScreenManager::AddConditionDelegate;

    // Start-up and settings.
    /// Creates and wires the managers; only the first call has any effect.
    static void Init(const std::string& generalManagerPath = "Prefabs/GeneralManager",
                     const std::string& screenManagerPath = "Prefabs/ScreenManager",
                     const std::string& sceneManagerPath = "Prefabs/SceneManager",
                     const std::string& shieldManagerPath = "Prefabs/ShieldManager",
                     const std::string& tooltipManagerPath = "Prefabs/TooltipManager",
                     const std::string& loadingManagerPath = "Prefabs/LoadingManager");
    /// Overwrites every setting (those left at their defaults too) on every manager that exists.
    static void Set(const std::string& screenPath = "Screens", const std::string& screenAnimationPath = "Animations",
                    const std::string& sceneLoadingName = "", const std::string& loadingName = "",
                    float animationSpeed = 1, const std::string& tooltipName = "", bool showAnimationOneTime = false,
                    bool closeOnTappingShield = false);
    /// The same, and the shield colour (its alpha is the default shield alpha).
    static void Set(engine::Color screenShieldColor, const std::string& screenPath = "Screens",
                    const std::string& screenAnimationPath = "Animations", const std::string& sceneLoadingName = "",
                    const std::string& loadingName = "", float animationSpeed = 1, const std::string& tooltipName = "",
                    bool showAnimationOneTime = false, bool closeOnTappingShield = false);

    // Screens.
    /// Requests the screen `screenName` with screen component `T`. When nothing makes it wait the
    /// screen exists (and `onScreenLoad` has run) before this returns.
    template <class T>
    static void Add(const std::string& screenName, ClipName showAnimation = "ScaleShow",
                    ClipName hideAnimation = "ScaleHide", const std::string& animationObjectName = "",
                    bool useExistingScreen = false, std::function<void(T*)> onScreenLoad = {}, bool hasShield = true,
                    bool manually = true, AddConditionDelegate addCondition = {}, bool waitUntilNoScreen = false,
                    bool destroyTopScreen = false, bool hideTopScreen = true, float shieldAlpha = -1) {
        ScreenRequest request;
        request.screenName = screenName;
        request.showAnimation = std::move(showAnimation.value);
        request.hideAnimation = std::move(hideAnimation.value);
        request.animationObjectName = animationObjectName;
        request.useExistingScreen = useExistingScreen;
        if (onScreenLoad)
            request.onScreenLoad = [cb = std::move(onScreenLoad)](engine::Component* c) { cb(dynamic_cast<T*>(c)); };
        request.hasShield = hasShield;
        request.manually = manually;
        request.addCondition = std::move(addCondition);
        request.waitUntilNoScreen = waitUntilNoScreen;
        request.destroyTopScreen = destroyTopScreen;
        request.hideTopScreen = hideTopScreen;
        request.shieldAlpha = shieldAlpha;
        Add(ScreenType::Of<T>(), std::move(request));
    }
    /// The request form behind `Add<T>`.
    static void Add(ScreenType type, ScreenRequest request);

    /// Closes the top screen; `hideAnimation` none means the screen's own hide clip.
    static void Close(OnScreenClosedDelegate onScreenClosed = {},
                      std::optional<std::string> hideAnimation = std::nullopt);
    static void Close(OnScreenClosedDelegate onScreenClosed, ScreenAnimation hideAnimation);
    static void Close(ScreenAnimation hideAnimation);
    static void Close(engine::Component* screen, OnScreenClosedDelegate onScreenClosed = {},
                      std::optional<std::string> hideAnimation = std::nullopt);
    static void Close(engine::Component* screen, OnScreenClosedDelegate onScreenClosed, ScreenAnimation hideAnimation);
    static void Close(engine::Component* screen, ScreenAnimation hideAnimation);
    /// Removes the top screen (or `screen`) at once, without a clip.
    static void Destroy();
    static void Destroy(engine::Component* screen);
    static void DestroyAll();
    /// Parents any object under the screen container, stretched to it.
    static void AddToCanvas(engine::SceneObject& screen);
    static void StopAllAddScreenRoutines();
    /// No screen listed, loading or animating (true without a screen manager).
    static bool IsNoMoreScreen();
    static int PendingScreensCount();
    static engine::Connection AddListener(OnScreenAddedDelegate listener);
    static engine::Connection AddListener(OnScreenChangedDelegate listener);
    static void RemoveListener(engine::Connection& listener) { listener.Disconnect(); }
    /// The container above the screens (tooltips), or null.
    static engine::SceneObject* Top();
    static engine::Canvas* Canvas();

    // Scenes, overlays, shields, tooltips.
    /// Stops the recorded add routines, then loads `sceneName` (behind the scene shield in single
    /// mode); `onSceneLoaded` receives the first `T` found in the loaded scene, or null.
    template <class T>
    static void Load(const std::string& sceneName, engine::LoadSceneMode mode = engine::LoadSceneMode::Single,
                     std::function<void(T*)> onSceneLoaded = {}, bool clearAllScreens = true) {
        SceneManager::OnSceneLoad callback;
        if (onSceneLoaded)
            callback = [cb = std::move(onSceneLoaded)](engine::Component* c) { cb(dynamic_cast<T*>(c)); };
        Load(sceneName, mode, ScreenType::Of<T>().find, std::move(callback), clearAllScreens);
    }
    static void Load(const std::string& sceneName, engine::LoadSceneMode mode,
                     SceneManager::SceneComponentFinder finder, SceneManager::OnSceneLoad onSceneLoaded,
                     bool clearAllScreens);
    /// Progress of the running scene load, 0 to 1 (0 without a scene manager).
    static float asyncOperationProgress();
    static void Loading(bool isShow, float timeout = 0);
    static void ShowShield();
    static void HideShield();
    static void DestroyShield();
    static void ShowTooltip(const std::string& text, engine::Vec3 worldPosition, float targetY = 100);
    static void HideTooltip();

    // The managers (null when missing), for hosts, the app driver and tests.
    static GeneralManager* GetGeneralManager();
    static ScreenManager* GetScreenManager();
    static SceneManager* GetSceneManager();
    static ShieldManager* GetShieldManager();
    static TooltipManager* GetTooltipManager();
    static LoadingManager* GetLoadingManager();
    /// Whether `Init` ran on the current engine (each engine starts the framework afresh).
    static bool Initialized();

    Core() = delete;
};

}  // namespace game
