/*
 * Keeps the colliders and rigid bodies of an engine in lists sorted by creation index, answers ray
 * and overlap queries from them and runs the physics step. The lists entries_ and slots_ and each
 * collider's entryIndex_ share one numbering, so adding and removing change them together and mark
 * the grid stale. Queries go through ForEachCandidate, which narrows the entries down and leaves
 * the exact shape test to its caller. In a step, bodies and then colliders go to Box2D, and poses
 * come back before triggers are judged. handedOver_ makes a world at rest step once more after a
 * change.
 */
#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody2D.h"

// The world's registration, queries, layer matrix and step. The step's parts live beside it:
// PhysicsWorldColliderCache.cpp (the geometry queries read), PhysicsWorldBodySync.cpp (bodies to
// and from Box2D), PhysicsWorldFixtureSync.cpp (colliders to fixtures), PhysicsWorldTriggers.cpp.

namespace engine {

namespace {

Collider* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }

}  // namespace

/// Box2D contact filter: the layer matrix decides which fixtures collide.
class PhysicsWorld::LayerFilter : public b2ContactFilter {
public:
    explicit LayerFilter(const PhysicsWorld& world) : world_(world) {}
    // Box2D asks this when it is about to pair two fixtures or after a Refilter, not on each step,
    // so a change of the matrix has to refilter the fixtures.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return !world_.Ignored(ColliderOf(a)->Object().Layer(), ColliderOf(b)->Object().Layer());
    }

private:
    const PhysicsWorld& world_;
};

// ---------------------------------------------------------------------------------------------
// Registration

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(b2Vec2(0.f, -9.81f))), filter_(std::make_unique<LayerFilter>(*this)) {
    world_->SetContactFilter(filter_.get());
    if (!Engine::HasCurrent()) return;
    Engine& engine = Engine::Current();
    engine_ = &engine;
    settings_ = &engine.GetOrAddSubsystem<PhysicsSettings>();
    fields_ = &engine.GetOrAddSubsystem<ColliderFieldTable>();
    for (Rigidbody2D* rb : Engine::Current().FindAll<Rigidbody2D>())
        if (rb->IsActiveAndEnabled()) AddBody(*rb);
    for (Collider* c : Engine::Current().FindAll<Collider>())
        if (c->IsActiveAndEnabled()) AddCollider(*c);
}

PhysicsWorld::~PhysicsWorld() {
    shuttingDown_ = true;
    for (Entry& e : entries_) e.collider->world_ = nullptr;
    for (Rigidbody2D* rb : bodies_) {
        rb->world_ = nullptr;
        rb->body_ = nullptr;
    }
    entries_.clear();
    slots_.clear();
    bodies_.clear();
    // Reset here because member destruction runs in reverse order and would free filter_ while the
    // b2World still points to it.
    world_.reset();  // frees every body and fixture
}

Vec2 PhysicsWorld::Gravity() const {
    const b2Vec2 g = world_->GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld::SetGravity(Vec2 gravity) {
    world_->SetGravity({gravity.x, gravity.y});
    // Box2D does not wake sleeping bodies for new gravity, so without the loop below they would
    // stay where they rest.
    handedOver_ = true;
    for (Rigidbody2D* rb : bodies_)
        if (rb->body_) rb->body_->SetAwake(true);
}

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.world_) return;
    Entry e;
    e.collider = &c;
    e.object = &c.Object();
    e.id = c.CreationIndex();
    // Finds the first larger id: with ids 3, 7, 9 and a new 5 it points at 7, so the entry goes in
    // at 1 and the entries from 1 on are renumbered.
    auto it =
        std::upper_bound(entries_.begin(), entries_.end(), e.id, [](uint64_t id, const Entry& x) { return id < x.id; });
    const size_t at = static_cast<size_t>(it - entries_.begin());
    slots_.insert(slots_.begin() + static_cast<std::ptrdiff_t>(at), Slot{});
    entries_.insert(it, e);
    for (size_t i = at; i < entries_.size(); ++i) entries_[i].collider->entryIndex_ = i;
    c.world_ = this;
    // Grid items are entry indices, which the insertion shifted; the blank slot matches no mask
    // until the geometry is computed.
    gridStale_ = true;
    uncomputed_ = true;
}

void PhysicsWorld::RemoveCollider(Collider& c, bool notify) {
    assert(c.world_ == this);
    const size_t at = c.entryIndex_;
    assert(at < entries_.size() && entries_[at].collider == &c);
    DestroyFixture(entries_[at]);
    DestroyOwnBody(entries_[at]);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
    slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(at));
    gridStale_ = true;
    for (size_t i = at; i < entries_.size(); ++i) entries_[i].collider->entryIndex_ = i;
    c.world_ = nullptr;

    // Hooks may change the world, so the ended pairs are copied out and erased first; the hooks
    // then run with no iterator open and the collider already gone from the lists. The key holds
    // the lower index first, so the id can stand on either side.
    const uint64_t id = c.CreationIndex();
    std::vector<std::pair<PairKey, TriggerPair>> ended;
    for (auto it = contacts_.begin(); it != contacts_.end();) {
        if (it->first.first == id || it->first.second == id) {
            ended.emplace_back(*it);
            it = contacts_.erase(it);
        } else {
            ++it;
        }
    }
    if (!notify || shuttingDown_) return;
    for (auto& [key, pair] : ended)
        if (pair.entered) Dispatch(key, pair, false);
}

