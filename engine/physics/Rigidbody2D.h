#pragma once
// A 2D rigid body: the colliders on its object and on descendants without a nearer body of their
// own move with it. The transform is the truth: a body takes its object's pose at every physics
// step when game code moved the transform since the last step (static and kinematic bodies thus
// follow their transforms, tweens included), and a dynamic or kinematic body writes its simulated
// pose back to the transform after the step.
//
// The fields may be set at any time, before Awake included (template values are honoured). The
// world applies them at the start of each physics step, before anything moves, and writes the
// simulated velocities back into `velocity` and `angularVelocity` after it.
#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;

namespace engine {

class PhysicsWorld;

enum class RigidbodyType2D : uint8_t { Dynamic, Kinematic, Static };

/// Motion a body is kept from making. Flags combine with | and are tested with &.
enum class RigidbodyConstraints2D : uint32_t {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezeRotation = 4,
    FreezePosition = FreezePositionX | FreezePositionY,
    FreezeAll = FreezePositionX | FreezePositionY | FreezeRotation,
};
constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints2D operator&(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints2D operator~(RigidbodyConstraints2D a) {
    return static_cast<RigidbodyConstraints2D>(~static_cast<uint32_t>(a) & 7u);
}
/// Every flag of `flags` is set in `c`.
constexpr bool HasConstraint(RigidbodyConstraints2D c, RigidbodyConstraints2D flags) {
    return (c & flags) == flags && flags != RigidbodyConstraints2D::None;
}

class Rigidbody2D : public Component {
public:
    Rigidbody2D();
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    /// Kilograms; at least 0.0001.
    float mass = 1;
    /// Multiplies the world's gravity for this body.
    float gravityScale = 1;
    /// World units per second.
    Vec2 velocity{};
    /// Degrees per second, counter-clockwise.
    float angularVelocity = 0;
    /// Exactly the flags given; frozen axes keep their position and lose their velocity.
    RigidbodyConstraints2D constraints = RigidbodyConstraints2D::None;

    /// Moves the body to `position` during the next physics step (sweeping, so that it pushes what
    /// is in the way when dynamic or kinematic); the transform follows after that step.
    void MovePosition(Vec2 position);
    /// The simulation has put the body to rest; a sleeping body does not move until touched or
    /// moved.
    bool IsSleeping() const;

protected:
    void OnEnable() final;
    void OnDisable() final;

private:
    friend class PhysicsWorld;

    uint64_t creationIndex_;
    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;

    // What the world last handed to Box2D, to see which fields game code changed since.
    RigidbodyType2D appliedType_ = RigidbodyType2D::Dynamic;
    float appliedMass_ = 0;
    float appliedGravityScale_ = 1;
    Vec2 appliedVelocity_{};
    float appliedAngularVelocity_ = 0;
    RigidbodyConstraints2D appliedConstraints_ = RigidbodyConstraints2D::None;
    bool massDirty_ = true;

    // The transform's world pose as last read or written by the world, and the Box2D pose that
    // matched it.
    Vec2 lastPosition_{};
    float lastRotation_ = 0;
    float bodyAngle_ = 0;
    Vec2 preStepPosition_{};
    std::optional<Vec2> moveTarget_;
    Vec2 velocityBeforeMove_{};
};

}  // namespace engine
