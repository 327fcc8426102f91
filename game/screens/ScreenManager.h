#pragma once
// The stack of screens and popups over the current scene. It creates a screen from its template
// ("<screen folder>/<name>") on request, queues requests while another screen is still being
// created or animated, pairs screens with modal shields, plays their show and hide clips, closes
// them, decides what becomes visible again under a closing screen, and routes the back key to the
// top screen. Game code reaches it through Core.
//
// A request runs as a routine on this object (it survives scene changes): pending (waiting for its
// condition, for other loads and clips, optionally for an empty stack) -> loading (within one
// step) -> showing (its show clip, 4 frames after the first pose) -> open -> closing (hide clip,
// then the object is destroyed).
//
// `_screenList` is the stack proper (bottom first); `_screenshieldList` interleaves the same
// screens' objects with their shields' objects in stacking order, a shield directly below the
// screen it was made for.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"

namespace engine {
class ClipPlayer;
class SceneObject;
class Transform;
}  // namespace engine

namespace game {

class GeneralManager;
class LoadingManager;
class SceneManager;
class ShieldController;
class ShieldManager;

/// The screen component's class, as a lookup on an object (what `T` of `Core::Add<T>` names).
struct ScreenType {
    engine::Component* (*find)(const engine::SceneObject& object) = nullptr;
    template <class T>
    static ScreenType Of() {
        return {[](const engine::SceneObject& o) -> engine::Component* { return o.GetComponent<T>(); }};
    }
};

/// One `Core::Add` request, with the facade's defaults.
struct ScreenRequest {
    std::string screenName;
    std::string showAnimation = "ScaleShow";
    std::string hideAnimation = "ScaleHide";
    std::string animationObjectName;
    bool useExistingScreen = false;
    std::function<void(engine::Component*)> onScreenLoad;
    bool hasShield = true;
    /// Passed through to OnScreenAdded listeners only.
    bool manually = true;
    std::function<bool()> addCondition;
    bool waitUntilNoScreen = false;
    bool destroyTopScreen = false;
    bool hideTopScreen = true;
    /// Negative: the shield colour's own alpha.
    float shieldAlpha = -1;
};

class ScreenManager : public engine::Component {
public:
    using OnScreenClosedDelegate = std::function<void()>;
    using OnAnimationEndedDelegate = std::function<void()>;
    using OnScreenAddedDelegate =
        std::function<void(const std::string& toScreen, const std::string& fromScreen, bool manually)>;
    using OnScreenChangedDelegate = std::function<void(int screenCount)>;
    using AddConditionDelegate = std::function<bool()>;

    struct ScreenRoutine {
        engine::RoutineHandle Routine;
        std::string ScreenName;
    };

private:
    engine::Signal<const std::string&, const std::string&, bool> screenAdded_;
    engine::Signal<int> screenChanged_;

public:
    /// Raised after a screen was created or brought back to the top.
    const engine::SignalSink<const std::string&, const std::string&, bool> OnScreenAdded{screenAdded_};
    /// Raised with the new length of the stack when a screen joins or leaves it.
    const engine::SignalSink<int> OnScreenChanged{screenChanged_};

    // Collaborators, wired by Core::Init.
    engine::Handle<SceneManager> sceneManager;
    engine::Handle<ShieldManager> shieldManager;
    engine::Handle<LoadingManager> loadingManager;
    engine::Handle<GeneralManager> generalManager;

    virtual void Setup(const std::string& screenPath, const std::string& screenAnimationPath,
                       bool showAnimationOneTime);

    int PendingScreens() const { return _pendingScreens; }
    void SetPendingScreens(int count) { _pendingScreens = count; }
    int LoadingScreens() const { return _loadingScreens; }
    int AnimatingScreens() const { return _animatingScreens; }
    bool IsNoMoreScreen() const { return _screenList.empty() && _loadingScreens <= 0 && _animatingScreens <= 0; }
    bool IsAnyScreenActive() const { return !_screenList.empty(); }
    bool IsAnyScreenLoading() const { return _loadingScreens > 0; }
    bool IsAnyScreenAnimating() const { return _animatingScreens > 0; }
    bool IsAnyScreenPending() const { return _pendingScreens > 0; }
    /// The loading overlay exists and is active in the hierarchy.
    bool IsLoadingVisible() const;
    std::vector<ScreenRoutine>& ScreenRoutines() { return _screenRoutines; }
    engine::SceneObject* ScreenContainer() const;
    engine::SceneObject* TopContainer() const;
    float AnimationSpeed() const;

    /// The stack (bottom first) and the stack interleaved with shields, live entries only.
    std::vector<engine::Component*> ScreenList() const;
    std::vector<engine::SceneObject*> ScreenShieldList() const;
    /// The top screen, or null when the stack is empty.
    engine::Component* GetTopScreen() const;
    engine::Component* Get2ndScreen() const;
    static bool IsScreen(const engine::SceneObject* object);
    static bool IsShield(const engine::SceneObject* object);

    /// Starts the add routine for a request (Core::Add counts and records it).
    engine::RoutineHandle StartAddScreen(ScreenType type, ScreenRequest request);

