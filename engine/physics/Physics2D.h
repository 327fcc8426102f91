#pragma once
// Static access to the current engine's PhysicsWorld: the queries game code makes. Without a
// PhysicsWorld in the engine every query logs an error and finds nothing.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/physics/RaycastHit2D.h"

namespace engine {

class Collider;
class PhysicsWorld;

/// The query switches of one engine (its subsystem, made on first use).
struct PhysicsSettings : Subsystem {
    bool queriesHitTriggers = true;
    bool autoSyncTransforms = true;
};

/// A switch of the current engine's `PhysicsSettings`, read and set like a plain bool.
class PhysicsSetting {
public:
    explicit constexpr PhysicsSetting(bool PhysicsSettings::*field) : field_(field) {}
    PhysicsSetting(const PhysicsSetting&) = delete;
    operator bool() const;
    PhysicsSetting& operator=(bool on);

private:
    bool PhysicsSettings::*field_;
};

class Physics2D {
public:
    /// Queries report trigger colliders too (on by default).
    static inline PhysicsSetting queriesHitTriggers{&PhysicsSettings::queriesHitTriggers};

    /// Queries first bring the colliders up to their transforms (on by default). Off, they see the
    /// colliders as of the last `SyncTransforms` or physics step.
    static inline PhysicsSetting autoSyncTransforms{&PhysicsSettings::autoSyncTransforms};
    /// See PhysicsWorld::SyncTransforms.
    static void SyncTransforms();

    /// The current engine's world, or null.
    static PhysicsWorld* World();

    /// See PhysicsWorld for the meaning of each query.
    static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                                LayerMask mask = Layers::kDefaultRaycast);
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask = Layers::kDefaultRaycast);
    static Collider* OverlapCircle(Vec2 centre, float radius, LayerMask mask = Layers::kDefaultRaycast);
    static std::vector<Collider*> OverlapCircleAll(Vec2 centre, float radius, LayerMask mask = Layers::kDefaultRaycast);
    static Collider* OverlapBox(Vec2 centre, Vec2 size, float degrees, LayerMask mask = Layers::kDefaultRaycast);
    static std::vector<Collider*> OverlapBoxAll(Vec2 centre, Vec2 size, float degrees,
                                                LayerMask mask = Layers::kDefaultRaycast);
    static Collider* OverlapPoint(Vec2 point, LayerMask mask = Layers::kDefaultRaycast);
    static std::vector<Collider*> OverlapPointAll(Vec2 point, LayerMask mask = Layers::kDefaultRaycast);

    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
};

}  // namespace engine
