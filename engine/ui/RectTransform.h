#pragma once
// The rectangle of a UI object, laid out in the rectangle of its parent.
//
// Anchors are fractions of the parent rectangle (0,0 lower left, 1,1 upper right). With both
// anchors at one point the object has a fixed size (`sizeDelta`) and sits `AnchoredPosition()`
// away from that point; with anchors apart its edges follow the parent's, `sizeDelta` adding to
// the span between the anchors. The pivot (a fraction of the object's own rectangle) is the point
// that the anchored position places, and the centre of scale and rotation (those two live on the
// object's Transform).
//
// Canvas space is the coordinate frame of a root canvas: canvas units, origin at its lower left.
// Layout writes every rectangle's pose into its Transform, so a UI object's world position *is*
// its pivot in canvas space. The anchored position is the truth: when other code moves the
// Transform (a tween, `SetLocalPosition`, a re-parent) the next layout adopts the new place as a
// new anchored position.
//
// UI objects' parents should carry a RectTransform too (or be the canvas); an object without one
// passes its parent's rectangle down unchanged.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    /// Size minus the span between the anchors, in canvas units.
    Vec2 sizeDelta{100, 100};

    /// The object's RectTransform, added when missing (template builders use this).
    static RectTransform& Ensure(SceneObject& object);

    /// Offset of the pivot from the anchors' reference point, in the parent's units.
    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 position);
    /// Sets anchors to one point (or a span) and keeps nothing else: a shorthand for builders.
    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    /// Anchors at the parent's corners, no offset: the object fills its parent.
    void Stretch();

    /// This rectangle in its own local space: relative to its pivot, before scale and rotation.
    Rect GetRect() const;
    /// Resizes along one axis to `size`, keeping the anchors (changes `sizeDelta`).
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    /// Local point (relative to the pivot) to canvas space and back; scale and rotation included.
    Vec2 LocalToCanvas(Vec2 local) const;
    Vec2 CanvasToLocal(Vec2 canvasPoint) const;
    /// Bounds of the four corners in canvas space.
    Rect CanvasRect() const;
    /// Whether a canvas-space point falls inside the (possibly scaled or rotated) rectangle.
    bool ContainsCanvasPoint(Vec2 canvasPoint) const;
    /// The outermost canvas above (or on) this object, or null when it is not under one.
    Canvas* RootCanvas() const;

    /// Moves the object after its siblings, so that it draws over them and is hit first. The
    /// local pose and the active state are kept and no lifecycle hook runs. A root object stays.
    void SetAsLastSibling();

    /// Writes the current layout of this rectangle and its ancestors into their Transforms.
    void UpdatePose() const;

    /// The rectangle children of `object` are laid out in: its root canvas's or RectTransform's
    /// rectangle, or the nearest ancestor's for an object without one; empty when none.
    static Rect LayoutRectOf(const SceneObject* object);
    /// One step of the layout pass: adopts outside moves, then writes the pose for the parent
    /// rectangle `parentRect`. The UI system calls it top down.
    void ApplyPose(const Rect& parentRect) const;

private:
    Vec2 AnchorReference(const Rect& parentRect) const;
    void Adopt(const Rect& parentRect) const;
    bool IsRootCanvasObject() const;

    mutable Vec2 anchoredPosition_{};
    mutable Vec2 lastLocal_{};  // the local position last written or adopted
};

}  // namespace engine
