/*
 * Starts an endless turn of -360 degrees; each loop ends at the orientation it began with, so the
 * restart shows no jump.
 */
#include "game/world/PortalRotate.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"

namespace game {

void PortalRotate::Start() {
    engine::Tweens::RotateZ(Object(), -360.f, kTurnSeconds, engine::RotateMode::FastBeyond360)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Restart);
}

}  // namespace game
