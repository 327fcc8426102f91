/*
 * Moves one value from a start to an end, with all kinds of value carried as a Vec3 so that a
 * single interpolation serves them. Begin reads the start and works out the end, Apply blends the
 * two, and Read and Write switch on the property to reach the real value. Begin must therefore run
 * before Apply. Scene objects and alpha targets are held through a handle, and SubjectAlive tells
 * whether they still exist; accessor and virtual tweens have no subject to watch.
 */
#include "engine/tween/PropertyTween.h"

#include <cassert>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/tween/AlphaTarget.h"

namespace engine {

namespace {
/// `degrees` brought into (-180, 180].
float WrapAngle(float degrees) {
    // fmod keeps the sign and stays within one turn, so a single correction is enough: 340 becomes
    // -20, and -180 becomes 180.
    float a = std::fmod(degrees, 360.f);
    if (a > 180) a -= 360;
    if (a <= -180) a += 360;
    return a;
}
}  // namespace

PropertyTween::PropertyTween(Property property, SceneObject& object, Vec3 to, float duration, RotateMode mode)
    : Tween(duration, Ease::OutQuad), property_(property), rotateMode_(mode), to_(to), subject_(&object) {
    // Read and Write cast the subject to SceneObject for these four properties, so the other kinds
    // must use their own constructors.
    assert(property == Property::Position || property == Property::LocalPosition || property == Property::RotationZ ||
           property == Property::Scale);
    SetDefaultTarget(&object);
}

PropertyTween::PropertyTween(AlphaTarget& target, float to, float duration)
    : Tween(duration, Ease::OutQuad), property_(Property::Alpha), to_(to, 0, 0), alpha_(&target) {
    // A cross-cast from the alpha interface to the Tracked side of the same object, which works
    // only if its class derives from both.
    Tracked* owner = dynamic_cast<Tracked*>(&target);
    assert(owner && "an alpha target must also be a component or an object");
    subject_ = Handle<Tracked>(owner);
    SetDefaultTarget(owner);
    // Where assertions are compiled out, the null pointer makes SubjectAlive report false.
    if (!owner) alpha_ = nullptr;
}

PropertyTween::PropertyTween(Getter getter, Setter setter, Vec3 to, float duration)
    : Tween(duration, Ease::OutQuad),
      property_(Property::Accessor),
      to_(to),
      getter_(std::move(getter)),
      setter_(std::move(setter)) {
    assert(getter_ && setter_);
}

// The start is known here already; Read returns start_ for this kind, so Begin leaves it
// unchanged.
PropertyTween::PropertyTween(float from, float to, float duration, std::function<void(float)> onValue)
    : Tween(duration, Ease::OutQuad),
      property_(Property::Virtual),
      to_(to, 0, 0),
      start_(from, 0, 0),
      onValue_(std::move(onValue)) {}

// Accessor and virtual tweens always count as alive, so whatever their functions capture must
// outlive the tween.
bool PropertyTween::SubjectAlive() const {
    switch (property_) {
        case Property::Accessor:
        case Property::Virtual: return true;
        case Property::Alpha: return alpha_ && subject_.Get();
        default: return subject_.Get() != nullptr;
    }
}

// The subject is used without a null check: call this only while SubjectAlive is true.
Vec3 PropertyTween::Read() const {
    switch (property_) {
        case Property::Position: return static_cast<SceneObject*>(subject_.Get())->GetTransform().Position();
        case Property::LocalPosition: return static_cast<SceneObject*>(subject_.Get())->GetTransform().LocalPosition();
        case Property::RotationZ: return {static_cast<SceneObject*>(subject_.Get())->GetTransform().RotationZ(), 0, 0};
        case Property::Scale: return static_cast<SceneObject*>(subject_.Get())->GetTransform().LocalScale();
        case Property::Alpha: return {alpha_->Alpha(), 0, 0};
        case Property::Accessor: return getter_();
        case Property::Virtual: return start_;
    }
    return {};
}

void PropertyTween::Write(Vec3 value) {
    if (property_ == Property::Accessor) return setter_(value);
    if (property_ == Property::Virtual) {
        if (onValue_) onValue_(value.x);
        return;
    }
    // Looked up again on each write, so a subject destroyed since Begin turns the write into
    // nothing.
    Tracked* subject = subject_.Get();
    if (!subject) return;
    if (property_ == Property::Alpha) return alpha_->SetAlpha(value.x);
    Transform& transform = static_cast<SceneObject*>(subject)->GetTransform();
    switch (property_) {
        case Property::Position: transform.SetPosition(value); break;
        case Property::LocalPosition: transform.SetLocalPosition(value); break;
        case Property::RotationZ: transform.SetRotationZ(value.x); break;
        case Property::Scale: transform.SetLocalScale(value); break;
        default: break;
    }
}

void PropertyTween::Begin() {
    start_ = Read();
    end_ = to_;
    // The end is the start plus the shortest turn, not the target itself: from 350 to 10 the
    // difference -340 wraps to 20, so the tween runs to 370 rather than back through 340 degrees.
    if (property_ == Property::RotationZ && rotateMode_ == RotateMode::Fast)
        end_ = Vec3{start_.x + WrapAngle(to_.x - start_.x), 0, 0};
}

void PropertyTween::Apply(int64_t cycle, double progress) {
    Vec3 from = start_, to = end_;
    // Each further cycle starts where the one before ended: from 0 to 10, cycle 2 runs from 20 to
    // 30.
    if (GetLoopType() == LoopType::Incremental && cycle > 0) {
        const Vec3 change = end_ - start_;
        from = start_ + change * static_cast<float>(cycle);
        to = from + change;
    }
    // The ends are written as they are, since from + (to - from) can miss the end by a float
    // rounding error.
    if (progress >= 1) Write(to);
    else if (progress == 0) Write(from);
    else Write(from + (to - from) * static_cast<float>(progress));
}

void PropertyTween::Rewind() { Write(start_); }

}  // namespace engine
