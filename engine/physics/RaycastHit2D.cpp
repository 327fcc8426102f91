/*
 * Reaches the object and transform of a hit through its collider, giving null for a miss.
 */
#include "engine/physics/RaycastHit2D.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace engine {

SceneObject* RaycastHit2D::Object() const { return collider ? &collider->Object() : nullptr; }
Transform* RaycastHit2D::GetTransform() const { return collider ? &collider->GetTransform() : nullptr; }

}  // namespace engine
