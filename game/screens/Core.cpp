/*
 * Routes static calls from game code to six manager components. Their handles sit in a Managers
 * record stored as a subsystem of the current engine: Init fills the record and links the managers
 * to each other, Set hands them their settings, and the other operations look the record up
 * through M() on each call and forward to the manager concerned. Without an engine or before Init
 * the lookup yields an empty record, so those calls do nothing or return a neutral value. Init has
 * to come before Set, or the settings reach no manager.
 */
#include "game/screens/Core.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "game/screens/GeneralManager.h"
#include "game/screens/LoadingManager.h"
#include "game/screens/ShieldManager.h"
#include "game/screens/TooltipManager.h"

namespace game {

namespace {
/// The facade's state belongs to the engine it was initialised on.
struct Managers : engine::Subsystem {
    engine::Handle<GeneralManager> general;
    engine::Handle<ScreenManager> screen;
    engine::Handle<SceneManager> scene;
    engine::Handle<ShieldManager> shield;
    engine::Handle<TooltipManager> tooltip;
    engine::Handle<LoadingManager> loading;
    // Tells that Init has started on this engine, not that all six managers were found.
    bool initialized = false;
};
/// The current engine's, or an empty record before Init (looking never creates state).
Managers& M() {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    if (Managers* m = e ? e->GetSubsystem<Managers>() : nullptr) return *m;
    // One shared fallback, wiped on each call, so a value written to it by one caller cannot show
    // up for the next.
    static Managers none;
    none = {};
    return none;
}

/// The manager already in a loaded scene, or one made from its template.
template <class T>
T* FindOrCreate(const std::string& path) {
    // A manager already present wins, and the template path is then ignored. A null result is
    // logged and ends up as an empty handle, which later operations skip.
    if (T* existing = engine::Engine::Current().FindFirst<T>()) return existing;
    engine::SceneObject* object = engine::Resources::Instantiate(path);
    T* manager = object ? object->GetComponent<T>() : nullptr;
    if (!manager) engine::Log::Error("Framework manager template not found or without its manager: " + path);
    return manager;
}
}  // namespace

void Core::Init(const std::string& generalManagerPath, const std::string& screenManagerPath,
                const std::string& sceneManagerPath, const std::string& shieldManagerPath,
                const std::string& tooltipManagerPath, const std::string& loadingManagerPath) {
    if (!engine::Engine::HasCurrent()) return;
    Managers& m = engine::Engine::Current().GetOrAddSubsystem<Managers>();
    if (m.initialized) return;
    // Set before any manager is created, so a nested Init made during creation returns at once
    // instead of building a second set. A manager that fails to appear is not retried by a later
    // call.
    m.initialized = true;
    // The general manager first: the others look it up as they are created.
    m.general = FindOrCreate<GeneralManager>(generalManagerPath);
    m.screen = FindOrCreate<ScreenManager>(screenManagerPath);
    m.scene = FindOrCreate<SceneManager>(sceneManagerPath);
    m.shield = FindOrCreate<ShieldManager>(shieldManagerPath);
    m.tooltip = FindOrCreate<TooltipManager>(tooltipManagerPath);
    m.loading = FindOrCreate<LoadingManager>(loadingManagerPath);
    // Wiring waits until all six lookups are done, since links run both ways: the screen manager
    // needs the scene manager and the scene manager needs the screen manager. Each target is
    // tested on its own, so one missing manager does not stop the others from being linked.
    if (ScreenManager* s = m.screen.Get()) {
        s->sceneManager = m.scene;
        s->shieldManager = m.shield;
        s->loadingManager = m.loading;
        s->generalManager = m.general;
    }
    if (SceneManager* s = m.scene.Get()) {
        s->screenManager = m.screen;
        s->generalManager = m.general;
    }
    if (ShieldManager* s = m.shield.Get()) {
        s->screenManager = m.screen;
        s->generalManager = m.general;
    }
    if (TooltipManager* t = m.tooltip.Get()) t->generalManager = m.general;
    if (LoadingManager* l = m.loading.Get()) l->generalManager = m.general;
}

// Missing managers are skipped one by one, and settings passed before Init are not remembered. The
// screen folder goes to four managers (screen, scene, tooltip and loading), so a change of folder
// has to reach them together.
void Core::Set(const std::string& screenPath, const std::string& screenAnimationPath,
               const std::string& sceneLoadingName, const std::string& loadingName, float animationSpeed,
               const std::string& tooltipName, bool showAnimationOneTime, bool closeOnTappingShield) {
    Managers& m = M();
    if (GeneralManager* g = m.general.Get()) g->Setup(animationSpeed);
    if (ScreenManager* s = m.screen.Get()) s->Setup(screenPath, screenAnimationPath, showAnimationOneTime);
    if (SceneManager* s = m.scene.Get()) s->Setup(sceneLoadingName, screenPath);
    if (ShieldManager* s = m.shield.Get()) s->Setup(closeOnTappingShield);
    if (TooltipManager* t = m.tooltip.Get()) t->Setup(tooltipName, screenPath);
    if (LoadingManager* l = m.loading.Get()) l->Setup(loadingName, screenPath);
}

void Core::Set(engine::Color screenShieldColor, const std::string& screenPath, const std::string& screenAnimationPath,
               const std::string& sceneLoadingName, const std::string& loadingName, float animationSpeed,
               const std::string& tooltipName, bool showAnimationOneTime, bool closeOnTappingShield) {
    Set(screenPath, screenAnimationPath, sceneLoadingName, loadingName, animationSpeed, tooltipName,
        showAnimationOneTime, closeOnTappingShield);
    // Runs after the shorter Set, so the shield manager is set up twice and the call that carries
    // the colour comes last.
    if (ShieldManager* s = M().shield.Get()) s->Setup(screenShieldColor, closeOnTappingShield);
}

void Core::Add(ScreenType type, ScreenRequest request) {
    ScreenManager* s = M().screen.Get();
    if (!s) return;
    // Counted before the routine starts, because the request may complete inside StartAddScreen;
    // raising the count afterwards would add a request that is already done.
    s->SetPendingScreens(s->PendingScreens() + 1);
    std::string name = request.screenName;
    const engine::RoutineHandle routine = s->StartAddScreen(type, std::move(request));
    // The record pairs the routine with its screen name and is added only after the start, so it
    // is not yet in the list while StartAddScreen runs.
    s->ScreenRoutines().push_back({routine, std::move(name)});
}

void Core::Close(OnScreenClosedDelegate onScreenClosed, std::optional<std::string> hideAnimation) {
    if (ScreenManager* s = M().screen.Get()) s->Close(std::move(onScreenClosed), std::move(hideAnimation));
}
void Core::Close(OnScreenClosedDelegate onScreenClosed, ScreenAnimation hideAnimation) {
    Close(std::move(onScreenClosed), std::string(ScreenAnimationName(hideAnimation)));
}
void Core::Close(ScreenAnimation hideAnimation) { Close(OnScreenClosedDelegate{}, hideAnimation); }
void Core::Close(engine::Component* screen, OnScreenClosedDelegate onScreenClosed,
                 std::optional<std::string> hideAnimation) {
    if (ScreenManager* s = M().screen.Get()) s->Close(screen, std::move(onScreenClosed), std::move(hideAnimation));
}
void Core::Close(engine::Component* screen, OnScreenClosedDelegate onScreenClosed, ScreenAnimation hideAnimation) {
    Close(screen, std::move(onScreenClosed), std::string(ScreenAnimationName(hideAnimation)));
}
void Core::Close(engine::Component* screen, ScreenAnimation hideAnimation) {
    Close(screen, OnScreenClosedDelegate{}, hideAnimation);
}

void Core::Destroy() {
    if (ScreenManager* s = M().screen.Get()) s->TryDestroyTopScreen();
}
void Core::Destroy(engine::Component* screen) {
    if (ScreenManager* s = M().screen.Get()) s->TryDestroyScreen(screen);
}
void Core::DestroyAll() {
    if (ScreenManager* s = M().screen.Get()) s->ClearAllScreens();
}

void Core::AddToCanvas(engine::SceneObject& screen) {
    if (ScreenManager* s = M().screen.Get())
        if (engine::SceneObject* container = s->ScreenContainer()) s->AddToContainer(screen, *container);
}

void Core::StopAllAddScreenRoutines() {
    if (ScreenManager* s = M().screen.Get()) s->StopAllAddScreenRoutines();
}

bool Core::IsNoMoreScreen() {
    ScreenManager* s = M().screen.Get();
    // Without a manager the answer is true, so code waiting for the screens to clear is not held
    // up.
    return s ? s->IsNoMoreScreen() : true;
}

int Core::PendingScreensCount() {
    ScreenManager* s = M().screen.Get();
    return s ? s->PendingScreens() : 0;
}

engine::Connection Core::AddListener(OnScreenAddedDelegate listener) {
    ScreenManager* s = M().screen.Get();
    // Without a screen manager the listener is dropped, not kept for later, and the caller gets an
    // empty connection. Register after Init.
    return s ? s->OnScreenAdded.Connect(std::move(listener)) : engine::Connection{};
}

engine::Connection Core::AddListener(OnScreenChangedDelegate listener) {
    ScreenManager* s = M().screen.Get();
    return s ? s->OnScreenChanged.Connect(std::move(listener)) : engine::Connection{};
}

engine::SceneObject* Core::Top() {
    ScreenManager* s = M().screen.Get();
    return s ? s->TopContainer() : nullptr;
}

engine::Canvas* Core::Canvas() {
    GeneralManager* g = M().general.Get();
    return g ? g->MainCanvas() : nullptr;
}

void Core::Load(const std::string& sceneName, engine::LoadSceneMode mode, SceneManager::SceneComponentFinder finder,
                SceneManager::OnSceneLoad onSceneLoaded, bool clearAllScreens) {
    // Stopped first, so a waiting add request does not carry on into the new scene. This happens
    // even when there is no scene manager to load with.
    StopAllAddScreenRoutines();
    if (SceneManager* s = M().scene.Get())
        s->LoadScene(sceneName, mode, finder, std::move(onSceneLoaded), clearAllScreens);
}

float Core::asyncOperationProgress() {
    SceneManager* s = M().scene.Get();
    return s ? s->AsyncOperationProgress() : 0.f;
}

void Core::Loading(bool isShow, float timeout) {
    if (LoadingManager* l = M().loading.Get()) l->ShowLoading(isShow, timeout);
}

void Core::ShowShield() {
    if (ShieldManager* s = M().shield.Get()) s->ShowAllShields();
}
void Core::HideShield() {
    if (ShieldManager* s = M().shield.Get()) s->HideAllShields();
}
void Core::DestroyShield() {
    if (ShieldManager* s = M().shield.Get()) s->DestroyAllShields();
}

void Core::ShowTooltip(const std::string& text, engine::Vec3 worldPosition, float targetY) {
    if (TooltipManager* t = M().tooltip.Get()) t->LoadAndShowTooltip(text, worldPosition, targetY);
}
void Core::HideTooltip() {
    if (TooltipManager* t = M().tooltip.Get()) t->HideTooltipImmediately();
}

// Each getter looks the record up again, so the pointer belongs to the engine current at the time
// of the call.
GeneralManager* Core::GetGeneralManager() { return M().general.Get(); }
ScreenManager* Core::GetScreenManager() { return M().screen.Get(); }
SceneManager* Core::GetSceneManager() { return M().scene.Get(); }
ShieldManager* Core::GetShieldManager() { return M().shield.Get(); }
TooltipManager* Core::GetTooltipManager() { return M().tooltip.Get(); }
LoadingManager* Core::GetLoadingManager() { return M().loading.Get(); }
// Reads false on the empty record, hence also when there is no engine.
bool Core::Initialized() { return M().initialized; }

}  // namespace game
