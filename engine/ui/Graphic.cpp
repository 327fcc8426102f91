/*
 * Turns a graphic's rectangle, transform and colour into a base draw item, which the derived class
 * completes and appends in BuildDrawItems.
 */
#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::GetRectTransform() const { return GetComponent<RectTransform>(); }

void Graphic::AppendDrawItems(std::vector<DrawItem>& out, float groupAlpha, int sortingOrder) const {
    const RectTransform* rt = GetRectTransform();
    if (!rt) return;
    DrawItem item;
    item.space = DrawSpace::Canvas;
    item.color = color;
    item.color.a *= groupAlpha;
    // Tests the product, so an opaque graphic under a group at alpha 0 is skipped too.
    if (item.color.a <= 0) return;
    const Transform& t = GetTransform();
    const Vec3 scale = t.LossyScale();
    const Rect r = rt->GetRect();
    // A negative scale mirrors the picture about the pivot, as a flip does.
    const bool mirrorX = scale.x < 0, mirrorY = scale.y < 0;
    item.position = t.Position().XY();
    item.size = {std::fabs(r.width * scale.x), std::fabs(r.height * scale.y)};
    // The size above is made positive, so mirroring must move the pivot: a width of 100 with pivot
    // 0.2 spans -20 to 80, mirrored -80 to 20, which is pivot 0.8.
    item.pivot = {mirrorX ? 1 - rt->pivot.x : rt->pivot.x, mirrorY ? 1 - rt->pivot.y : rt->pivot.y};
    item.flipX = mirrorX;
    item.flipY = mirrorY;
    item.rotationDeg = t.RotationZ();
    item.sortingOrder = sortingOrder;
    BuildDrawItems(out, std::move(item));
}

}  // namespace engine
