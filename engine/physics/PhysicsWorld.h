#pragma once
// The 2D physics world of an engine: a Box2D world with gravity (0, -9.81) that simulates the rigid
// bodies, plus exact queries and trigger contacts computed from the colliders' transforms.
//
// One physics step (`OnPhysicsStep`):
//   1. transforms into bodies: static and kinematic bodies, and dynamic bodies whose transform game
//      code moved since the last step, take their object's pose; changed fields, shapes and layers
//      are handed to Box2D
//   2. the Box2D step (8 velocity and 3 position iterations); left out while the world is at rest:
//      every body asleep or static and nothing handed to Box2D since its last step (such a step
//      would leave everything as it is)
//   3. dynamic and kinematic bodies write their poses back to their transforms, with their
//      constraints applied
//   4. trigger contacts: enter and exit hooks for the pairs whose overlap began or ended
//
// Queries read the transforms as they are at the moment of the call (they do not wait for a step),
// so game code may move an object and query at once. A query looks at every collider's transforms
// only when some transform, layer, parent or active flag changed since the last look
// (the engine's `ChangeStamp`); otherwise it only compares the colliders' own fields (offset, size,
// radius), kept in the engine's dense table (`ColliderFieldTable`), with those their geometry was computed
// from. Either way a query sees exactly what a look at everything would. Code may also switch
// `Physics2D::autoSyncTransforms` off and call `SyncTransforms` after moving things, and queries
// then see the colliders (poses, shapes, layers) as of that call or of the last physics step.
// Candidates come from a uniform grid over the colliders' bounds (`BroadPhaseGrid`), kept up to
// date as bounds change; every candidate then meets the same bounds and exact shape tests as if all
// colliders were tried, so the grid changes no result.
// A collider is matched only when its layer is in the mask; a collider destroyed this frame is no
// longer matched (nor touches triggers). Where several colliders qualify, results are ordered by
// the colliders' creation order.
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
#include "engine/physics/BroadPhaseGrid.h"
#include "engine/physics/ColliderFields.h"
#include "engine/physics/Physics2D.h"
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

    /// Brings every collider's geometry and layer up to its transform and object now. Queries do
    /// this themselves unless `Physics2D::autoSyncTransforms` is off; each physics step does it.
    void SyncTransforms();

    /// Whether bodies of layers a and b collide and their colliders make trigger contacts.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;

    /// Registered (enabled, active) colliders and bodies.
    size_t ColliderCount() const { return entries_.size(); }
    size_t BodyCount() const { return bodies_.size(); }
    /// Trigger contacts as of the last step.
    size_t TriggerContactCount() const { return contacts_.size(); }
    /// Box2D steps run so far (a world at rest leaves them out).
    uint64_t SimulatedSteps() const { return simulatedSteps_; }

