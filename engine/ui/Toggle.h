#pragma once
// An on/off switch: a click flips it while interactable; `graphic` (a checkmark) is enabled
// exactly while it is on, and `onValueChanged` reports each change.
#include "engine/core/Handle.h"
#include "engine/core/Signal.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;

class Toggle : public Selectable {
public:
    Handle<Graphic> graphic;
    Signal<bool> onValueChanged;

    bool IsOn() const { return isOn_; }
    /// Sets the state; `onValueChanged` fires only when it changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    uint8_t HandledPointerEvents() const override { return kPointerClick; }
    void OnPointerClick(const PointerEventData& e) override;

private:
    void ShowGraphic() const;
    bool isOn_ = false;
};

}  // namespace engine
