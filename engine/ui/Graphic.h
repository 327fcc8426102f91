#pragma once
// Base of the UI's visible parts (images, texts): a colour whose alpha fades tweens and clips
// drive, and whether pointers hit it. A graphic with `raycastTarget` set catches pointers over its
// rectangle even when fully transparent; that is how full-screen shields swallow taps.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/tween/AlphaTarget.h"

namespace engine {

class RectTransform;

class Graphic : public Component, public AlphaTarget {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    float Alpha() const override { return color.a; }
    void SetAlpha(float a) override { color.a = a; }

    /// The object's RectTransform, or null when it has none (then it neither draws nor is hit).
    RectTransform* GetRectTransform() const;

    /// Appends what the graphic shows, in canvas space, its alpha multiplied by `groupAlpha`.
    void AppendDrawItems(std::vector<DrawItem>& out, float groupAlpha, int sortingOrder) const;

protected:
    /// Fills the kind-specific parts; `base` already has space, place, size, rotation and colour.
    virtual void BuildDrawItems(std::vector<DrawItem>& out, DrawItem base) const = 0;
};

}  // namespace engine
