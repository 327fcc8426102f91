#pragma once
// Enter presses the main button of what the player sees: the top screen's (the win popup's next,
// the lose popup's retry, the settings popup's close...), or the scene's when no screen is open
// (home's play). Layouts mark that button with a MainButton component.
#include "engine/core/Component.h"

namespace game {

/// Marks a layout's main button.
class MainButton : public engine::Component {};

/// Lives on a persistent object; watches the Return key.
class MainButtonKey : public engine::Component {
protected:
    void Update() override;
};

}  // namespace game
