#pragma once
// Spins its object counter-clockwise without end, one turn every 2 s, from before its first frame.
// The saw kills through its "Saw" collider, not through this component.
#include "engine/core/Component.h"

namespace game {

class SawRotate : public engine::Component {
public:
    static constexpr float kTurnSeconds = 2.f;

protected:
    void Start() override;
};

}  // namespace game
