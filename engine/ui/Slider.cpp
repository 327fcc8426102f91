/*
 * Keeps one constrained value and mirrors it in the anchors of the fill and handle. A press or
 * drag is turned into a fraction of the fill area and goes through SetNormalizedValue to SetValue,
 * which stores, redraws and then notifies.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Slider::Constrain(float value) const {
    // std::clamp needs its bounds in order, so a range with minValue above maxValue is sorted
    // here.
    float v = std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValue(float value) {
    const float v = Constrain(value);
    if (v == value_) {
        // The range fields are public and may have changed, so the anchors are refreshed even when
        // the value is the same.
        UpdateVisuals();
        return;
    }
    SetValueWithoutNotify(v);
    onValueChanged.Emit(value_);
}

void Slider::SetValueWithoutNotify(float value) {
    value_ = Constrain(value);
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    // An empty range would divide by zero below.
    if (std::fabs(maxValue - minValue) < 1e-12f) return 0;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float t) { SetValue(Lerp(minValue, maxValue, std::clamp(t, 0.f, 1.f))); }

void Slider::OnEnable() { UpdateVisuals(); }

// Changes anchors only; the next layout moves the objects.
void Slider::UpdateVisuals() const {
    const float t = NormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin.x = 0;
        fill->anchorMax.x = t;
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->anchorMin.x = t;
        handle->anchorMax.x = t;
    }
}

void Slider::SetFromPointer(Vec2 screenPosition) {
    const RectTransform* area = nullptr;
    // The fill's own rectangle shrinks with the value, so its parent serves as the fixed scale.
    if (const RectTransform* fill = fillRect.Get(); fill && fill->Object().Parent())
        area = fill->Object().Parent()->GetComponent<RectTransform>();
    if (!area) area = GetComponent<RectTransform>();
    if (!area) return;
    Canvas* canvas = area->RootCanvas();
    if (!canvas) return;
    const Vec2 local = area->CanvasToLocal(canvas->ScreenToCanvas(screenPosition));
    const Rect r = area->GetRect();
    if (r.width <= 0) return;
    // local.x is relative to the pivot: with width 200 and pivot 0.5, r.x is -100, so local.x 50
    // gives 0.75.
    SetNormalizedValue((local.x - r.x) / r.width);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.screenPosition);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.screenPosition);
}

}  // namespace engine
