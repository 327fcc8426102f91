#pragma once
// Scene changes behind a transition. By default the scene shield of GeneralManager covers the
// screen ("ShieldShow"), the framework's screens are cleared on request, the new scene loads
// through the engine's scene loader, and the cover goes ("ShieldHide"); a custom scene-loading
// screen with progress may replace the cover. Cameras and canvas scalers of every newly loaded
// scene are kept in line, and the caller receives a component of the new scene. All waits run on
// real time.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Signal.h"

namespace engine {
class Camera;
class CanvasScaler;
class Scene;
class SceneObject;
}  // namespace engine

namespace game {

class GeneralManager;
class ISceneLoading;
class ScreenManager;
class UnscaledAnimation;

class SceneManager : public engine::Component {
public:
    /// Receives the first component of the requested type in the loaded scene, or null.
    using OnSceneLoad = std::function<void(engine::Component*)>;
    /// The component lookup that `T` of `Core::Load<T>` names.
    using SceneComponentFinder = engine::Component* (*)(const engine::SceneObject& object);

    engine::Handle<ScreenManager> screenManager;
    engine::Handle<GeneralManager> generalManager;
    /// The shortest time a custom scene-loading screen shows progress before the scene activates.
    float _loadingMinDuration = 0.5f;

    virtual void Setup(const std::string& sceneLoadingName = "", const std::string& sceneLoadingPath = "");

    /// Starts the load routine on this object.
    virtual void LoadScene(const std::string& sceneName, engine::LoadSceneMode mode, SceneComponentFinder finder,
                           OnSceneLoad onSceneLoaded, bool clearAllScreen = true);

    float AsyncOperationProgress() const { return _asyncOperationProgress; }
    void SetAsyncOperationProgress(float p) { _asyncOperationProgress = p; }
    /// The name of the scene most recently reported as loaded ("" before any).
    std::string LastLoadedSceneName() const;
    engine::Camera* BackgroundCamera() const;
    UnscaledAnimation* SceneShield() const;
    engine::SceneObject* SceneLoadingContainer() const;
    engine::SceneObject* SceneLoading() const { return _sceneLoading.Get(); }
    float AnimationSpeed() const;

    /// Seconds to keep the transition up after the load, per scene (0 for every scene).
    virtual float TimeBeforeHideLoading(const std::string& sceneName) { return 0; }
    /// The first component found by `finder` in the scene's roots and their active descendants.
    static engine::Component* GetSceneComponent(engine::Scene* scene, SceneComponentFinder finder);

    /// Match height (1) above the ratio 0.44 of width to height, else match width (0).
    virtual void SetupCanvasScaler(engine::CanvasScaler& canvasScaler, float screenRatio);
    virtual void SetupCameras();
    virtual void SetupCanvases();

protected:
    void Awake() override;
    void OnDestroy() override;

    virtual void OnSceneUnloaded(engine::Scene& scene);
    virtual void OnActiveSceneChanged(engine::Scene* previous, engine::Scene* next) {}
    virtual void OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode);
    engine::Routine CoLoadScene(std::string sceneName, engine::LoadSceneMode mode, SceneComponentFinder finder,
                                OnSceneLoad onSceneLoaded, bool clearAllScreen);
    virtual void TryCreateAndShowSceneLoading();
    virtual void UpdateProgressForSceneLoading();
    virtual void CreateSceneLoading(const std::string& templatePath);
    virtual void ShowSceneLoading();
    virtual void AddToContainer(engine::SceneObject& object, engine::SceneObject& container);

private:
    void Complete(SceneComponentFinder finder, const OnSceneLoad& onSceneLoaded);
    ISceneLoading* SceneLoadingInterface() const;

    std::string _sceneLoadingPath;
    std::string _sceneLoadingName;
    engine::Handle<engine::Scene> _lastLoadedScene;
    engine::Handle<engine::SceneObject> _sceneLoading;
    engine::Handle<engine::Component> _sceneLoadingInterface;  // the ISceneLoading of _sceneLoading
    std::shared_ptr<engine::SceneLoadOperation> _asyncOperation;
    float _loadingTime = 0;
    float _asyncOperationProgress = 0;
    engine::ScopedConnection _loadedConnection, _unloadedConnection, _activeChangedConnection;
};

}  // namespace game
