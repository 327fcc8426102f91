#pragma once
// Spins its object clockwise without end, one turn every 0.5 s, from before its first frame.
#include "engine/core/Component.h"

namespace game {

class PortalRotate : public engine::Component {
public:
    static constexpr float kTurnSeconds = 0.5f;

protected:
    void Start() override;
};

}  // namespace game
