/*
 * Looks for a camera once a frame in a routine, then gives it to the canvas that Awake found. A
 * `targetCamera` set beforehand ends the wait at once and takes precedence over the main camera.
 */
#include "game/flow/ScreenCanvasGameplay.h"

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace game {

void ScreenCanvasGameplay::Awake() { _canvas = Object().GetComponent<engine::Canvas>(); }

void ScreenCanvasGameplay::Start() { StartRoutine(WaitForCamera()); }

engine::Routine ScreenCanvasGameplay::WaitForCamera() {
    while (!targetCamera && !engine::Camera::Main()) co_await engine::NextFrame{};
    if (!targetCamera) targetCamera = engine::Camera::Main();
    if (engine::Canvas* canvas = _canvas.Get()) canvas->worldCamera = targetCamera;
}

}  // namespace game
