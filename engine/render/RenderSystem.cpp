/*
 * Builds the frame's draw list from the live scene: the main camera's view, then masks, then
 * sprites sorted back to front, then whatever the registered draw sources do with the list. The
 * list and the sort keys are members reused between frames, so each build overwrites old items and
 * cuts off the leftovers before the sources run.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {

bool Listed(const Component& c) {
    if (!c.IsActiveAndEnabled() || c.IsPendingDestroy() || c.Object().IsPendingDestroy()) return false;
    const Scene* scene = c.Object().GetScene();
    return scene && scene->IsLoaded();
}

/// Sets every field of `item` (reusing its strings' storage) for a sprite at `transform`.
void FillItem(DrawItem& item, DrawKind kind, const Sprite& sprite, const Transform& transform, Vec2 localSize,
              bool flipX, bool flipY) {
    const Vec3 position = transform.Position();
    const Vec3 scale = transform.LossyScale();
    // A flip and a negative scale cancel out. The size stays positive and the mirroring moves into
    // the flags and the pivot: a pivot x of 0.25 becomes 0.75, so the mirrored image still hangs
    // from the same point.
    const bool mirrorX = flipX != (scale.x < 0), mirrorY = flipY != (scale.y < 0);
    item.kind = kind;
    item.space = DrawSpace::World;
    item.sprite = sprite.name;
    item.position = position.XY();
    item.size = {std::fabs(localSize.x * scale.x), std::fabs(localSize.y * scale.y)};
    item.pivot = {mirrorX ? 1 - sprite.pivot.x : sprite.pivot.x, mirrorY ? 1 - sprite.pivot.y : sprite.pivot.y};
    item.rotationDeg = transform.RotationZ();
    item.flipX = mirrorX;
    item.flipY = mirrorY;
    item.color = Color::White();
    item.sortingLayer = 0;
    item.sortingOrder = 0;
    item.sliceLeft = item.sliceBottom = item.sliceRight = item.sliceTop = 0;
    item.fillAmount = 1;
    item.mask = MaskInteraction::None;
    item.text.clear();
    item.font.clear();
    item.fontSize = 0;
    item.align = TextAlign::Center;
}

}  // namespace

RenderSystem* RenderSystem::Current() {
    return Engine::HasCurrent() ? Engine::Current().GetSubsystem<RenderSystem>() : nullptr;
}

Connection RenderSystem::AddDrawSource(DrawSource source) {
    // Adding to `sources_` while `Build` loops over it could reallocate the vector and invalidate
    // the loop.
    assert(!drawingSources_ && "a draw source may not add draw sources");
    auto alive = std::make_shared<bool>(true);
    sources_.push_back({std::move(source), alive});
    return Connection(alive);
}

void RenderSystem::Build() {
    Camera* camera = Camera::Main();
    list_.camera = camera ? camera->View() : CameraView{};

    // Items are overwritten in place so that their strings keep their storage from frame to frame.
    size_t count = 0;
    auto next = [&]() -> DrawItem& {
        // Growing the list may move its items, so a reference from `next` holds only until the
        // following call.
        if (count == list_.items.size()) list_.items.emplace_back();
        return list_.items[count++];
    };

    for (const SpriteMask* mask : SpriteMask::Instances()) {
        if (!mask->sprite || !Listed(*mask)) continue;
        FillItem(next(), DrawKind::Mask, *mask->sprite, mask->GetTransform(), mask->sprite->SizeInUnits(), false,
                 false);
    }

    keys_.clear();
    const auto& renderers = SpriteRenderer::Instances();
    for (size_t i = 0; i < renderers.size(); ++i) {
        SpriteRenderer* r = renderers[i];
        if (!r->sprite || !Listed(*r)) continue;
        std::optional<int> layer = SortingLayers::Order(r->sortingLayerName);
        if (!layer) {
            // Remembers the name last warned about, so an unknown layer is logged once rather than
            // each frame, and again if the name changes to another unknown one.
            if (r->warnedLayer_ != r->sortingLayerName) {
                r->warnedLayer_ = r->sortingLayerName;
                Log::Warning("Unknown sorting layer \"" + r->sortingLayerName + "\" on " + r->Object().ToString() +
                             "; drawn in \"Default\"");
            }
            layer = SortingLayers::Order(SortingLayers::kDefault);
        }
        keys_.push_back({*layer, r->sortingOrder, static_cast<uint32_t>(i), r});
    }
    // `std::sort` is not stable; the index breaks ties so that sprites with equal layer and order
    // keep the same sequence in each frame.
    std::sort(keys_.begin(), keys_.end(), [](const SortKey& a, const SortKey& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.index < b.index;
    });

    for (const SortKey& key : keys_) {
        const SpriteRenderer& r = *key.renderer;
        const Sprite& sprite = *r.sprite;
        const bool sliced = r.drawMode == SpriteDrawMode::Sliced;
        DrawItem& item = next();
        // A sliced sprite takes the renderer's own size; others use the sprite's natural size.
        // Scale applies to both.
        FillItem(item, DrawKind::Sprite, sprite, r.GetTransform(), sliced ? r.size : sprite.SizeInUnits(), r.flipX,
                 r.flipY);
        item.color = r.color;
        item.sortingLayer = key.layer;
        item.sortingOrder = key.order;
        item.mask = r.maskInteraction;
        if (sliced) {
            item.sliceLeft = sprite.border.left;
            item.sliceBottom = sprite.border.bottom;
            item.sliceRight = sprite.border.right;
            item.sliceTop = sprite.border.top;
        }
    }
    // Drops last frame's surplus, including items that sources had appended. It must come before
    // the sources run, or it would cut off what they add now.
    list_.items.resize(count);

    drawingSources_ = true;
    for (Source& source : sources_)
        if (*source.alive) source.draw(list_);
    drawingSources_ = false;
    // Disconnected sources are removed only after the loop, so a source whose flag drops during
    // drawing doesn't shift the vector under it.
    std::erase_if(sources_, [](const Source& s) { return !*s.alive; });
}

}  // namespace engine