    /// Closes the top screen, if any (`hideAnimation` none: its own hide clip; "" plays nothing).
    virtual void Close(OnScreenClosedDelegate onScreenClosed = {},
                       std::optional<std::string> hideAnimation = std::nullopt);
    /// Closes `screen`: it leaves the stack at once, what lies under it is revealed, then its hide
    /// clip plays, its object is destroyed and `onScreenClosed` runs.
    virtual void Close(engine::Component* screen, OnScreenClosedDelegate onScreenClosed = {},
                       std::optional<std::string> hideAnimation = std::nullopt);
    virtual void ActivateTopScreen();
    /// Empties the stack at once: screens and shields destroyed, no clip, no event, counters 0.
    virtual void ClearAllScreens();
    /// Takes the top screen out (revealing what lies under it) and destroys it without a clip.
    virtual void TryDestroyTopScreen();
    virtual void TryDestroyScreen(engine::Component* screen);
    virtual void StopAllAddScreenRoutines();

    /// The back key: nothing while the loading overlay shows or the stack is empty; an IKeyBack
    /// top screen handles it; otherwise the top screen closes with its own hide clip.
    virtual void HandleEscapeKey();
    /// While this answers true something above every screen (a full-screen ad) has the keys: the
    /// back key, and the keyboard's main-button, undo and pad keys, reach no screen or level.
    std::function<bool()> keysTaken;
    bool KeysTaken() const { return keysTaken && keysTaken(); }
    virtual bool TryHandleKeyBack(engine::Component* screen);

    /// Parents an object under a container, stretched to it.
    virtual void AddToContainer(engine::SceneObject& object, engine::SceneObject& container);

    // Clips (show and hide animations).
    /// Gives the target (the screen object, or its descendant named `animationObjectName`) a clip
    /// player with the named clips, a group alpha, and a position correction for edge clips.
    virtual engine::ClipPlayer* AddAnimations(engine::Component* screen, const std::string& animationObjectName,
                                              const std::vector<std::string>& animationNames);
    virtual void PlayAnimation(engine::Component* screen, const std::string& animationName, int delayFrames = 0,
                               bool destroyScreenAtAnimationEnd = false, OnAnimationEndedDelegate onAnimationEnd = {});
    virtual int FramesDelayBeforeShowAnimation() const { return 4; }

    /// Called by a ScreenController being destroyed, and by closes.
    virtual void OnScreenClosed(engine::Component* screen);

    static int FindChildIndex(const engine::SceneObject& parent, const engine::SceneObject& child);
    /// Breadth-first below `parent` (the parent itself is not tested); exact name match.
    static engine::SceneObject* FindChildBFS(engine::SceneObject& parent, const std::string& name);

protected:
    void Awake() override;
    void Update() override;

    engine::Routine AddScreen(ScreenType type, ScreenRequest request);
    std::pair<engine::Component*, int> TryFindExistingScreen(ScreenType type) const;
    virtual void HandleOnScreenLoaded(const std::string& screenName, const std::string& fromScreen, bool manually,
                                      bool destroyTopScreen, bool hasShield, engine::Component* screen,
                                      ShieldController* shield);
    virtual ShieldController* HandleDestroyTopScreen(engine::Component* topScreen, bool hasShield);
    virtual ShieldController* HandleHideTopScreen(engine::Component* topScreen, bool hasShield, bool hideTopScreen,
                                                  float shieldAlpha);
    virtual void HandleExistingScreen(engine::Component* screen, int index, const ScreenRequest& request,
                                      const std::string& fromScreen);
    virtual engine::Component* CreateScreen(ScreenType type, engine::SceneObject& instance,
                                            const ScreenRequest& request);
    virtual void OnScreenLoadEnd();
    virtual void RevealUnderlyingScreenOrShield(int index);
    virtual void HandleUnderlyingRecursive(int n, int i);
    ShieldController* FindNearestShieldUnderScreen(const engine::SceneObject& screenObject) const;
    ShieldController* FindNearestShieldUnderScreen(int index) const;
    virtual ShieldController* CreateShield(bool showAfterCreate, float shieldAlpha);
    virtual void HideScreenShield(ShieldController* shield);
    virtual void DestroyScreenInternal(engine::Component* screen);
    engine::Routine CoPlayAnimation(engine::Handle<engine::ClipPlayer> anim, std::string animationName, int delayFrames,
                                    OnAnimationEndedDelegate onAnimationEnd,
                                    engine::Handle<engine::Component> screenToBeDestroyed);

    void AddScreenToList(engine::Component* screen);
    int TryRemoveScreenFromList(engine::Component* screen);
    int RemoveScreenFromListInternal(engine::Component* screen);
    void RemoveTopScreenFromListInternal();

private:
    int IndexInScreenShieldList(const engine::SceneObject* object) const;
    void SetTopShieldActive(bool active);

    std::string _screenPath = "Screens";
    std::string _screenAnimationPath = "Animations";
    bool _showAnimationOneTime = false;
    std::vector<engine::Handle<engine::Component>> _screenList;
    std::vector<engine::Handle<engine::SceneObject>> _screenshieldList;
    std::vector<ScreenRoutine> _screenRoutines;
    int _pendingScreens = 0;
    int _loadingScreens = 0;
    int _animatingScreens = 0;
    uint64_t _clearGeneration = 0;  // bumped by ClearAllScreens
};

}  // namespace game
