/*
 * Forwards static physics calls to the current engine's `PhysicsWorld`, looked up afresh on each
 * call, so nothing here holds a world between calls. Queries and commands go through one checked
 * lookup that reports a missing world under the operation's name; they then return an empty result
 * or do nothing. The on/off settings take another path: they live in the engine's
 * `PhysicsSettings` subsystem and need no world.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/Check.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// Having no current engine ends in the same failure as an engine without a world, because
// `World()` gives null for both. Callers must still test the result.
PhysicsWorld* Require(const char* operation) {
    PhysicsWorld* world = Physics2D::World();
    BF_FAIL_IF_V(!world, nullptr, std::string("Physics2D.") + operation + ": the engine has no PhysicsWorld");
    return world;
}
}  // namespace

// `field_` is a member pointer that picks one flag of `PhysicsSettings`, so the value belongs to
// the engine, not to this object. Unlike `World()`, this does not check `HasCurrent()` first: an
// engine must be current.
PhysicsSetting::operator bool() const { return Engine::Current().GetOrAddSubsystem<PhysicsSettings>().*field_; }

PhysicsSetting& PhysicsSetting::operator=(bool on) {
    Engine::Current().GetOrAddSubsystem<PhysicsSettings>().*field_ = on;
    return *this;
}

// Tests `HasCurrent()` before `Current()`, so asking outside an engine gives null, without the
// failure report `Require` makes.
PhysicsWorld* Physics2D::World() {
    return Engine::HasCurrent() ? Engine::Current().GetSubsystem<PhysicsWorld>() : nullptr;
}

void Physics2D::SyncTransforms() {
    if (PhysicsWorld* w = Require("SyncTransforms")) w->SyncTransforms();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
    PhysicsWorld* w = Require("RaycastAll");
    return w ? w->RaycastAll(origin, direction, distance, mask) : std::vector<RaycastHit2D>{};
}

// Without a world the caller gets a default-constructed hit.
RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
    PhysicsWorld* w = Require("Raycast");
    return w ? w->Raycast(origin, direction, distance, mask) : RaycastHit2D{};
}

Collider* Physics2D::OverlapCircle(Vec2 centre, float radius, LayerMask mask) {
    PhysicsWorld* w = Require("OverlapCircle");
    return w ? w->OverlapCircle(centre, radius, mask) : nullptr;
}

std::vector<Collider*> Physics2D::OverlapCircleAll(Vec2 centre, float radius, LayerMask mask) {
    PhysicsWorld* w = Require("OverlapCircleAll");
    return w ? w->OverlapCircleAll(centre, radius, mask) : std::vector<Collider*>{};
}

Collider* Physics2D::OverlapBox(Vec2 centre, Vec2 size, float degrees, LayerMask mask) {
    PhysicsWorld* w = Require("OverlapBox");
    return w ? w->OverlapBox(centre, size, degrees, mask) : nullptr;
}

std::vector<Collider*> Physics2D::OverlapBoxAll(Vec2 centre, Vec2 size, float degrees, LayerMask mask) {
    PhysicsWorld* w = Require("OverlapBoxAll");
    return w ? w->OverlapBoxAll(centre, size, degrees, mask) : std::vector<Collider*>{};
}

Collider* Physics2D::OverlapPoint(Vec2 point, LayerMask mask) {
    PhysicsWorld* w = Require("OverlapPoint");
    return w ? w->OverlapPoint(point, mask) : nullptr;
}

std::vector<Collider*> Physics2D::OverlapPointAll(Vec2 point, LayerMask mask) {
    PhysicsWorld* w = Require("OverlapPointAll");
    return w ? w->OverlapPointAll(point, mask) : std::vector<Collider*>{};
}

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (PhysicsWorld* w = Require("IgnoreLayerCollision")) w->IgnoreLayerCollision(a, b, ignore);
}

// Without a world this is false, so the pair reads as not ignored.
bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
    PhysicsWorld* w = Require("GetIgnoreLayerCollision");
    return w && w->GetIgnoreLayerCollision(a, b);
}

}  // namespace engine
