/*
 * Builds every kind of tween as a PropertyTween or Sequence and hands its ownership to the current
 * engine's TweenManager. The factories only construct: no value is read or written until the
 * manager's pass starts the tween, so settings chained onto the returned reference still take
 * effect. The kill calls go to the same manager, so they reach tweens made by any factory here.
 */
#include "engine/tween/Tweens.h"

#include <cassert>
#include <memory>

#include "engine/core/Engine.h"

namespace engine {

// Looked up on each call, so tweens always go to the engine that is current at that moment. The
// manager must be added before the first call, because the callers use the reference
// unconditionally.
TweenManager& Tweens::Manager() {
    TweenManager* manager = Engine::Current().GetSubsystem<TweenManager>();
    assert(manager && "the engine has no TweenManager: engine.AddSubsystem<TweenManager>()");
    return *manager;
}

Tween& Tweens::Move(SceneObject& object, Vec3 to, float duration) {
    using P = PropertyTween::Property;
    return Manager().Add(std::make_unique<PropertyTween>(P::Position, object, to, duration));
}

Tween& Tweens::MoveLocal(SceneObject& object, Vec3 to, float duration) {
    using P = PropertyTween::Property;
    return Manager().Add(std::make_unique<PropertyTween>(P::LocalPosition, object, to, duration));
}

Tween& Tweens::RotateZ(SceneObject& object, float toDegrees, float duration, RotateMode mode) {
    using P = PropertyTween::Property;
    // The constructor takes a Vec3 goal, so the angle travels in x: 90 degrees becomes {90, 0, 0}.
    return Manager().Add(std::make_unique<PropertyTween>(P::RotationZ, object, Vec3{toDegrees, 0, 0}, duration, mode));
}

Tween& Tweens::Scale(SceneObject& object, Vec3 to, float duration) {
    using P = PropertyTween::Property;
    return Manager().Add(std::make_unique<PropertyTween>(P::Scale, object, to, duration));
}

Tween& Tweens::Fade(AlphaTarget& target, float to, float duration) {
    return Manager().Add(std::make_unique<PropertyTween>(target, to, duration));
}

Tween& Tweens::Virtual(float from, float to, float duration, std::function<void(float)> onUpdate) {
    // The start value is fixed here, unlike in To, where a getter supplies it when the tween
    // starts.
    return Manager().Add(std::make_unique<PropertyTween>(from, to, duration, std::move(onUpdate)));
}

Tween& Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
    assert(getter && setter);
    // Wraps the float functions as Vec3 ones with the value in x: a getter returning 0.5 yields
    // {0.5, 0, 0}, and the setter receives only v.x.
    return Manager().Add(std::make_unique<PropertyTween>(
        [g = std::move(getter)] {
            return Vec3{g(), 0, 0};
        },
        [s = std::move(setter)](Vec3 v) { s(v.x); }, Vec3{to, 0, 0}, duration));
}

Tween& Tweens::To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to, float duration) {
    return Manager().Add(std::make_unique<PropertyTween>(std::move(getter), std::move(setter), to, duration));
}

Sequence& Tweens::NewSequence() { return Manager().Add(std::make_unique<Sequence>()); }

int Tweens::Kill(const Tracked& target, bool complete) { return Manager().Kill(target, complete); }

int Tweens::KillAll(bool complete) { return Manager().KillAll(complete); }

}  // namespace engine
