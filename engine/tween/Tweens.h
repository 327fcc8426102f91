#pragma once
// Static access to the current engine's tweens (the engine must have a TweenManager):
//
//   Tweens::Move(segment, target, 0.04f).SetEase(Ease::Linear).OnComplete([=] { ... });
//   Tweens::RotateZ(saw, 360, 2, RotateMode::FastBeyond360).SetEase(Ease::Linear).SetLoops(-1);
//   Tweens::Scale(button, bigScale, 0.5f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
//   Tweens::Fade(group, 0, 0.3f).SetUpdate(true);           // runs while the time scale is 0
//   Tweens::Virtual(0, 0.2f, 0.1f, [=](float y) { ... });
//
// Each factory returns the new tween for configuration; it starts in the next pass of the
// manager (this frame's, unless made inside it) and reads its start value then. New tweens ease
// with OutQuad. Transform tweens hold their object by handle and die silently with it.
#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/PropertyTween.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace engine {

class AlphaTarget;
class SceneObject;

class Tweens {
public:
    Tweens() = delete;

    /// The object's world position to `to`.
    static Tween& Move(SceneObject& object, Vec3 to, float duration);
    /// The object's position relative to its parent to `to`.
    static Tween& MoveLocal(SceneObject& object, Vec3 to, float duration);
    /// The object's world rotation about the depth axis to `toDegrees`.
    static Tween& RotateZ(SceneObject& object, float toDegrees, float duration, RotateMode mode = RotateMode::Fast);
    /// The object's local scale to `to`.
    static Tween& Scale(SceneObject& object, Vec3 to, float duration);
    /// The alpha of `target` (a component or object that is an AlphaTarget) to `to`.
    static Tween& Fade(AlphaTarget& target, float to, float duration);
    /// A float from `from` to `to`, handed to `onUpdate` on every pass. No target unless set.
    static Tween& Virtual(float from, float to, float duration, std::function<void(float)> onUpdate);
    /// Any float or vector, read once through `getter` when the tween starts.
    static Tween& To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
    static Tween& To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to, float duration);
    static Sequence& NewSequence();

    /// Kills every tween of `target` (an object, a component, or what SetTarget named), those in
    /// sequences included, without completing them unless `complete`. Returns how many.
    static int Kill(const Tracked& target, bool complete = false);
    static int KillAll(bool complete = false);

    /// The current engine's manager.
    static TweenManager& Manager();
};

}  // namespace engine
