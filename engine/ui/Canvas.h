#pragma once
// The root of a UI tree. A root canvas (one with no canvas above it) covers the whole screen: its
// rectangle is the screen divided by its scale factor (see CanvasScaler), in canvas units, and its
// children are laid out in it. Root canvases draw over the world, lower `sortingOrder` first; a
// canvas nested in another is laid out and drawn as part of its parent's tree.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class Camera;

enum class RenderMode {
    ScreenSpaceOverlay,  ///< drawn over everything, in canvas space
};

class Canvas : public Component {
public:
    Canvas();
    ~Canvas() override;
    /// Every canvas alive in the current engine, in creation order (the UI system reads it each
    /// frame instead of searching the scenes).
    static const std::vector<Canvas*>& Instances();

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    /// The camera a scene pairs with this canvas; an overlay canvas is laid out and drawn
    /// without it.
    Handle<Camera> worldCamera;

    /// Screen pixels per canvas unit: the CanvasScaler's on this object, else 1.
    float ScaleFactor() const;
    /// Width and height in canvas units.
    Vec2 Size() const;
    /// The canvas rectangle relative to its centre (its pivot), in canvas units.
    Rect LocalRect() const;
    /// Screen pixels (origin lower left) to canvas space, and back.
    Vec2 ScreenToCanvas(Vec2 screenPoint) const;
    Vec2 CanvasToScreen(Vec2 canvasPoint) const;

    /// No other canvas above it.
    bool IsRootCanvas() const;
    /// Places a root canvas's object at the centre of canvas space (unrotated, unscaled), so
    /// that the world positions of its descendants are canvas-space points.
    void UpdatePose() const;
};

}  // namespace engine
