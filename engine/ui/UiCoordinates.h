#pragma once
// Conversions between the world, the screen and UI rectangles (tooltips placed over world points),
// and where a tap reaches a UI rectangle (scripted taps, the web page's published buttons).
#include <optional>

#include "engine/core/Math.h"

namespace engine {

class Camera;
class RectTransform;
class SceneObject;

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

    /// The screen point at the centre of `object`'s rectangle through its root canvas, as last laid
    /// out; none for an object without a rectangle under a canvas.
    static std::optional<Vec2> ScreenCentre(const SceneObject& object);
    /// That centre when a tap there reaches `object`: the first graphic the UI system hits there is
    /// the object or one of its children (no shield, popup or canvas above it). None otherwise.
    static std::optional<Vec2> TapPoint(const SceneObject& object);
    /// Whether a press at a screen point goes to a control: the first graphic hit there, or one of
    /// its ancestors, is a button, toggle, slider or takes pointer events (a pad button).
    static bool ControlAt(Vec2 screenPoint);

    UiCoordinates() = delete;
};

}  // namespace engine
