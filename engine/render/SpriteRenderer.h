#pragma once
// Draws a sprite at its object's transform. The render system lists every active, enabled
// renderer with a sprite in each frame's draw list, back to front by sorting layer, then sorting
// order, then creation order.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Sprite.h"
#include "engine/tween/AlphaTarget.h"

namespace engine {

enum class SpriteDrawMode {
    Simple,  ///< the sprite's own size in units
    Sliced,  ///< stretched to `size`, keeping the sprite's nine-slice borders
};

class SpriteRenderer : public Component, public AlphaTarget {
public:
    SpriteRenderer();
    explicit SpriteRenderer(std::shared_ptr<const Sprite> shown);
    ~SpriteRenderer() override;

    /// Nothing is drawn while it is null.
    std::shared_ptr<const Sprite> sprite;
    Color color;
    /// Mirror the sprite about its pivot (its object's transform is left alone).
    bool flipX = false, flipY = false;
    /// A name not in `SortingLayers` draws in "Default" (with a warning, once per renderer).
    std::string sortingLayerName = SortingLayers::kDefault;
    int sortingOrder = 0;
    MaskInteraction maskInteraction = MaskInteraction::None;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    /// Size in local units for `Sliced`.
    Vec2 size{1, 1};

    float Alpha() const override { return color.a; }
    void SetAlpha(float alpha) override { color.a = alpha; }

    /// Every renderer alive in the current engine, in creation order (the render system walks it
    /// each frame).
    static const std::vector<SpriteRenderer*>& Instances();

private:
    friend class RenderSystem;
    std::string warnedLayer_;  // last unknown layer name reported
};

}  // namespace engine
