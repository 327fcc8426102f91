#include "engine/ui/Graphic.h"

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
    if (item.color.a <= 0) return;
    const Transform& t = GetTransform();
    const Vec3 scale = t.LossyScale();
    const Rect r = rt->GetRect();
    item.position = t.Position().XY();
    item.size = {r.width * scale.x, r.height * scale.y};
    item.pivot = rt->pivot;
    item.rotationDeg = t.RotationZ();
    item.sortingOrder = sortingOrder;
    BuildDrawItems(out, std::move(item));
}

}  // namespace engine
