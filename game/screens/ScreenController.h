#pragma once
// On every screen object: how the screen was opened. Destroying the object by any means tells the
// stack, which drops the screen if it is still listed.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class ScreenManager;

class ScreenController : public engine::Component {
public:
    /// The screen component (the type the screen was opened for).
    engine::Handle<engine::Component> Screen;
    std::string ShowAnimation;
    /// The default clip for closes.
    std::string HideAnimation;
    /// The descendant carrying the clips; empty for the screen object itself.
    std::string AnimationObjectName;
    bool HasShield = false;
    engine::Handle<ScreenManager> Manager;
    bool BeingDestroyed = false;
    /// Alpha of its shield; negative for the shield colour's own alpha.
    float ShieldAlpha = -1;

protected:
    void OnDestroy() override;
};

}  // namespace game
