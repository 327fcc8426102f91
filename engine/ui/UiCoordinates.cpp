#include "engine/ui/UiCoordinates.h"

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Vec2 UiCoordinates::ScreenToCanvasLocal(Vec2 screenPoint, const RectTransform& target) {
    const Canvas* canvas = target.RootCanvas();
    const Vec2 canvasPoint = canvas ? canvas->ScreenToCanvas(screenPoint) : screenPoint;
    return target.CanvasToLocal(canvasPoint);
}

Vec2 UiCoordinates::WorldToCanvasLocal(Vec3 world, const Camera& camera, const RectTransform& target) {
    return ScreenToCanvasLocal(camera.WorldToScreenPoint(world).XY(), target);
}

}  // namespace engine
