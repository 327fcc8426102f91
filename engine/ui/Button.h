#pragma once
// A button: `onClick` fires on a click while it is interactable. With `pressScale` other than 1
// the object is scaled by it while pressed (the scale at the press comes back at the release);
// otherwise presses and releases pass on to its ancestors.
// A non-interactable button still takes the click, so it does not reach an ancestor.
#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
public:
    Signal<> onClick;
    float pressScale = 1;

    /// Fires `onClick` as a click would, when interactable.
    void Press();

    /// Clicks; presses and releases too when `pressScale` asks for feedback.
    uint8_t HandledPointerEvents() const override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;

protected:
    void OnDisable() override;

private:
    void Release();
    bool pressed_ = false;
    Vec3 scaleAtPress_ = Vec3::One();
};

}  // namespace engine
