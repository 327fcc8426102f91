#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A rectangle of `size` (object units) centred on `offset`, turned with its object.
class BoxCollider2D : public Collider {
public:
    BoxCollider2D() : Collider(Shape2D::Kind::Box), size(Fields().dims) { size = {1, 1}; }
    Vec2& size;
};

}  // namespace engine