void PhysicsWorld::AddBody(Rigidbody2D& rb) {
    if (rb.world_) return;
    auto it = std::upper_bound(bodies_.begin(), bodies_.end(), rb.creationIndex_,
                               [](uint64_t id, const Rigidbody2D* x) { return id < x->creationIndex_; });
    bodies_.insert(it, &rb);
    rb.world_ = this;
    // Colliders on its object or below now belong to it.
    const SceneObject* owner = &rb.Object();
    for (Entry& e : entries_)
        for (const SceneObject* o = e.object; o; o = o->Parent())
            if (o == owner) e.needsBind = true;
}

void PhysicsWorld::RemoveBody(Rigidbody2D& rb) {
    assert(rb.world_ == this);
    // DestroyBody frees these fixtures, so pointers left in the entries would dangle; needsBind
    // marks the colliders to be attached anew.
    for (Entry& e : entries_) {
        if (e.body != &rb) continue;
        e.fixture = nullptr;  // destroyed with the body
        e.fixtureBody = nullptr;
        e.body = nullptr;
        e.needsBind = true;
    }
    if (rb.body_) {
        // The contact list disappears with the body, so neighbours are woken first.
        WakeTouching(rb.body_);
        world_->DestroyBody(rb.body_);
        handedOver_ = true;
        rb.body_ = nullptr;
    }
    std::erase(bodies_, &rb);
    rb.world_ = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Queries

template <class F>
void PhysicsWorld::ForEachCandidate(LayerMask mask, Vec2 min, Vec2 max, F&& visit, const Vec2* segment) {
    const bool triggers = settings_->queriesHitTriggers;
    // Has to come first, since it may rebuild the grid and slots read below. candidates_ is shared
    // by all queries, so a visitor must not start another one on this world.
    PrepareQuery();
    candidates_.clear();
    auto add = [this](uint32_t i) { candidates_.push_back(i); };
    if (!std::isfinite(min.x) || !std::isfinite(min.y) || !std::isfinite(max.x) || !std::isfinite(max.y)) {
        // No cells to pick: every collider meets the tests below.
        for (uint32_t i = 0; i < entries_.size(); ++i) add(i);
    } else {
        if (segment) grid_.VisitSegment(segment[0], segment[1], add);
        else grid_.Visit(min, max, add);
        // Entry indices follow creation order, so sorting them lets FirstOverlap stop at its first
        // match and still return the earliest-created collider.
        std::sort(candidates_.begin(), candidates_.end());  // creation order
    }
    for (uint32_t i : candidates_) {
        const Slot& slot = slots_[i];
        if (!(mask & slot.layerBit)) continue;
        // Touching bounds pass (a slot ending at x = 2 meets a query starting at 2), and so does
        // NaN, since each of these comparisons with it is false.
        if (slot.min.x > max.x || min.x > slot.max.x || slot.min.y > max.y || min.y > slot.max.y) continue;
        Entry& e = entries_[i];
        const Collider& c = *e.collider;
        if (c.IsPendingDestroy() || (c.isTrigger && !triggers)) continue;
        if (visit(e)) return;
    }
}

std::vector<RaycastHit2D> PhysicsWorld::RaycastAll(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
    std::vector<RaycastHit2D> hits;
    // A squared length of 1e-12 means a direction shorter than 0.000001 is refused; the negated
    // comparison also catches a NaN distance.
    BF_FAIL_IF_V(direction.SqrMagnitude() < 1e-12f || !(distance >= 0), hits,
                 "Physics2D.RaycastAll: no hits for a ray without direction or with a negative length");
    const Vec2 dir = direction.Normalized();
    // Keeps end finite: with an infinite distance, a direction component of 0 would give 0 * inf,
    // which is NaN. The exact test still gets the full distance.
    const float reach = std::min(distance, 1e7f);
    const Vec2 end = origin + dir * reach;
    const Vec2 min{std::min(origin.x, end.x), std::min(origin.y, end.y)};
    const Vec2 max{std::max(origin.x, end.x), std::max(origin.y, end.y)};
    const bool endless = std::isinf(distance);
    // A ray longer than its reach may hit beyond the end of the segment: then the whole rectangle.
    const Vec2 segment[2] = {origin, end};
    ForEachCandidate(
        mask, min, max,
        [&](Entry& e) {
            if (auto entry = e.world.Raycast(origin, dir, distance)) {
                // A hit at 4 on a ray of 10 gives 0.4; a ray of length 0 would divide 0 by 0.
                const float fraction = endless || distance == 0 ? 0.f : entry->distance / distance;
                hits.push_back({e.collider, entry->point, entry->normal, entry->distance, fraction});
            }
            return false;
        },
        distance <= reach ? segment : nullptr);
    // Candidates come in creation order, so a stable sort breaks distance ties by it.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
    return hits;
}

RaycastHit2D PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
    // Collects all hits, since candidates come by creation and not by distance; at equal distance
    // the earliest-created collider wins.
    auto hits = RaycastAll(origin, direction, distance, mask);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

template <class Test>
Collider* PhysicsWorld::FirstOverlap(LayerMask mask, const Shape2D& query, Test&& test) {
    Collider* found = nullptr;
    ForEachCandidate(mask, query.boundsMin, query.boundsMax, [&](Entry& e) {
        if (!test(e.world)) return false;
        found = e.collider;
        return true;
    });
    return found;
}

template <class Test>
std::vector<Collider*> PhysicsWorld::AllOverlaps(LayerMask mask, const Shape2D& query, Test&& test) {
    std::vector<Collider*> found;
    ForEachCandidate(mask, query.boundsMin, query.boundsMax, [&](Entry& e) {
        if (test(e.world)) found.push_back(e.collider);
        return false;
    });
    return found;
}

Collider* PhysicsWorld::OverlapCircle(Vec2 centre, float radius, LayerMask mask) {
    const Shape2D q = Shape2D::Circle(centre, radius);
    return FirstOverlap(mask, q, [&](const Shape2D& s) { return Shape2D::Overlap(s, q); });
}

std::vector<Collider*> PhysicsWorld::OverlapCircleAll(Vec2 centre, float radius, LayerMask mask) {
    const Shape2D q = Shape2D::Circle(centre, radius);
    return AllOverlaps(mask, q, [&](const Shape2D& s) { return Shape2D::Overlap(s, q); });
}

Collider* PhysicsWorld::OverlapBox(Vec2 centre, Vec2 size, float degrees, LayerMask mask) {
    const Shape2D q = Shape2D::Box(centre, size * 0.5f, degrees);
    return FirstOverlap(mask, q, [&](const Shape2D& s) { return Shape2D::Overlap(s, q); });
}

std::vector<Collider*> PhysicsWorld::OverlapBoxAll(Vec2 centre, Vec2 size, float degrees, LayerMask mask) {
    const Shape2D q = Shape2D::Box(centre, size * 0.5f, degrees);
    return AllOverlaps(mask, q, [&](const Shape2D& s) { return Shape2D::Overlap(s, q); });
}

Collider* PhysicsWorld::OverlapPoint(Vec2 point, LayerMask mask) {
    // The circle of radius 0 only supplies bounds for picking candidates; ContainsPoint decides.
    const Shape2D q = Shape2D::Circle(point, 0);
    return FirstOverlap(mask, q, [&](const Shape2D& s) { return s.ContainsPoint(point); });
}

std::vector<Collider*> PhysicsWorld::OverlapPointAll(Vec2 point, LayerMask mask) {
    const Shape2D q = Shape2D::Circle(point, 0);
    return AllOverlaps(mask, q, [&](const Shape2D& s) { return s.ContainsPoint(point); });
}

// ---------------------------------------------------------------------------------------------
// Layer matrix

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("Physics2D.IgnoreLayerCollision: layers must be 0..31, got " + std::to_string(a) + " and " +
                   std::to_string(b));
        return;
    }
    if (ignore) {
        // Both rows are kept in step: ignoring 3 and 8 sets bit 8 in row 3 and bit 3 in row 8, so
        // Ignored answers alike in either order.
        ignore_[a] |= 1u << b;
        ignore_[b] |= 1u << a;
    } else {
        ignore_[a] &= ~(1u << b);
        ignore_[b] &= ~(1u << a);
    }
    // Contacts that already exist are only filtered again when flagged, and handedOver_ makes sure
    // a step does it even at rest.
    for (Entry& e : entries_)
        if (e.fixture) e.fixture->Refilter();
    handedOver_ = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    // Ignored masks its arguments with 31, so without this check layer 32 would be answered as
    // layer 0.
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return Ignored(a, b);
}

// ---------------------------------------------------------------------------------------------
// The step

bool PhysicsWorld::AnyBodyAwake() const {
    for (const Rigidbody2D* rb : bodies_)
        if (rb->body_ && rb->body_->IsAwake()) return true;
    return false;
}

void PhysicsWorld::OnPhysicsStep(float dt) {
    // Creates the missing Box2D bodies, so from here on each listed body has one; WriteBack uses
    // it without a null check.
    SyncBodies(dt);
    SyncColliders();
    // At rest, Box2D's step would find no new contact, update none and move nothing: a level
    // where nothing moves steps nothing (the time step is fixed, so no step ratio changes either).
    if (handedOver_ || AnyBodyAwake()) {
        world_->Step(dt, kVelocityIterations, kPositionIterations);
        ++simulatedSteps_;
    }
    // Cleared before WriteBack, which sets it again when it corrects a body, so that the next step
    // runs.
    handedOver_ = false;
    WriteBack();
    UpdateTriggers();
}

}  // namespace engine
