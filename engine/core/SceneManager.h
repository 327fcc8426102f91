#pragma once
// Named scenes built by registered builders, loaded singly or additively over several frames.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Signal.h"

namespace engine {

class Scene;

enum class LoadSceneMode { Single, Additive };

/// Progress of one scene load; the manager and the caller share it.
class SceneLoadOperation {
public:
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    /// While false the load stops at 0.9 and the scene is not switched in.
    bool allowSceneActivation = true;
    Signal<> completed;

private:
    friend class SceneManager;
    float progress_ = 0;
    bool done_ = false;
};

class SceneManager {
public:
    using SceneBuilder = std::function<void(Scene&)>;
    /// Frames a load takes before activation (progress climbs to 0.9 over them).
    static constexpr int kLoadFrames = 3;

    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const { return builders_.count(name) > 0; }

    /// Starts loading; null (and an error logged) for an unknown name.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    /// Unloads a loaded scene at the next scene-loading stage.
    std::shared_ptr<SceneLoadOperation> UnloadSceneAsync(const std::string& name);

    Scene* ActiveScene() const { return active_; }
    /// Loaded scenes in load order (the scene of objects that outlive scene changes is not listed).
    const std::vector<std::unique_ptr<Scene>>& LoadedScenes() const { return scenes_; }
    Scene* GetSceneByName(const std::string& name) const;
    Scene& PersistentScene() { return *persistent_; }

    Signal<Scene&, LoadSceneMode> sceneLoaded;
    Signal<Scene&> sceneUnloaded;
    Signal<Scene*, Scene*> activeSceneChanged;  ///< previous, next

    SceneManager();
    ~SceneManager();
    /// Frame-loop stage.
    void Process();
    /// Destroys every scene at once (engine shutdown).
    void UnloadAll();
    /// The scene new root objects go into: the active one, or an empty "Untitled" made on demand.
    Scene& SceneForNewObjects();

private:
    struct Pending {
        std::string name;
        LoadSceneMode mode;
        bool unload;
        int framesLeft;
        std::shared_ptr<SceneLoadOperation> operation;
    };
    void Unload(Scene& scene);

    std::map<std::string, SceneBuilder> builders_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    Scene* building_ = nullptr;  // the scene a builder is filling
    std::vector<Pending> pending_;
};

}  // namespace engine
