#pragma once
// Base of the controls a player operates (buttons, toggles, sliders): whether it reacts now.
#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Selectable : public Component, public PointerHandler {
public:
    bool interactable = true;

    /// `interactable`, active and enabled, and every enclosing CanvasGroup interactable.
    bool IsInteractable() const;
};

}  // namespace engine
