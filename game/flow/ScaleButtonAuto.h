#pragma once
// Makes a button pulse: once enabled, its object's scale swings to `bigScale` and back, endlessly,
// on scaled time. The gameplay screen enables these when the snake has no move left.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class ScaleButtonAuto : public engine::Component {
public:
    engine::Vec3 smallScale{1, 1, 1};  ///< kept for templates; the pulse starts from the current scale
    engine::Vec3 bigScale{1.2f, 1.2f, 1.2f};
    float duration = 0.5f;
    float delayTime = 0;

protected:
    void Start() override;
};

}  // namespace game
