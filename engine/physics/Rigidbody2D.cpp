/*
 * Registers the body with the current engine's physics world while enabled, and takes it out on
 * disable or destruction.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
uint64_t gNextBodyIndex = 1;
}

Rigidbody2D::Rigidbody2D() : creationIndex_(gNextBodyIndex++) {}

Rigidbody2D::~Rigidbody2D() {
    if (world_) world_->RemoveBody(*this);
}

void Rigidbody2D::OnEnable() {
    if (!Engine::HasCurrent()) return;
    if (auto* world = Engine::Current().GetSubsystem<PhysicsWorld>()) world->AddBody(*this);
}

void Rigidbody2D::OnDisable() {
    if (world_) world_->RemoveBody(*this);
}

// Only stores the target for the world to use; a later call before then replaces it.
void Rigidbody2D::MovePosition(Vec2 position) { moveTarget_ = position; }

bool Rigidbody2D::IsSleeping() const { return body_ && !body_->IsAwake(); }

}  // namespace engine
