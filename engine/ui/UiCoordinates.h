#pragma once
// Conversions between the world, the screen and UI rectangles (tooltips placed over world points).
#include "engine/core/Math.h"

namespace engine {

class Camera;
class RectTransform;

class UiCoordinates {
public:
    /// A screen point (pixels, origin lower left) in `target`'s local space (relative to its
    /// pivot), through `target`'s root canvas. A target under no canvas reads the point as canvas
    /// space.
    static Vec2 ScreenToCanvasLocal(Vec2 screenPoint, const RectTransform& target);
    /// A world point seen through `camera`, in `target`'s local space. With a root canvas as the
    /// target this is the point relative to the canvas centre: an anchored position for a child
    /// anchored at the centre.
    static Vec2 WorldToCanvasLocal(Vec3 world, const Camera& camera, const RectTransform& target);

    UiCoordinates() = delete;
};

}  // namespace engine
