/*
 * Turns pointer events into a click signal and an optional scale effect, undone by Release when
 * the pointer lifts or the component is disabled.
 */
#include "engine/ui/Button.h"

#include "engine/core/SceneObject.h"

namespace engine {

uint8_t Button::HandledPointerEvents() const {
    // `pressed_` keeps releases coming here even if `pressScale` is set back to 1 during a press.
    return pressScale != 1 || pressed_ ? kPointerDown | kPointerUp | kPointerClick : kPointerClick;
}

void Button::Press() {
    if (IsInteractable()) onClick.Emit();
}

void Button::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable() || pressScale == 1 || pressed_) return;
    pressed_ = true;
    scaleAtPress_ = GetTransform().LocalScale();
    GetTransform().SetLocalScale(scaleAtPress_ * pressScale);
}

void Button::OnPointerUp(const PointerEventData&) { Release(); }

void Button::OnPointerClick(const PointerEventData&) { Press(); }

void Button::OnDisable() { Release(); }

void Button::Release() {
    if (!pressed_) return;
    pressed_ = false;
    GetTransform().SetLocalScale(scaleAtPress_);
}

}  // namespace engine
