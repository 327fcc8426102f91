/*
 * Loads scenes by name and, for single loads, hides the change behind a cover: the default shield
 * animation, or a loading screen made from a template when Setup has named one. CoLoadScene drives
 * the sequence of cover, optional screen clearing, load, wait and uncover, while additive loads
 * skip all of it. Scene signals from the engine keep the background camera and canvas scaling
 * right and record the last loaded scene. Complete then searches that scene for the component
 * passed to the caller's callback, so it relies on the loaded signal arriving before the
 * operation's completion.
 */
#include "game/screens/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/GeneralManager.h"
#include "game/screens/ISceneLoading.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/UnscaledAnimation.h"

namespace game {

namespace {
const char* ModeName(engine::LoadSceneMode mode) {
    return mode == engine::LoadSceneMode::Single ? "single" : "additive";
}
}  // namespace

void SceneManager::Awake() {
    engine::SceneObject::DontDestroyOnLoad(Object());
    auto& scenes = engine::Engine::Current().Scenes();
    // The handlers capture this, so the connections are kept in members and reset in OnDestroy.
    _activeChangedConnection = scenes.activeSceneChanged.Connect(
        [this](engine::Scene* previous, engine::Scene* next) { OnActiveSceneChanged(previous, next); });
    _loadedConnection = scenes.sceneLoaded.Connect(
        [this](engine::Scene& scene, engine::LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
    _unloadedConnection = scenes.sceneUnloaded.Connect([this](engine::Scene& scene) { OnSceneUnloaded(scene); });
    if (!generalManager) generalManager = engine::Engine::Current().FindFirst<GeneralManager>();
    // Scenes loaded before this point sent no signal to this object, so their cameras and canvases
    // are set up here.
    SetupCameras();
    SetupCanvases();
}

void SceneManager::OnDestroy() {
    _loadedConnection = {};
    _unloadedConnection = {};
    _activeChangedConnection = {};
}

void SceneManager::Setup(const std::string& sceneLoadingName, const std::string& sceneLoadingPath) {
    _sceneLoadingName = sceneLoadingName;
    _sceneLoadingPath = sceneLoadingPath;
}

// Gives an empty string before the first load and once the recorded scene is gone.
std::string SceneManager::LastLoadedSceneName() const {
    const engine::Scene* scene = _lastLoadedScene.Get();
    return scene ? scene->Name() : std::string();
}

engine::Camera* SceneManager::BackgroundCamera() const {
    const GeneralManager* g = generalManager.Get();
    return g ? g->BackgroundCamera() : nullptr;
}

UnscaledAnimation* SceneManager::SceneShield() const {
    const GeneralManager* g = generalManager.Get();
    return g ? g->SceneShield() : nullptr;
}

engine::SceneObject* SceneManager::SceneLoadingContainer() const {
    const GeneralManager* g = generalManager.Get();
    return g ? g->SceneLoadingContainer() : nullptr;
}

// Normal speed is the fallback when there is no general manager.
float SceneManager::AnimationSpeed() const {
    const GeneralManager* g = generalManager.Get();
    return g ? g->AnimationSpeed() : 1.f;
}

void SceneManager::OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode) {
    SetupCameras();
    SetupCanvases();
    _lastLoadedScene = &scene;
}

// The unloaded scene may have held the camera that cleared the screen, so the background camera
// comes back on. SetupCameras turns it off again at the next load if another camera does that
// work.
void SceneManager::OnSceneUnloaded(engine::Scene& scene) {
    if (engine::Camera* background = BackgroundCamera()) background->Object().SetActive(true);
}

void SceneManager::SetupCameras() {
    engine::Camera* background = BackgroundCamera();
    for (engine::Camera* camera : engine::Engine::Current().FindAll<engine::Camera>()) {
        // One other camera that clears to a solid colour is enough to make the background camera
        // needless. If none is found, the background camera keeps its present state.
        if (camera == background || camera->clearFlags != engine::CameraClearFlags::SolidColor) continue;
        if (background) background->Object().SetActive(false);
        return;
    }
}

void SceneManager::SetupCanvases() {
    // The max keeps a height of 0 from dividing by zero. A 1920 by 1080 screen gives about 1.78, a
    // 1080 by 1920 one about 0.56.
    const float screenRatio = float(engine::Screen::Width()) / float(std::max(1, engine::Screen::Height()));
    for (engine::CanvasScaler* scaler : engine::Engine::Current().FindAll<engine::CanvasScaler>(true))
        SetupCanvasScaler(*scaler, screenRatio);
}

void SceneManager::SetupCanvasScaler(engine::CanvasScaler& canvasScaler, float screenRatio) {
    // Screens wider than the threshold scale by height (1), others by width (0); a ratio equal to
    // the threshold counts as not wider.
    canvasScaler.matchWidthOrHeight = screenRatio > engine::CanvasScaler::kMatchHeightAboveRatio ? 1.f : 0.f;
}

// Returns the first match in root order, or null when the scene, the finder or a match is lacking.
engine::Component* SceneManager::GetSceneComponent(engine::Scene* scene, SceneComponentFinder finder) {
    if (!scene || !finder) return nullptr;
    for (engine::SceneObject* root : scene->RootObjects()) {
        // The root itself and its active descendants, depth first.
        std::vector<engine::SceneObject*> stack{root};
        while (!stack.empty()) {
            engine::SceneObject* o = stack.back();
            stack.pop_back();
            // Skipping an object skips its whole subtree, since its children are never pushed. The
            // root is offered to the finder even when inactive, though its descendants then fail
            // this test.
            if (o != root && !o->ActiveInHierarchy()) continue;
            if (engine::Component* found = finder(*o)) return found;
            // Pushed last to first so that the first child is popped first. With three children i
            // runs 2, 1, 0; with none the body never runs, so the unsigned index does no harm.
            for (size_t i = o->ChildCount(); i-- > 0;) stack.push_back(&o->Child(i));
        }
    }
    return nullptr;
}

void SceneManager::LoadScene(const std::string& sceneName, engine::LoadSceneMode mode, SceneComponentFinder finder,
                             OnSceneLoad onSceneLoaded, bool clearAllScreen) {
    StartRoutine(CoLoadScene(sceneName, mode, finder, std::move(onSceneLoaded), clearAllScreen));
}

void SceneManager::Complete(SceneComponentFinder finder, const OnSceneLoad& onSceneLoaded) {
    // The callback may receive null, when the scene has no matching component.
    if (onSceneLoaded) onSceneLoaded(GetSceneComponent(_lastLoadedScene.Get(), finder));
}

// The name, finder and callback are taken by value because the routine outlives the LoadScene call
// that started it; references to the caller's arguments would dangle after the first wait.
engine::Routine SceneManager::CoLoadScene(std::string sceneName, engine::LoadSceneMode mode,
                                          SceneComponentFinder finder, OnSceneLoad onSceneLoaded, bool clearAllScreen) {
    auto& scenes = engine::Engine::Current().Scenes();
    const bool tracing = engine::Trace::Enabled();
    if (tracing) engine::Trace::Record("scene.load.start", {{"scene", sceneName}, {"mode", ModeName(mode)}});
    // An additive load leaves the current scene in view, so there is no cover, and clearAllScreen
    // has no effect here.
    if (mode == engine::LoadSceneMode::Additive) {
        auto operation = scenes.LoadSceneAsync(sceneName, mode);
        if (!operation) co_return;
        // The operation can finish after this manager is destroyed; the handle then gives null and
        // the callback is dropped.
        engine::Handle<SceneManager> self(this);
        operation->completed.Connect([self, finder, onSceneLoaded, sceneName] {
            if (engine::Trace::Enabled()) engine::Trace::Record("scene.load.done", {{"scene", sceneName}});
            if (SceneManager* m = self.Get()) m->Complete(finder, onSceneLoaded);
        });
        co_return;
    }
    // Fixed once for the whole routine, so that covering and uncovering take the same branch even
    // if Setup is called during a wait.
    const bool isDefaultLoading = _sceneLoadingName.empty();
    _asyncOperation = nullptr;
    _loadingTime = 0;
    _asyncOperationProgress = 0;

    // Cover the screen.
    if (isDefaultLoading) {
        if (UnscaledAnimation* shield = SceneShield()) {
            shield->Object().SetActive(true);
            const float speed = AnimationSpeed();
            shield->Play("ShieldShow", {}, speed);
            // Playback speed shortens the wait: a 0.5 second clip at speed 2 waits 0.25 seconds. A
            // speed of 0 skips the wait, and with it the division.
            if (speed > 0) co_await engine::WaitRealSeconds{shield->GetLength("ShieldShow") / speed};
        }
    } else {
        // A scene-loading screen that cannot be made has been logged; the load goes on uncovered
        // rather than waiting for it for ever.
        TryCreateAndShowSceneLoading();
        if (ISceneLoading* loading = SceneLoadingInterface()) co_await engine::WaitRealSeconds{loading->ShowDuration()};
    }
    // Done after the cover is up, so the screens are not seen disappearing.
    if (clearAllScreen)
        if (ScreenManager* screens = screenManager.Get()) screens->ClearAllScreens();

    auto operation = scenes.LoadSceneAsync(sceneName, engine::LoadSceneMode::Single);
    _asyncOperation = operation;
    if (operation) {
        // Under the shield the new scene may activate as soon as it is ready. With a loading
        // screen it is held back until UpdateProgressForSceneLoading allows it, which gives the
        // screen its minimum time.
        operation->allowSceneActivation = isDefaultLoading;
        engine::Handle<SceneManager> self(this);
        operation->completed.Connect([self, finder, onSceneLoaded] {
            if (SceneManager* m = self.Get()) m->Complete(finder, onSceneLoaded);
        });
        // Starts below any real progress, so the first value is traced even if it is 0; after that
        // only changes are.
        float reported = -1;
        while (!operation->IsDone()) {
            if (isDefaultLoading) _asyncOperationProgress = operation->Progress();
            else UpdateProgressForSceneLoading();
            if (tracing && _asyncOperationProgress != reported) {
                reported = _asyncOperationProgress;
                engine::Trace::Record("scene.load.progress", {{"scene", sceneName}, {"progress", reported}});
            }
            co_await engine::NextFrame{};
        }
        _asyncOperationProgress = 1;
        // The cost of freeing what the old scene used falls inside the transition.
        engine::Resources::UnloadUnusedAssets();
        if (tracing) engine::Trace::Record("scene.load.done", {{"scene", sceneName}});
        // The cover is still up during this extra wait, which a result of 0 or less skips.
        if (const float t = TimeBeforeHideLoading(sceneName); t > 0) co_await engine::WaitRealSeconds{t};
    }

    // Uncover.
    if (isDefaultLoading) {
        // Fetched afresh, since the pointer from the covering step may not have survived the waits
        // and the scene change.
        if (UnscaledAnimation* shield = SceneShield()) {
            // Once uncovered the shield leaves, so taps reach the new scene.
            engine::Handle<UnscaledAnimation> handle(shield);
            shield->Play(
                "ShieldHide",
                [handle](const std::string&) {
                    if (UnscaledAnimation* s = handle.Get()) s->Object().SetActive(false);
                },
                AnimationSpeed());
        }
    } else if (ISceneLoading* loading = SceneLoadingInterface()) {
        loading->Hide();
        // Gives the hide animation its time; switching the object off at once would cut it short.
        // The handle is then read again, as the object may be gone by the end of the wait.
        co_await engine::WaitRealSeconds{loading->HideDuration()};
        if (engine::SceneObject* object = _sceneLoading.Get()) object->SetActive(false);
    } else if (engine::SceneObject* object = _sceneLoading.Get()) {
        // A loading screen without an ISceneLoading component has no animation to wait for and is
        // just switched off.
        object->SetActive(false);
    }
}

// Called once a frame while a loading screen is up. Activation is allowed when the load has
// reached 0.9 and the minimum duration has also passed, so a fast load still shows the screen for
// that long.
void SceneManager::UpdateProgressForSceneLoading() {
    if (!_asyncOperation) return;
    const float p = _asyncOperation->Progress();
    if (p < 0.9f || _loadingTime < _loadingMinDuration) {
        _loadingTime += engine::Time::DeltaTime();
        // The smaller of elapsed share and real progress is shown. With a minimum of 2 seconds,
        // 0.5 seconds in and a load at 0.9, that is min(0.25, 0.9) = 0.25; a slow load is bounded
        // by its own progress instead.
        _asyncOperationProgress = std::min(_loadingTime / _loadingMinDuration, p);
    } else {
        _asyncOperation->allowSceneActivation = true;
        _asyncOperationProgress = 1;
    }
}

void SceneManager::TryCreateAndShowSceneLoading() {
    // The screen is made on first use and kept for later loads. If creation fails,
    // ShowSceneLoading finds no object and returns.
    if (!_sceneLoading) CreateSceneLoading(_sceneLoadingPath + "/" + _sceneLoadingName);
    ShowSceneLoading();
}

void SceneManager::CreateSceneLoading(const std::string& templatePath) {
    engine::SceneObject* object = engine::Resources::Instantiate(templatePath, SceneLoadingContainer());
    if (!object) {
        engine::Log::Error("Scene loading screen not found: " + templatePath);
        return;
    }
    object->SetName(_sceneLoadingName);
    _sceneLoadingInterface = nullptr;
    // The first component that implements ISceneLoading wins. It is stored as a Component handle,
    // and SceneLoadingInterface casts it back on each use, giving null when there is none.
    for (size_t i = 0; i < object->ComponentCount() && !_sceneLoadingInterface; ++i)
        if (dynamic_cast<ISceneLoading*>(&object->ComponentAt(i))) _sceneLoadingInterface = &object->ComponentAt(i);
    if (engine::SceneObject* container = SceneLoadingContainer()) AddToContainer(*object, *container);
    _sceneLoading = object;
}

void SceneManager::ShowSceneLoading() {
    engine::SceneObject* loading = _sceneLoading.Get();
    if (!loading) return;
    // Switched on first, so that Show runs on an active object.
    loading->SetActive(true);
    if (ISceneLoading* iface = SceneLoadingInterface()) iface->Show();
}

void SceneManager::AddToContainer(engine::SceneObject& object, engine::SceneObject& container) {
    ParentStretched(object, container);
}

ISceneLoading* SceneManager::SceneLoadingInterface() const {
    return dynamic_cast<ISceneLoading*>(_sceneLoadingInterface.Get());
}

}  // namespace game
