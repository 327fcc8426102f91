/*
 * Starts one endless yoyo scale tween, so the size swings back instead of jumping at each turn.
 */
#include "game/flow/ScaleButtonAuto.h"

#include "engine/tween/Tweens.h"

namespace game {

void ScaleButtonAuto::Start() {
    engine::Tweens::Scale(Object(), bigScale, duration)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetDelay(delayTime);
}

}  // namespace game
