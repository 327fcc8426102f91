#pragma once
// The 2D physics world of an engine: a Box2D world with gravity (0, -9.81) that simulates the rigid
// bodies, plus exact queries and trigger contacts computed from the colliders' transforms.
//
// One physics step (`OnPhysicsStep`):
//   1. transforms into bodies: static and kinematic bodies, and dynamic bodies whose transform game
//      code moved since the last step, take their object's pose; changed fields, shapes and layers
//      are handed to Box2D
//   2. the Box2D step (8 velocity and 3 position iterations)
//   3. dynamic and kinematic bodies write their poses back to their transforms, with their
//      constraints applied
//   4. trigger contacts: enter and exit hooks for the pairs whose overlap began or ended
//
// Queries read the transforms as they are at the moment of the call (they do not wait for a step),
// so game code may move an object and query at once. A collider is matched only when its layer is in
// the mask; a collider destroyed this frame is no longer matched. Where several colliders qualify,
// results are ordered by the colliders' creation order.
//
// Trigger contacts exist between a trigger collider and any other collider when at least one of the
// two is attached to a rigid body (of any type), the two are not on the same body, the layer matrix
// lets their layers collide, and their shapes overlap by area. The hooks run after the step, never
// inside Box2D: exits first, then enters, each list in the order of the pair's creation indices
// (lower first); each event goes to every component of the lower collider's object, then of the
// other's. A contact also ends, with its exit hooks at that moment, when either collider is
// disabled, deactivated or destroyed. Exits answer enters: a contact removed by a hook before its
// enter hooks began ends silently.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/physics/Shape2D.h"

class b2Body;
class b2Fixture;
class b2World;

namespace engine {

class Collider;
class Rigidbody2D;
class SceneObject;

class PhysicsWorld : public Subsystem {
public:
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    /// Takes in the colliders and bodies already enabled in the engine's scenes.
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec2 Gravity() const;
    void SetGravity(Vec2 gravity);

    void OnPhysicsStep(float dt) override;

    /// Every collider the ray (origin, `direction`, length `distance`) meets, nearest first.
    std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                         LayerMask mask = Layers::kDefaultRaycast);
    /// The nearest hit of `RaycastAll`, or an empty hit.
    RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask = Layers::kDefaultRaycast);
    /// The earliest-created collider overlapping the circle, or null.
    Collider* OverlapCircle(Vec2 centre, float radius, LayerMask mask = Layers::kDefaultRaycast);
    /// Every collider overlapping the circle, in creation order.
    std::vector<Collider*> OverlapCircleAll(Vec2 centre, float radius, LayerMask mask = Layers::kDefaultRaycast);
    /// A box of `size` turned by `degrees` about its centre.
    Collider* OverlapBox(Vec2 centre, Vec2 size, float degrees, LayerMask mask = Layers::kDefaultRaycast);
    std::vector<Collider*> OverlapBoxAll(Vec2 centre, Vec2 size, float degrees,
                                         LayerMask mask = Layers::kDefaultRaycast);
    /// Colliders containing the point (a point on an edge is not inside).
    Collider* OverlapPoint(Vec2 point, LayerMask mask = Layers::kDefaultRaycast);
    std::vector<Collider*> OverlapPointAll(Vec2 point, LayerMask mask = Layers::kDefaultRaycast);

    /// Whether bodies of layers a and b collide and their colliders make trigger contacts.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;

    /// Registered (enabled, active) colliders and bodies.
    size_t ColliderCount() const { return entries_.size(); }
    size_t BodyCount() const { return bodies_.size(); }
    /// Trigger contacts as of the last step.
    size_t TriggerContactCount() const { return contacts_.size(); }

private:
    friend class Collider;
    friend class Rigidbody2D;
    class LayerFilter;

    static constexpr int kMaxChain = 6;

    /// One object of a collider's parent chain as last read: its parent and local pose.
    struct Link {
        const SceneObject* parent = nullptr;
        float px = 0, py = 0, rotation = 0, sx = 0, sy = 0;
    };

    /// A registered collider with its geometry cache and its Box2D fixture.
    struct Entry {
        Collider* collider = nullptr;
        SceneObject* object = nullptr;
        uint64_t id = 0;

        // What the geometry was computed from; compared on every use to see whether it is stale.
        Link chain[kMaxChain];
        int depth = 0;  // 0: not read yet, or the chain is deeper than kMaxChain
        Vec2 offset, dims;

        // The geometry now.
        Vec2 position, scale;
        float rotation = 0;
        Shape2D local, world;

        // Box2D side.
        Rigidbody2D* body = nullptr;  // attached rigid body, null: own static body
        bool needsBind = true;
        b2Body* ownBody = nullptr;
        Vec2 ownPosition;
        float ownRotation = 0;
        b2Fixture* fixture = nullptr;
        b2Body* fixtureBody = nullptr;
        Shape2D fixtureShape;  // in body space
        int fixtureLayer = 0;
    };

    struct TriggerPair {
        Handle<Collider> a, b;  // a has the lower creation index
        bool entered = false;   // its enter hooks have begun; only then does it end with exits
    };
    using PairKey = std::pair<uint64_t, uint64_t>;

    void AddCollider(Collider& c);
    /// With `notify`, ends the collider's trigger contacts with exit hooks.
    void RemoveCollider(Collider& c, bool notify);
    void AddBody(Rigidbody2D& rb);
    void RemoveBody(Rigidbody2D& rb);

    bool Stale(const Entry& e) const;
    void Recompute(Entry& e);
    void Refresh(Entry& e) {
        if (Stale(e)) Recompute(e);
    }
    bool Ignored(int layerA, int layerB) const { return (ignore_[layerA & 31] >> (layerB & 31)) & 1u; }
    /// Query candidates: in the mask, fresh, bounds overlapping, alive and (if so set) not triggers.
    template <class F>
    void ForEachCandidate(LayerMask mask, Vec2 min, Vec2 max, F&& visit);
    template <class Test>
    Collider* FirstOverlap(LayerMask mask, const Shape2D& query, Test&& test);
    template <class Test>
    std::vector<Collider*> AllOverlaps(LayerMask mask, const Shape2D& query, Test&& test);

    void SyncBodies(float dt);
    void SyncColliders();
    void Bind(Entry& e);
    void SyncFixture(Entry& e);
    void DestroyFixture(Entry& e);
    void DestroyOwnBody(Entry& e);
    void ApplyMass(Rigidbody2D& rb);
    void WriteBack();
    void UpdateTriggers();
    void Dispatch(const PairKey& key, const TriggerPair& pair, bool enter);
    void WakeTouching(b2Body* body);
    void WakeOverlapping(b2Body* body);

    std::unique_ptr<b2World> world_;
    std::unique_ptr<LayerFilter> filter_;
    std::vector<Entry> entries_;        // by creation index
    std::vector<Rigidbody2D*> bodies_;  // by creation index
    std::map<PairKey, TriggerPair> contacts_;
    std::array<uint32_t, 32> ignore_{};
    bool shuttingDown_ = false;
};

}  // namespace engine
