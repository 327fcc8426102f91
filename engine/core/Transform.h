#pragma once
// Position, rotation about the depth axis and scale of a scene object, relative to its parent.
// A transform is part of its `SceneObject` and lives exactly as long as it.
#include <cstdint>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class SceneObject;

class Transform {
public:
    /// Counts its changes in the current engine's change stamp.
    explicit Transform(SceneObject& owner);

    SceneObject& Object() const { return *owner_; }
    Transform* Parent() const;

    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        ++*changeStamp_;
    }
    /// Degrees about the depth axis; kept as set (not wrapped), so 720 stays 720.
    float LocalRotationZ() const { return localRotationZ_; }
    void SetLocalRotationZ(float degrees) {
        localRotationZ_ = degrees;
        ++*changeStamp_;
    }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        ++*changeStamp_;
    }

    Vec3 Position() const;
    void SetPosition(Vec3 worldPosition);
    /// World rotation about the depth axis, in degrees.
    float RotationZ() const;
    void SetRotationZ(float worldDegrees);
    /// Product of the scales up the chain (rotation ignored).
    Vec3 LossyScale() const;

    /// Parent-space point to world space, and back.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    /// "name (Transform)", the text form used in names and log lines.
    std::string ToString() const;

private:
    friend class SceneObject;
    SceneObject* owner_;
    uint64_t* changeStamp_;  // the engine's, which outlives the object
    Vec3 localPosition_{};
    float localRotationZ_ = 0;
    Vec3 localScale_ = Vec3::One();
};

}  // namespace engine
