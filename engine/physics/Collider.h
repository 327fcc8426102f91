#pragma once
// Base of the 2D colliders. A collider takes its object's world pose (position, rotation, lossy
// scale) from the transforms at the moment it is used. It is part of the body of the nearest
// active `Rigidbody2D` on its object or an ancestor; without one it lives on a static body of its
// own. Enabling and disabling the component (or its object) adds it to and removes it from the
// current engine's `PhysicsWorld`; removal ends its trigger contacts with exit hooks.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/ColliderFields.h"
#include "engine/physics/Shape2D.h"

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

/// An axis-aligned world rectangle.
struct Bounds2D {
    Vec2 min, max;
    Vec2 Center() const { return (min + max) * 0.5f; }
    Vec2 Size() const { return max - min; }
};

class Collider : public Component {
    // First: the shape fields below refer into this row.
    ColliderFieldTable* fieldTable_;
    uint32_t fieldRow_;

public:
    ~Collider() override;
    Collider(const Collider&) = delete;
    Collider& operator=(const Collider&) = delete;

    /// Shape centre in the object's local space (scaled with the object). Like the dimensions of
    /// the derived colliders, it reads and writes as a plain field; it lives in the engine's `ColliderFieldTable`.
    Vec2& offset;
    /// Reports contacts through the trigger hooks instead of colliding.
    bool isTrigger = false;

    /// The nearest active and enabled rigid body on this object or an ancestor, or null.
    Rigidbody2D* AttachedRigidbody() const;
    /// The world shape where the transforms put it now.
    Shape2D WorldShape() const;
    /// World bounding rectangle of `WorldShape`.
    Bounds2D Bounds() const;
    /// The point lies inside the shape (boundary excluded).
    bool OverlapPoint(Vec2 point) const { return WorldShape().ContainsPoint(point); }
    /// Position of this collider in creation order; breaks ties between query results.
    uint64_t CreationIndex() const { return creationIndex_; }
    Shape2D::Kind ShapeKind() const { return kind_; }
    /// Box size, or the circle's radius in x.
    Vec2 Dimensions() const;
    /// The shape in the object's unrotated frame, scaled by `scale`: the world shape before the
    /// object's rotation and position.
    Shape2D LocalShape(Vec2 scale) const;

protected:
    explicit Collider(Shape2D::Kind kind);
    ColliderFields& Fields() { return fieldTable_->Row(fieldRow_); }
    void OnEnable() final;
    void OnDisable() final;

private:
    friend class PhysicsWorld;

    Shape2D::Kind kind_;
    uint64_t creationIndex_;
    PhysicsWorld* world_ = nullptr;  // set while registered
    size_t entryIndex_ = 0;  // position in the world's table while registered
};

}  // namespace engine
