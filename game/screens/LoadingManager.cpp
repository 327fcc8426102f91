/*
 * Shows and hides one loading overlay, made from a template the first time it is needed and reused
 * afterwards. Setup stores which template to use; the public ShowLoading records the wanted state,
 * creates the overlay if required and passes on to the protected overload, which either switches
 * it on until told otherwise or starts a timed routine. Showing and hiding both stop a running
 * timed routine first, so that at most one timer acts on the overlay.
 */
#include "game/screens/LoadingManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "game/screens/GeneralManager.h"

namespace game {

void LoadingManager::Awake() {
    engine::SceneObject::DontDestroyOnLoad(Object());
    // A manager assigned beforehand is kept; the search is a fallback.
    if (!generalManager) generalManager = engine::Engine::Current().FindFirst<GeneralManager>();
}

void LoadingManager::Setup(const std::string& loadingName, const std::string& loadingPath) {
    _loadingName = loadingName;
    _loadingPath = loadingPath;
}

engine::SceneObject* LoadingManager::ScreenLoadingContainer() const {
    const GeneralManager* g = generalManager.Get();
    return g ? g->ScreenLoadingContainer() : nullptr;
}

void LoadingManager::ShowLoading(bool isShow, float timeout) {
    _isLoading = isShow;
    if (!isShow) {
        HideLoading();
        return;
    }
    // An empty name turns the overlay off as a feature, but _isLoading has been recorded by now.
    if (_loadingName.empty()) return;
    if (!_loadingObject) CreateLoading(_loadingPath + "/" + _loadingName);
    // A single float argument picks the protected overload, not this one with its bool.
    ShowLoading(timeout);
}

void LoadingManager::CreateLoading(const std::string& templatePath) {
    engine::SceneObject* object = engine::Resources::Instantiate(templatePath, ScreenLoadingContainer());
    if (!object) {
        engine::Log::Error("Loading overlay not found: " + templatePath);
        // _loadingObject stays unset, so the next show tries the template again.
        return;
    }
    object->SetName(_loadingName);
    // Kept inactive while being parented, so it appears when the show step switches it on.
    object->SetActive(false);
    if (engine::SceneObject* container = ScreenLoadingContainer()) ParentStretched(*object, *container);
    _loadingObject = object;
}

void LoadingManager::ShowLoading(float timeout) {
    if (!_isLoading) return;
    // Without this an earlier timer would cut the new show short: after a 5 second show, an
    // untimed one at second 3 would vanish at second 5.
    StopLoadingRoutine();
    if (timeout > 0) {
        _loadingRoutine = StartRoutine(CoShowLoading(timeout));
    } else if (engine::SceneObject* overlay = _loadingObject.Get()) {
        overlay->SetActive(true);
        if (engine::Trace::Enabled()) engine::Trace::Record("loading.shown", {{"name", overlay->Name()}});
    }
}

void LoadingManager::HideLoading() {
    StopLoadingRoutine();
    // Testing ActiveSelf keeps a repeated hide from recording a second "loading.hidden".
    if (engine::SceneObject* overlay = _loadingObject.Get(); overlay && overlay->ActiveSelf()) {
        overlay->SetActive(false);
        if (engine::Trace::Enabled()) engine::Trace::Record("loading.hidden", {{"name", overlay->Name()}});
    }
}

void LoadingManager::StopLoadingRoutine() {
    if (_loadingRoutine) StopRoutine(_loadingRoutine);
}

engine::Routine LoadingManager::CoShowLoading(float timeout) {
    if (engine::SceneObject* overlay = _loadingObject.Get()) overlay->SetActive(true);
    if (engine::Trace::Enabled())
        engine::Trace::Record("loading.shown", {{"name", _loadingName}, {"timeout", timeout}});
    co_await engine::WaitRealSeconds{timeout};
    // The handle is read again because the overlay may have been destroyed during the wait.
    if (engine::SceneObject* overlay = _loadingObject.Get()) overlay->SetActive(false);
    if (engine::Trace::Enabled()) engine::Trace::Record("loading.hidden", {{"name", _loadingName}});
    // Forgets the finished routine, so a later StopLoadingRoutine has nothing to stop.
    _loadingRoutine = {};
}

}  // namespace game
