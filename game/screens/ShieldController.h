#pragma once
// On every shield object: the clip player of its show and hide fades.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/screens/UnscaledAnimation.h"

namespace game {

class ShieldController : public engine::Component {
public:
    /// Set in the shield template ("Prefabs/Shield").
    engine::Handle<UnscaledAnimation> _unscaledAnimation;
    UnscaledAnimation* GetUnscaledAnimation() const { return _unscaledAnimation.Get(); }
    bool BeingDestroyed = false;

protected:
    void OnDestroy() override;
};

}  // namespace game
