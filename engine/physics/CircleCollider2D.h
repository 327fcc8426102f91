#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A circle of `radius` (object units) centred on `offset`; the larger of the object's x and y
/// scales scales the radius.
class CircleCollider2D : public Collider {
public:
    CircleCollider2D() : Collider(Shape2D::Kind::Circle), radius(Fields().dims.x) { radius = 0.5f; }
    float& radius;
};

}  // namespace engine
