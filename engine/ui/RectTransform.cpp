/*
 * Computes rectangles on demand from anchors, pivot and `sizeDelta`, and writes the resulting
 * positions into Transforms. Sizes come from climbing the parents on each call, so GetRect needs
 * no earlier layout, while canvas conversions first run UpdatePose because they read Transforms.
 * `anchoredPosition_` and `lastLocal_` are mutable: even const queries may take over a position
 * that other code wrote to the Transform.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
}  // namespace

RectTransform& RectTransform::Ensure(SceneObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
    return object.AddComponent<RectTransform>();
}

bool RectTransform::IsRootCanvasObject() const {
    const Canvas* c = GetComponent<Canvas>();
    return c && c->IsRootCanvas();
}

Rect RectTransform::LayoutRectOf(const SceneObject* object) {
    for (const SceneObject* o = object; o; o = o->Parent()) {
        if (const Canvas* c = o->GetComponent<Canvas>(); c && c->IsRootCanvas()) return c->LocalRect();
        if (const RectTransform* rt = o->GetComponent<RectTransform>()) return rt->GetRect();
    }
    return {};
}

// Interpolates between the two anchor points by the pivot. In a parent rectangle from (-400,-300)
// to (400,300), both anchors at (1,1) give (400,300); anchors (0,0) and (1,1) with a centred pivot
// give (0,0).
Vec2 RectTransform::AnchorReference(const Rect& parentRect) const {
    const Vec2 lo = parentRect.Min() + Mul(parentRect.Size(), anchorMin);
    const Vec2 hi = parentRect.Min() + Mul(parentRect.Size(), anchorMax);
    return lo + Mul(hi - lo, pivot);
}

void RectTransform::Adopt(const Rect& parentRect) const {
    const Vec2 local = GetTransform().LocalPosition().XY();
    // Equality means nobody moved the Transform since the last write, so a resized parent alone
    // never alters the anchored position.
    if (local == lastLocal_) return;
    anchoredPosition_ = local - AnchorReference(parentRect);
    lastLocal_ = local;
}

void RectTransform::ApplyPose(const Rect& parentRect) const {
    if (IsRootCanvasObject()) {
        GetComponent<Canvas>()->UpdatePose();
        // Recording the canvas's own placement keeps a later Adopt from taking it for an outside
        // move.
        lastLocal_ = GetTransform().LocalPosition().XY();
        return;
    }
    // Adopting must precede the write, or an outside move would be overwritten and lost.
    Adopt(parentRect);
    const Vec2 p = AnchorReference(parentRect) + anchoredPosition_;
    Transform& t = GetTransform();
    t.SetLocalPosition({p.x, p.y, t.LocalPosition().z});
    lastLocal_ = p;
}

Vec2 RectTransform::AnchoredPosition() const {
    // Picks up a move made since the last layout, so the caller does not read a stale offset.
    if (!IsRootCanvasObject()) Adopt(LayoutRectOf(Object().Parent()));
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
    const Rect parentRect = LayoutRectOf(Object().Parent());
    // Marks the current place as seen first; otherwise the Adopt inside ApplyPose would replace
    // the new position with one derived from an earlier outside move.
    Adopt(parentRect);
    anchoredPosition_ = position;
    if (!IsRootCanvasObject()) ApplyPose(parentRect);
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    // Comes last because it writes the pose from the anchors set above.
    SetAnchoredPosition({0, 0});
}

Rect RectTransform::GetRect() const {
    if (IsRootCanvasObject()) return GetComponent<Canvas>()->LocalRect();
    const Rect parentRect = LayoutRectOf(Object().Parent());
    const Vec2 span = Mul(parentRect.Size(), anchorMax - anchorMin);
    // In a parent 800 wide, anchors 0 to 1 and a `sizeDelta.x` of -20 give a width of 780; with a
    // centred pivot x is -390.
    const Vec2 size = span + sizeDelta;
    return {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Rect parentRect = LayoutRectOf(Object().Parent());
    // The inverse of GetRect's sum: 300 wanted with anchors 0.25 to 0.75 in an 800 wide parent
    // gives 300 - 400 = -100.
    if (axis == Axis::Horizontal) sizeDelta.x = size - parentRect.width * (anchorMax.x - anchorMin.x);
    else sizeDelta.y = size - parentRect.height * (anchorMax.y - anchorMin.y);
}

void RectTransform::UpdatePose() const {
    // Ancestors first, from the top, each laid out in its parent's fresh rectangle.
    std::vector<const SceneObject*> chain;
    for (const SceneObject* o = &Object(); o; o = o->Parent()) {
        chain.push_back(o);
        if (const Canvas* c = o->GetComponent<Canvas>(); c && c->IsRootCanvas()) break;
    }
    std::reverse(chain.begin(), chain.end());
    for (const SceneObject* o : chain) {
        if (const Canvas* c = o->GetComponent<Canvas>(); c && c->IsRootCanvas()) {
            c->UpdatePose();
            if (const auto* rt = o->GetComponent<RectTransform>())
                rt->lastLocal_ = o->GetTransform().LocalPosition().XY();
        } else if (const auto* rt = o->GetComponent<RectTransform>()) {
            // Parents were posed earlier in the chain; objects with neither a root canvas nor a
            // RectTransform are left as they are.
            rt->ApplyPose(LayoutRectOf(o->Parent()));
        }
    }
}

void RectTransform::SetAsLastSibling() { Object().SetAsLastSibling(); }

Vec2 RectTransform::LocalToCanvas(Vec2 local) const {
    UpdatePose();
    return GetTransform().TransformPoint(Vec3(local)).XY();
}

Vec2 RectTransform::CanvasToLocal(Vec2 canvasPoint) const {
    UpdatePose();
    return GetTransform().InverseTransformPoint(Vec3(canvasPoint)).XY();
}

Rect RectTransform::CanvasRect() const {
    const Rect r = GetRect();
    UpdatePose();
    const Transform& t = GetTransform();
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    // Rotation can make any corner the extreme one, so all four are tested: a 100 by 100 square
    // turned by 45 degrees has bounds about 141 wide.
    for (Vec2 corner : {r.Min(), Vec2{r.x + r.width, r.y}, r.Max(), Vec2{r.x, r.y + r.height}}) {
        const Vec2 p = t.TransformPoint(Vec3(corner)).XY();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectTransform::ContainsCanvasPoint(Vec2 canvasPoint) const {
    return GetRect().Contains(CanvasToLocal(canvasPoint));
}

Canvas* RectTransform::RootCanvas() const {
    Canvas* root = nullptr;
    // There is no early exit: each canvas further up replaces the last, leaving the outermost.
    for (SceneObject* o = &Object(); o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

}  // namespace engine
