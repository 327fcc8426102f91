/*
 * Turns an image into at most one draw item and can resize its rectangle to the sprite's size.
 * Each call looks the sprite up in SpriteCatalog again, so a changed `sprite` needs no refresh.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/SpriteCatalog.h"

namespace engine {

void Image::SetNativeSize() {
    RectTransform* rt = GetRectTransform();
    const auto found = SpriteCatalog::Find(sprite);
    if (!rt || !found) {
        Log::Warning("SetNativeSize: no size known for sprite \"" + sprite + "\" on " + Object().ToString());
        return;
    }
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, found->rect.width);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, found->rect.height);
}

void Image::BuildDrawItems(std::vector<DrawItem>& out, DrawItem item) const {
    item.kind = DrawKind::Sprite;
    item.sprite = sprite;
    // A name the catalog does not know still yields an item with that name, only without borders
    // or aspect fitting.
    const auto found = sprite.empty() ? nullptr : SpriteCatalog::Find(sprite);
    if (type == Type::Sliced && found) {
        item.sliceLeft = found->border.left;
        item.sliceBottom = found->border.bottom;
        item.sliceRight = found->border.right;
        item.sliceTop = found->border.top;
    }
    if (type == Type::Filled) {
        item.fillAmount = std::clamp(fillAmount, 0.f, 1.f);
        // An empty bar adds no item at all.
        if (item.fillAmount <= 0) return;
    }
    if (preserveAspect && found && found->rect.width > 0 && found->rect.height > 0 && item.size.x > 0 &&
        item.size.y > 0) {
        // Fit the sprite's aspect inside the rectangle, centred on the rectangle's centre.
        const float spriteAspect = found->rect.width / found->rect.height;
        Vec2 fitted = item.size;
        // A square sprite in a 200 by 100 item: 2 > 1, so the width shrinks to 100 and the height
        // stays.
        if (item.size.x / item.size.y > spriteAspect) fitted.x = item.size.y * spriteAspect;
        else fitted.y = item.size.x / spriteAspect;
        const RectTransform* rt = GetRectTransform();
        // The centre goes through the rectangle's own pivot, scale and rotation, so an off-centre
        // pivot does not shift the fitted sprite.
        item.position = rt->LocalToCanvas(rt->GetRect().Center());
        item.pivot = {0.5f, 0.5f};
        item.size = fitted;
    }
    out.push_back(std::move(item));
}

}  // namespace engine
