#pragma once
// What every framework manager shares: the canvas, the containers screens, shields, overlays and
// tooltips are parented into, the background camera, the scene shield and the animation speed of
// every framework clip. Its references are set in its template ("Prefabs/GeneralManager").
//
// Container order (later draws above and is hit first): screens and their shields, the loading
// overlay, the scene-loading screen, tooltips, the transparent top shield. The scene shield lies
// above them all.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/screens/UnscaledAnimation.h"

namespace game {

/// Parents `object` under `container` with local position zero, scale one and no size of its own
/// beyond the container's (a stretched rectangle fills it).
void ParentStretched(engine::SceneObject& object, engine::SceneObject& container);

class GeneralManager : public engine::Component {
public:
    engine::Handle<engine::Camera> _backgroundCamera;
    engine::Handle<engine::Canvas> _mainCanvas;
    engine::Handle<UnscaledAnimation> _sceneShield;
    engine::Handle<engine::SceneObject> _screenContainer;
    engine::Handle<engine::SceneObject> _topContainer;
    engine::Handle<engine::SceneObject> _screenLoadingContainer;
    engine::Handle<engine::SceneObject> _topShieldContainer;
    engine::Handle<engine::SceneObject> _sceneLoadingContainer;

    engine::Camera* BackgroundCamera() const { return _backgroundCamera.Get(); }
    engine::Canvas* MainCanvas() const { return _mainCanvas.Get(); }
    UnscaledAnimation* SceneShield() const { return _sceneShield.Get(); }
    engine::SceneObject* ScreenContainer() const { return _screenContainer.Get(); }
    engine::SceneObject* TopContainer() const { return _topContainer.Get(); }
    engine::SceneObject* ScreenLoadingContainer() const { return _screenLoadingContainer.Get(); }
    engine::SceneObject* TopShieldContainer() const { return _topShieldContainer.Get(); }
    engine::SceneObject* SceneLoadingContainer() const { return _sceneLoadingContainer.Get(); }
    /// Clip time advances by real time times this; waits on clips last length divided by it.
    float AnimationSpeed() const { return _animationSpeed; }

    virtual void Setup(float animationSpeed);

protected:
    void Awake() override;

private:
    float _animationSpeed = 1;
};

}  // namespace game
