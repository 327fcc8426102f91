/*
 * Ties a collider to its row in the field table and to the physics world, and works out its shape
 * from the transforms on each call. The constructor takes the row before it binds `offset` to it.
 * Enabling registers the collider with the current engine's world; disabling or destruction takes
 * it out again if it is still registered.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {
uint64_t gNextColliderIndex = 1;
}

Collider::Collider(Shape2D::Kind kind)
    : fieldTable_(&ColliderFieldTable::Current()),
      fieldRow_(fieldTable_->Allocate(*this)),
      offset(fieldTable_->Row(fieldRow_).offset),
      kind_(kind),
      creationIndex_(gNextColliderIndex++) {}

Collider::~Collider() {
    // The derived collider is already destroyed at this point, so its contacts end without exit
    // hooks. Unregistering comes before the row is released, as a released row may go to another
    // collider.
    if (world_) world_->RemoveCollider(*this, false);
    fieldTable_->Release(fieldRow_);
}

void Collider::OnEnable() {
    if (!Engine::HasCurrent()) return;
    if (auto* world = Engine::Current().GetSubsystem<PhysicsWorld>()) world->AddCollider(*this);
}

void Collider::OnDisable() {
    if (world_) world_->RemoveCollider(*this, true);
}

Rigidbody2D* Collider::AttachedRigidbody() const {
    // The nearest object wins, but a disabled body is passed over in favour of an enabled one
    // further up.
    for (const SceneObject* o = &Object(); o; o = o->Parent())
        for (auto* rb : o->GetComponents<Rigidbody2D>())
            if (rb->IsActiveAndEnabled()) return rb;
    return nullptr;
}

Vec2 Collider::Dimensions() const {
    if (kind_ == Shape2D::Kind::Box) return static_cast<const BoxCollider2D*>(this)->size;
    return {static_cast<const CircleCollider2D*>(this)->radius, 0};
}

Shape2D Collider::LocalShape(Vec2 scale) const {
    const Vec2 centre{offset.x * scale.x, offset.y * scale.y};
    const Vec2 d = Dimensions();
    if (kind_ == Shape2D::Kind::Box) return Shape2D::Box(centre, {d.x * 0.5f * scale.x, d.y * 0.5f * scale.y}, 0);
    // A radius of 0.5 under scale (2, -3) gives 0.5 * 3 = 1.5; the absolute values keep mirrored
    // objects from getting a negative radius.
    return Shape2D::Circle(centre, d.x * std::max(std::fabs(scale.x), std::fabs(scale.y)));
}

Shape2D Collider::WorldShape() const {
    const Transform& t = GetTransform();
    return LocalShape(t.LossyScale().XY()).Placed(t.Position().XY(), t.RotationZ());
}

Bounds2D Collider::Bounds() const {
    const Shape2D s = WorldShape();
    return {s.boundsMin, s.boundsMax};
}

}  // namespace engine
