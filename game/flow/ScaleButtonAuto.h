#pragma once
// Makes a button pulse: once enabled, its object's scale swings to `bigScale` and back, endlessly,
// on scaled time; disabled again, it stops at the scale it started from. The gameplay screen
// enables these when the snake has no move left, and the hint button's when the hint is offered.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class ScaleButtonAuto : public engine::Component {
public:
    engine::Vec3 smallScale{1, 1, 1};  ///< kept for templates; the pulse starts from the current scale
    engine::Vec3 bigScale{1.2f, 1.2f, 1.2f};
    float duration = 0.5f;
    float delayTime = 0;

    bool Pulsing() const { return startScale_.has_value(); }

protected:
    void Start() override;
    void OnDisable() override;

private:
    std::optional<engine::Vec3> startScale_;  // while pulsing
};

}  // namespace game
