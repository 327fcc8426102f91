/*
 * Derives world position, rotation and scale from local values by walking up the parents on every
 * call. Nothing is cached, so a moved parent shows in its children at once, and deep chains cost
 * more to read. The world setters convert to local values through the parent and bump the change
 * stamp.
 */
#include "engine/core/Transform.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {
/// Where objects made outside any engine count their changes; nothing reads it.
uint64_t gUnownedChanges = 0;
}  // namespace

// The counter is chosen once, here: an object made before an engine is current never counts
// towards that engine's stamp.
Transform::Transform(SceneObject& owner)
    : owner_(&owner), changeStamp_(Engine::HasCurrent() ? &Engine::Current().changeStamp_ : &gUnownedChanges) {}

Transform* Transform::Parent() const {
    SceneObject* p = owner_->Parent();
    return p ? &p->GetTransform() : nullptr;
}

// Scales, then rotates, then translates. With position (10, 0), rotation 90 and scale 2, local (1,
// 0) becomes (2, 0), then (0, 2), then (10, 2).
Vec3 Transform::TransformPoint(Vec3 local) const {
    const Vec3 s = LossyScale();
    const float r = RotationZ() * kDegToRad;
    const float c = std::cos(r), sn = std::sin(r);
    const Vec3 scaled = local.Scaled(s);
    const Vec3 origin = Position();
    return {origin.x + c * scaled.x - sn * scaled.y, origin.y + sn * scaled.x + c * scaled.y, origin.z + scaled.z};
}

// Undoes TransformPoint in reverse order: subtract the position, rotate back, divide by the scale.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Vec3 s = LossyScale();
    const float r = -RotationZ() * kDegToRad;
    const float c = std::cos(r), sn = std::sin(r);
    const Vec3 d = world - Position();
    const Vec3 rotated{c * d.x - sn * d.y, sn * d.x + c * d.y, d.z};
    // An axis scaled to about zero has no inverse; it yields 0 instead of infinity or NaN.
    auto safeDiv = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : 0.f; };
    return {safeDiv(rotated.x, s.x), safeDiv(rotated.y, s.y), safeDiv(rotated.z, s.z)};
}

Vec3 Transform::Position() const {
    const Transform* parent = Parent();
    return parent ? parent->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 worldPosition) {
    const Transform* parent = Parent();
    localPosition_ = parent ? parent->InverseTransformPoint(worldPosition) : worldPosition;
    ++*changeStamp_;
}

float Transform::RotationZ() const {
    const Transform* parent = Parent();
    return parent ? parent->RotationZ() + localRotationZ_ : localRotationZ_;
}

void Transform::SetRotationZ(float worldDegrees) {
    const Transform* parent = Parent();
    // Under a parent turned 30 degrees, a world angle of 90 is stored as 60.
    localRotationZ_ = parent ? worldDegrees - parent->RotationZ() : worldDegrees;
    ++*changeStamp_;
}

Vec3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    return parent ? parent->LossyScale().Scaled(localScale_) : localScale_;
}

std::string Transform::ToString() const { return owner_->Name() + " (Transform)"; }

}  // namespace engine