private:
    friend class Collider;
    friend class Rigidbody2D;
    class LayerFilter;

    /// An object's local pose and parent as last read.
    struct Link {
        const SceneObject* parent = nullptr;
        float px = 0, py = 0, rotation = 0, sx = 0, sy = 0;
        bool Matches(const SceneObject& o) const;
        void Read(const SceneObject& o);
    };

    /// A parent (or further ancestor) of colliders' objects, checked at most once per query for
    /// all the colliders below it.
    struct Ancestor {
        const SceneObject* object = nullptr;
        Link link;
        int parent = -1;  // record of link.parent
        uint64_t changedAt = 0;  // change clock when its link last changed
        uint64_t effective = 0;  // latest change of it or anything above, as of `checkedIn`
        uint32_t checkedIn = 0;  // query pass
    };

    /// Everything SyncFixture reads that can change without the entry's geometry being recomputed.
    struct FixtureInputs {
        uint64_t computedAt = 0;
        const Rigidbody2D* body = nullptr;
        const b2Body* bodyBody = nullptr;
        Vec2 bodyPosition;
        float bodyRotation = 0;
        const b2Fixture* fixture = nullptr;
        int layer = 0;
        bool trigger = false;
        bool operator==(const FixtureInputs&) const = default;
    };

    /// A registered collider: the geometry cache queries read (first, so that a query touches
    /// little memory per collider) and its Box2D side.
    struct Entry {
        SceneObject* object = nullptr;
        Collider* collider = nullptr;
        Link link;  // of `object`, as the geometry was computed
        int ancestor = -1;  // record of link.parent
        uint64_t computedAt = 0;  // change clock when the geometry was computed; 0: never
        Vec2 offset, dims;
        Shape2D world;

        uint64_t id = 0;
        Vec2 position, scale;  // the object's world pose
        float rotation = 0;
        Shape2D local;  // in the object's unrotated frame

        Rigidbody2D* body = nullptr;  // attached rigid body, null: own static body
        bool needsBind = true;
        b2Body* ownBody = nullptr;
        Vec2 ownPosition;
        float ownRotation = 0;
        b2Fixture* fixture = nullptr;
        b2Body* fixtureBody = nullptr;
        Shape2D fixtureShape;  // in body space
        int fixtureLayer = 0;
        FixtureInputs synced;  // as of the last SyncFixture (computedAt 0: never)
    };

    /// The part of an entry that queries read for each candidate, packed densely: bounds of the
    /// last computation; the layer of the last full pass or computation.
    struct Slot {
        Vec2 min, max;
        uint32_t layerBit = 0;
    };

    struct TriggerPair {
        Handle<Collider> a, b;  // a has the lower creation index
        bool entered = false;  // its enter hooks have begun; only then does it end with exits
    };
    using PairKey = std::pair<uint64_t, uint64_t>;

    void AddCollider(Collider& c);
    /// With `notify`, ends the collider's trigger contacts with exit hooks.
    void RemoveCollider(Collider& c, bool notify);
    void AddBody(Rigidbody2D& rb);
    void RemoveBody(Rigidbody2D& rb);

    // The geometry cache (PhysicsWorldColliderCache.cpp).
    /// Starts a pass of cache checks (a query or a step): ancestors are read again.
    void BeginPass() { ++pass_; }
    bool Stale(Entry& e);
    void Recompute(Entry& e);
    void Refresh(Entry& e) {
        if (Stale(e)) Recompute(e);
    }
    /// Latest change clock of the ancestor record `index` and everything above it.
    uint64_t AncestorChange(int index);
    int AncestorRecord(const SceneObject* object);
    bool Ignored(int layerA, int layerB) const { return (ignore_[layerA & 31] >> (layerB & 31)) & 1u; }
    /// Copies entry i's bounds and layer into its slot and moves it in the grid; marks the
    /// collider's fields as seen.
    void WriteSlot(size_t i);
    /// Computes the geometry of colliders added since the last pass.
    void ComputeNew();
    /// Brings every collider's geometry and slot up to its transforms, object and fields now;
    /// looks at every collider only when the engine's change stamp moved since the last look.
    void CatchUp();
    /// Brings what queries read up to date: the geometry (as `autoSyncTransforms` says) and the grid.
    void PrepareQuery();
    void RebuildGrid();
    // Queries (PhysicsWorld.cpp).
    /// Query candidates: in the mask, fresh, bounds overlapping, alive and (if so set) not triggers,
    /// in creation order. With `segment` (a ray of finite length from min to max's corners, given as
    /// its two ends) the grid is walked along the segment instead of over the whole rectangle.
    template <class F>
    void ForEachCandidate(LayerMask mask, Vec2 min, Vec2 max, F&& visit, const Vec2* segment = nullptr);
    template <class Test>
    Collider* FirstOverlap(LayerMask mask, const Shape2D& query, Test&& test);
    template <class Test>
    std::vector<Collider*> AllOverlaps(LayerMask mask, const Shape2D& query, Test&& test);

    // Bodies to and from Box2D (PhysicsWorldBodySync.cpp).
    void SyncBodies(float dt);
    void ApplyMass(Rigidbody2D& rb);
    void WriteBack();
    void WakeTouching(b2Body* body);
    void WakeOverlapping(b2Body* body);
    /// Whether any body is awake (Box2D simulates only those).
    bool AnyBodyAwake() const;
    // Colliders to fixtures (PhysicsWorldFixtureSync.cpp).
    void SyncColliders();
    void Bind(Entry& e);
    void SyncFixture(Entry& e);
    static FixtureInputs InputsOf(const Entry& e);
    void DestroyFixture(Entry& e);
    void DestroyOwnBody(Entry& e);
    // Trigger contacts (PhysicsWorldTriggers.cpp).
    void UpdateTriggers();
    void Dispatch(const PairKey& key, const TriggerPair& pair, bool enter);

    std::unique_ptr<b2World> world_;
    std::unique_ptr<LayerFilter> filter_;
    std::vector<Entry> entries_;  // by creation index
    std::vector<Slot> slots_;  // one per entry
    std::vector<Rigidbody2D*> bodies_;  // by creation index
    std::map<PairKey, TriggerPair> contacts_;
    std::vector<Ancestor> ancestors_;
    std::map<const SceneObject*, int> ancestorIndex_;
    BroadPhaseGrid grid_;  // items are entry indices
    std::vector<uint32_t> candidates_;  // reused by each query
    bool gridStale_ = true;  // entries were added or removed since the grid was built
    bool uncomputed_ = false;  // some entry was added and has no geometry yet
    bool walked_ = false;  // walkedStamp_ holds a full pass
    uint64_t walkedStamp_ = 0;  // the engine's ChangeStamp() at the last full pass
    uint64_t changeClock_ = 1;
    uint32_t pass_ = 1;
    bool rebindAll_ = false;
    bool handedOver_ = true;  // something was handed to Box2D since its last step
    uint64_t simulatedSteps_ = 0;
    std::array<uint32_t, 32> ignore_{};
    bool shuttingDown_ = false;
    const Engine* engine_ = nullptr;  // the one it was made in
    PhysicsSettings ownSettings_;  // of a world made outside any engine
    const PhysicsSettings* settings_ = &ownSettings_;
    ColliderFieldTable* fields_ = &ColliderFieldTable::Current();  // its engine's
    uint64_t ChangeStamp() const { return engine_ ? engine_->ChangeStamp() : 0; }
};

}  // namespace engine
