/*
 * Runs an endless yoyo scale tween and undoes it on disabling; startScale_ holds a value only
 * while there is something to undo.
 */
#include "game/flow/ScaleButtonAuto.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"

namespace game {

void ScaleButtonAuto::Start() {
    startScale_ = Object().GetTransform().LocalScale();
    engine::Tweens::Scale(Object(), bigScale, duration)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetDelay(delayTime);
}

void ScaleButtonAuto::OnDisable() {
    if (!startScale_) return;
    // Killed first, so that no tween step can overwrite the restored scale.
    engine::Tweens::Kill(Object());
    Object().GetTransform().SetLocalScale(*startScale_);
    startScale_.reset();
}

}  // namespace game
