#pragma once
#include "engine/core/Math.h"

namespace engine {

class Collider;
class SceneObject;
class Transform;

/// One collider met by a ray. The collider pointer is valid until the end of the frame (the
/// destruction sweep); keep a Handle for longer.
struct RaycastHit2D {
    Collider* collider = nullptr;
    /// Where the ray enters the collider (the origin when it starts inside).
    Vec2 point;
    /// Surface normal at `point`; against the ray's direction when it starts inside.
    Vec2 normal;
    /// From the origin along the ray, world units; 0 when the ray starts inside.
    float distance = 0;
    /// `distance` as a share of the cast's length (0 for an endless cast).
    float fraction = 0;

    explicit operator bool() const { return collider != nullptr; }
    /// The collider's object and transform (null for no hit).
    SceneObject* Object() const;
    Transform* GetTransform() const;
};

}  // namespace engine
