/*
 * Queues scene loads and unloads and carries them out in Process, so a request does not change the
 * scene list at the call itself. A load counts down its frames, waits for permission to activate,
 * then builds the scene, wakes its objects and tells the listeners. Callers follow progress
 * through the shared SceneLoadOperation. UnloadAll bypasses the queue and also empties the
 * persistent scene, which is kept outside scenes_ and so survives Single loads.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Check.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace lifecycle {
void ActivateTree(SceneObject& o);
}

SceneManager::SceneManager() : persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {}

SceneManager::~SceneManager() = default;

void SceneManager::RegisterScene(const std::string& name, SceneBuilder builder) { builders_[name] = std::move(builder); }

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    // Process calls the builder by name without a check, so an unknown name has to be turned away
    // here.
    if (!HasScene(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
        return nullptr;
    }
    auto op = std::make_shared<SceneLoadOperation>();
    pending_.push_back({name, mode, false, kLoadFrames, op});
    return op;
}

std::shared_ptr<SceneLoadOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    BF_FAIL_IF_V(!GetSceneByName(name), nullptr, "Scene '" + name + "' cannot be unloaded because it is not loaded");
    auto op = std::make_shared<SceneLoadOperation>();
    // The mode is only a filler, as the unload branch does not read it.
    pending_.push_back({name, LoadSceneMode::Additive, true, 0, op});
    return op;
}

Scene* SceneManager::GetSceneByName(const std::string& name) const {
    for (auto& s : scenes_)
        if (s->Name() == name) return s.get();
    return nullptr;
}

Scene& SceneManager::SceneForNewObjects() {
    // The scene being built comes first, because it is not yet the active one while its objects
    // are created.
    if (building_) return *building_;
    if (!active_) {
        scenes_.push_back(std::make_unique<Scene>("Untitled"));
        active_ = scenes_.back().get();
    }
    return *active_;
}

void SceneManager::Unload(Scene& scene) {
    scene.loaded_ = false;
    // Roots go last first so later objects, which may refer to earlier ones, leave before them.
    while (!scene.roots_.empty()) {
        SceneObject& last = *scene.roots_.back();
        // ReleaseRoot takes the object out of roots_, which moves the loop on. Reading the last
        // root afresh each time also catches roots added during destruction.
        Engine::Current().DestroyNow(scene.ReleaseRoot(last));
    }
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == &scene; });
    // Keeps the scene alive after its removal from the list, since both signals below still pass
    // it to listeners.
    std::unique_ptr<Scene> owned = std::move(*it);
    scenes_.erase(it);
    if (active_ == &scene) {
        // The first remaining scene takes over. When none is left, active_ becomes null and
        // activeSceneChanged is not emitted.
        active_ = scenes_.empty() ? nullptr : scenes_.front().get();
        if (active_) activeSceneChanged.Emit(&scene, active_);
    }
    sceneUnloaded.Emit(*owned);
}

void SceneManager::Process() {
    // The queue is moved aside because builders, hooks and listeners may request more loads while
    // this loop runs.
    auto pending = std::move(pending_);
    pending_.clear();
    std::vector<Pending> keep;
    for (auto& p : pending) {
        if (p.unload) {
            // Looked up again, as the scene may have gone since the request; the operation
            // completes either way.
            if (Scene* s = GetSceneByName(p.name)) Unload(*s);
            p.operation->progress_ = 1;
            p.operation->done_ = true;
            p.operation->completed.Emit();
            continue;
        }
        // If kLoadFrames were 3, progress would read 0.3, 0.6 and 0.9 on successive calls. The
        // call that reaches 0.9 also activates the scene unless activation is held back.
        if (p.framesLeft > 0) {
            --p.framesLeft;
            // Exactly 0.9 once ready, so that callers holding activation back can compare with it.
            p.operation->progress_ = p.framesLeft == 0 ? 0.9f : 0.9f * float(kLoadFrames - p.framesLeft) / float(kLoadFrames);
        }
        if (p.framesLeft > 0 || !p.operation->allowSceneActivation) {
            keep.push_back(std::move(p));
            continue;
        }
        // The old scenes stay until the new one may activate, and are then gone before its builder
        // runs.
        if (p.mode == LoadSceneMode::Single)
            while (!scenes_.empty()) Unload(*scenes_.back());
        scenes_.push_back(std::make_unique<Scene>(p.name));
        Scene& scene = *scenes_.back();
        Engine& engine = Engine::Current();
        building_ = &scene;
        // While construction is open, a template instantiated by the builder is not activated on
        // its own; the loop below wakes the finished trees.
        engine.BeginConstruction();
        builders_[p.name](scene);
        engine.EndConstruction();
        // What the new scene's objects make while they wake up (a controller instantiating its
        // level) belongs to that scene too.
        for (SceneObject* root : scene.RootObjects()) lifecycle::ActivateTree(*root);
        building_ = nullptr;
        if (p.mode == LoadSceneMode::Single || !active_) {
            Scene* previous = active_;
            active_ = &scene;
            activeSceneChanged.Emit(previous, active_);
        }
        // Listeners hear of the active scene first, then of the load, and the operation completes
        // last.
        sceneLoaded.Emit(scene, p.mode);
        p.operation->progress_ = 1;
        p.operation->done_ = true;
        p.operation->completed.Emit();
    }
    // Loads requested while processing come after those still waiting.
    for (auto& p : pending_) keep.push_back(std::move(p));
    pending_ = std::move(keep);
}

void SceneManager::UnloadAll() {
    // Dropped requests do not complete: their operations neither become done nor emit `completed`.
    pending_.clear();
    while (!scenes_.empty()) Unload(*scenes_.back());
    while (!persistent_->roots_.empty()) Engine::Current().DestroyNow(persistent_->ReleaseRoot(*persistent_->roots_.back()));
}

}  // namespace engine
