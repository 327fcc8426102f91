#pragma once
// Easing curves: pure functions from normalized time to normalized progress. Every curve maps 0 to
// 0 and 1 to 1; the Back and Elastic curves leave [0, 1] in between.
#include <cstdint>

namespace engine {

enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,  ///< overshoot 1.70158
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

/// Progress of `ease` at normalized time `t`; t is clamped to [0, 1], and the ends are exact.
float Evaluate(Ease ease, float t);

/// The curve's name as written in the enumeration ("OutQuad").
const char* EaseName(Ease ease);

}  // namespace engine
