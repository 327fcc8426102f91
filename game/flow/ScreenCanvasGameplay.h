#pragma once
// On the gameplay screen's canvas: once the scene has a camera (the level's, made when the level
// loads), the canvas draws through it, or through `targetCamera` when one is set.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace engine {
class Camera;
class Canvas;
}  // namespace engine

namespace game {

class ScreenCanvasGameplay : public engine::Component {
public:
    engine::Handle<engine::Camera> targetCamera;
    engine::Handle<engine::Canvas> _canvas;

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine WaitForCamera();
};

}  // namespace game
