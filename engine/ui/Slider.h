#pragma once
// A value between `minValue` and `maxValue` shown by a fill (and an optional handle) growing from
// left to right, and set by pressing and dragging along it while interactable. The fill's right
// anchor and the handle's anchors follow the normalised value; the pointer is read against the
// rectangle of the fill's parent (the fill area), or the slider's own when it has no fill.
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

class Slider : public Selectable {
public:
    float minValue = 0;
    float maxValue = 1;
    /// Values are rounded to whole numbers.
    bool wholeNumbers = false;
    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;
    Signal<float> onValueChanged;

    float Value() const { return value_; }
    /// Clamps (and rounds) the value; `onValueChanged` fires only when it changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    /// The value as a fraction 0..1 of the range.
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    uint8_t HandledPointerEvents() const override { return kPointerDown | kPointerDrag; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

protected:
    void OnEnable() override;

private:
    float Constrain(float value) const;
    void UpdateVisuals() const;
    void SetFromPointer(Vec2 screenPosition);
    float value_ = 0;
};

}  // namespace engine
