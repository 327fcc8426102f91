#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {

constexpr float kRadToDeg = 180.f / 3.14159265358979323846f;
/// Body-space shape changes below this (world units, radians) do not rebuild a fixture: they are
/// the rounding of poses computed back and forth.
constexpr float kFixtureTolerance = 1e-5f;
/// Box2D keeps a skin of b2_polygonRadius around polygons and lets resting skins sink in by
/// b2_linearSlop; boxes are built that much smaller so that a resting box sits b2_linearSlop above
/// what holds it, without overlapping it.
constexpr float kBoxInset = b2_polygonRadius - b2_linearSlop;
/// Shapes thinner than this get no fixture (they have no area to collide with).
constexpr float kMinExtent = 1e-4f;

b2BodyType ToBox2D(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Dynamic: return b2_dynamicBody;
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
    }
    return b2_staticBody;
}

bool Near(float a, float b) { return std::fabs(a - b) <= kFixtureTolerance; }
bool Near(Vec2 a, Vec2 b) { return Near(a.x, b.x) && Near(a.y, b.y); }
bool Same(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
// The web toolchain's libc++ has no std::bit_cast.
uint32_t Bits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

Vec2 Dims(const Collider& c) {
    if (c.ShapeKind() == Shape2D::Kind::Box) return static_cast<const BoxCollider2D&>(c).size;
    return {static_cast<const CircleCollider2D&>(c).radius, 0};
}

bool Degenerate(const Shape2D& s) {
    return s.kind == Shape2D::Kind::Box ? (s.half.x < kMinExtent || s.half.y < kMinExtent) : s.radius < kMinExtent;
}

Collider* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }

/// Snapshot of the components of an object, so that hooks may add or remove components.
std::vector<Handle<Component>> ComponentsOf(SceneObject& o) {
    std::vector<Handle<Component>> out;
    out.reserve(o.ComponentCount());
    for (size_t i = 0; i < o.ComponentCount(); ++i) out.emplace_back(&o.ComponentAt(i));
    return out;
}

}  // namespace

/// Box2D contact filter: the layer matrix decides which fixtures collide.
class PhysicsWorld::LayerFilter : public b2ContactFilter {
public:
    explicit LayerFilter(const PhysicsWorld& world) : world_(world) {}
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
    world_.reset();  // frees every body and fixture
}

Vec2 PhysicsWorld::Gravity() const {
    const b2Vec2 g = world_->GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld::SetGravity(Vec2 gravity) {
    world_->SetGravity({gravity.x, gravity.y});
    for (Rigidbody2D* rb : bodies_)
        if (rb->body_) rb->body_->SetAwake(true);
}

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.world_) return;
    Entry e;
    e.collider = &c;
    e.object = &c.Object();
    e.id = c.CreationIndex();
    auto it = std::upper_bound(entries_.begin(), entries_.end(), e.id,
                               [](uint64_t id, const Entry& x) { return id < x.id; });
    const size_t at = static_cast<size_t>(it - entries_.begin());
    slots_.insert(slots_.begin() + static_cast<std::ptrdiff_t>(at), Slot{});
    entries_.insert(it, e);
    for (size_t i = at; i < entries_.size(); ++i) entries_[i].collider->entryIndex_ = i;
    c.world_ = this;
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
    for (Entry& e : entries_) {
        if (e.body != &rb) continue;
        e.fixture = nullptr;  // destroyed with the body
        e.fixtureBody = nullptr;
        e.body = nullptr;
        e.needsBind = true;
    }
    if (rb.body_) {
        WakeTouching(rb.body_);
        world_->DestroyBody(rb.body_);
        rb.body_ = nullptr;
    }
    std::erase(bodies_, &rb);
    rb.world_ = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Geometry cache

bool PhysicsWorld::Link::Matches(const SceneObject& o) const {
    // Bitwise, branch-free: every query runs this for every collider. (A -0 for 0 reads as a
    // change, which only costs a recomputation.)
    const Transform& t = o.GetTransform();
    const Vec3 p = t.LocalPosition();
    const Vec3 s = t.LocalScale();
    const uint32_t diff = (Bits(p.x) ^ Bits(px)) | (Bits(p.y) ^ Bits(py)) | (Bits(t.LocalRotationZ()) ^ Bits(rotation)) |
                          (Bits(s.x) ^ Bits(sx)) | (Bits(s.y) ^ Bits(sy));
    return (diff == 0) & (o.Parent() == parent);
}

void PhysicsWorld::Link::Read(const SceneObject& o) {
    const Transform& t = o.GetTransform();
    parent = o.Parent();
    px = t.LocalPosition().x;
    py = t.LocalPosition().y;
    rotation = t.LocalRotationZ();
    sx = t.LocalScale().x;
    sy = t.LocalScale().y;
}

int PhysicsWorld::AncestorRecord(const SceneObject* object) {
    if (!object) return -1;
    auto [it, added] = ancestorIndex_.try_emplace(object, static_cast<int>(ancestors_.size()));
    if (added) {
        Ancestor a;
        a.object = object;
        a.link.Read(*object);
        a.changedAt = ++changeClock_;
        ancestors_.push_back(a);
        const int parent = AncestorRecord(object->Parent());
        ancestors_[static_cast<size_t>(it->second)].parent = parent;
    }
    return it->second;
}

uint64_t PhysicsWorld::AncestorChange(int index) {
    // Only reached through the live child whose parent link matched, so the object is alive.
    Ancestor* a = &ancestors_[static_cast<size_t>(index)];
    if (a->checkedIn == pass_) return a->effective;
    a->checkedIn = pass_;
    if (!a->link.Matches(*a->object)) {
        if (a->link.parent != a->object->Parent()) rebindAll_ = true;
        a->link.Read(*a->object);
        a->changedAt = ++changeClock_;
        const int parent = AncestorRecord(a->link.parent);
        a = &ancestors_[static_cast<size_t>(index)];
        a->parent = parent;
    }
    const int parent = a->parent;
    const uint64_t above = parent >= 0 ? AncestorChange(parent) : 0;
    a = &ancestors_[static_cast<size_t>(index)];
    a->effective = std::max(a->changedAt, above);
    return a->effective;
}

bool PhysicsWorld::Stale(Entry& e) {
    const Collider& c = *e.collider;
    const float* dims = c.ShapeKind() == Shape2D::Kind::Box ? &static_cast<const BoxCollider2D&>(c).size.x
                                                            : &static_cast<const CircleCollider2D&>(c).radius;
    const uint32_t diff = (Bits(c.offset.x) ^ Bits(e.offset.x)) | (Bits(c.offset.y) ^ Bits(e.offset.y)) |
                          (Bits(dims[0]) ^ Bits(e.dims.x)) |
                          (c.ShapeKind() == Shape2D::Kind::Box ? Bits(dims[1]) ^ Bits(e.dims.y) : 0u);
    if ((diff != 0) | (e.computedAt == 0) || !e.link.Matches(*e.object)) return true;
    if (e.ancestor < 0) return false;
    const Ancestor& a = ancestors_[static_cast<size_t>(e.ancestor)];
    return (a.checkedIn == pass_ ? a.effective : AncestorChange(e.ancestor)) > e.computedAt;
}

void PhysicsWorld::Recompute(Entry& e) {
    const Collider& c = *e.collider;
    if (e.link.parent != e.object->Parent() || e.computedAt == 0) e.needsBind = true;
    e.link.Read(*e.object);
    e.ancestor = AncestorRecord(e.link.parent);
    // Brings the ancestors' records up to now, so that a later change of theirs reads as newer.
    if (e.ancestor >= 0) AncestorChange(e.ancestor);
    e.computedAt = ++changeClock_;
    const Transform& t = e.object->GetTransform();
    e.position = t.Position().XY();
    e.rotation = t.RotationZ();
    e.scale = t.LossyScale().XY();
    e.offset = c.offset;
    e.dims = Dims(c);
    e.local = c.LocalShape(e.scale);
    e.world = e.local.Placed(e.position, e.rotation);
}

void PhysicsWorld::SyncTransforms() {
    const uint64_t stamp = Transform::ChangeStamp();
    BeginPass();
    for (size_t i = 0; i < entries_.size(); ++i) {
        Refresh(entries_[i]);
        WriteSlot(i);
    }
    walked_ = true;
    walkedStamp_ = stamp;
    uncomputed_ = false;
}

void PhysicsWorld::WriteSlot(size_t i) {
    const Entry& e = entries_[i];
    Slot& slot = slots_[i];
    slot = {e.world.boundsMin, e.world.boundsMax, 1u << (e.object->Layer() & 31)};
    ColliderFields::SetSeen(e.collider->fieldRow_, e.offset, e.dims);
    if (!gridStale_) grid_.Move(static_cast<uint32_t>(i), slot.min, slot.max);
}

void PhysicsWorld::PrepareQuery() {
    BeginPass();
    if (uncomputed_) {
        uncomputed_ = false;
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].computedAt == 0) {
                Recompute(entries_[i]);
                WriteSlot(i);
            }
    }
    if (Physics2D::autoSyncTransforms) {
        const uint64_t stamp = Transform::ChangeStamp();
        if (!walked_ || stamp != walkedStamp_) {
            // Something moved, turned, scaled, changed layer, parent or activity: look at all.
            for (size_t i = 0; i < entries_.size(); ++i) {
                Refresh(entries_[i]);
                WriteSlot(i);
            }
            walked_ = true;
            walkedStamp_ = stamp;
        } else {
            // Poses, layers and parents are as at the last full pass; only a collider's own
            // fields can have changed since.
            if (ColliderFields::AnyChanged())
                ColliderFields::ForEachChanged([this](uint32_t row) {
                    const Collider& c = ColliderFields::Owner(row);
                    if (c.world_ == this) {
                        Recompute(entries_[c.entryIndex_]);
                        WriteSlot(c.entryIndex_);
                    } else if (!c.world_) {
                        ColliderFields::MarkSeen(row);  // computed afresh once registered
                    }
                });
        }
    }
    if (gridStale_ || grid_.NeedsRebuild()) RebuildGrid();
}

void PhysicsWorld::RebuildGrid() {
    std::vector<Bounds2D> bounds(slots_.size());
    for (size_t i = 0; i < slots_.size(); ++i) bounds[i] = {slots_[i].min, slots_[i].max};
    grid_.Rebuild(bounds);
    gridStale_ = false;
}

// ---------------------------------------------------------------------------------------------
// Queries

template <class F>
void PhysicsWorld::ForEachCandidate(LayerMask mask, Vec2 min, Vec2 max, F&& visit, const Vec2* segment) {
    const bool triggers = Physics2D::queriesHitTriggers;
    PrepareQuery();
    candidates_.clear();
    auto add = [this](uint32_t i) { candidates_.push_back(i); };
    if (!std::isfinite(min.x) || !std::isfinite(min.y) || !std::isfinite(max.x) || !std::isfinite(max.y)) {
        // No cells to pick: every collider meets the tests below.
        for (uint32_t i = 0; i < entries_.size(); ++i) add(i);
    } else {
        if (segment)
            grid_.VisitSegment(segment[0], segment[1], add);
        else
            grid_.Visit(min, max, add);
        std::sort(candidates_.begin(), candidates_.end());  // creation order
    }
    for (uint32_t i : candidates_) {
        const Slot& slot = slots_[i];
        if (!(mask & slot.layerBit)) continue;
        if (slot.min.x > max.x || min.x > slot.max.x || slot.min.y > max.y || min.y > slot.max.y) continue;
        Entry& e = entries_[i];
        const Collider& c = *e.collider;
        if (c.IsPendingDestroy() || (c.isTrigger && !triggers)) continue;
        if (visit(e)) return;
    }
}

std::vector<RaycastHit2D> PhysicsWorld::RaycastAll(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
    std::vector<RaycastHit2D> hits;
    if (direction.SqrMagnitude() < 1e-12f || !(distance >= 0)) {
        Log::Warning("Physics2D.RaycastAll: no hits for a ray without direction or with a negative length");
        return hits;
    }
    const Vec2 dir = direction.Normalized();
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
        ignore_[a] |= 1u << b;
        ignore_[b] |= 1u << a;
    } else {
        ignore_[a] &= ~(1u << b);
        ignore_[b] &= ~(1u << a);
    }
    for (Entry& e : entries_)
        if (e.fixture) e.fixture->Refilter();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return Ignored(a, b);
}

// ---------------------------------------------------------------------------------------------
// The step

void PhysicsWorld::OnPhysicsStep(float dt) {
    SyncBodies(dt);
    SyncColliders();
    world_->Step(dt, kVelocityIterations, kPositionIterations);
    WriteBack();
    UpdateTriggers();
}

void PhysicsWorld::SyncBodies(float dt) {
    for (Rigidbody2D* rb : bodies_) {
        const Transform& t = rb->GetTransform();
        const Vec2 position = t.Position().XY();
        const float rotation = t.RotationZ();
        const bool fixedRotation = HasConstraint(rb->constraints, RigidbodyConstraints2D::FreezeRotation);
        if (!rb->body_) {
            b2BodyDef def;
            def.type = ToBox2D(rb->bodyType);
            def.position = {position.x, position.y};
            def.angle = rotation * kDegToRad;
            def.linearVelocity = {rb->velocity.x, rb->velocity.y};
            def.angularVelocity = rb->angularVelocity * kDegToRad;
            def.gravityScale = rb->gravityScale;
            def.fixedRotation = fixedRotation;
            def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
            rb->body_ = world_->CreateBody(&def);
            rb->appliedType_ = rb->bodyType;
            rb->appliedGravityScale_ = rb->gravityScale;
            rb->appliedVelocity_ = rb->velocity;
            rb->appliedAngularVelocity_ = rb->angularVelocity;
            rb->appliedConstraints_ = rb->constraints;
            rb->lastPosition_ = position;
            rb->lastRotation_ = rotation;
            rb->bodyAngle_ = def.angle;
            rb->massDirty_ = true;
            WakeOverlapping(rb->body_);
            continue;
        }
        b2Body* body = rb->body_;
        if (rb->bodyType != rb->appliedType_) {
            body->SetType(ToBox2D(rb->bodyType));
            rb->appliedType_ = rb->bodyType;
            rb->massDirty_ = true;
        }
        if (rb->gravityScale != rb->appliedGravityScale_) {
            body->SetGravityScale(rb->gravityScale);
            body->SetAwake(true);
            rb->appliedGravityScale_ = rb->gravityScale;
        }
        if (rb->mass != rb->appliedMass_) rb->massDirty_ = true;
        if (rb->velocity.x != rb->appliedVelocity_.x || rb->velocity.y != rb->appliedVelocity_.y) {
            body->SetLinearVelocity({rb->velocity.x, rb->velocity.y});
            rb->appliedVelocity_ = rb->velocity;
        }
        if (rb->angularVelocity != rb->appliedAngularVelocity_) {
            body->SetAngularVelocity(rb->angularVelocity * kDegToRad);
            rb->appliedAngularVelocity_ = rb->angularVelocity;
        }
        if (rb->constraints != rb->appliedConstraints_) {
            if (body->IsFixedRotation() != fixedRotation) {
                body->SetFixedRotation(fixedRotation);
                rb->massDirty_ = true;
            }
            rb->appliedConstraints_ = rb->constraints;
            body->SetAwake(true);
        }
        if (position.x != rb->lastPosition_.x || position.y != rb->lastPosition_.y || rotation != rb->lastRotation_) {
            // Game code moved the transform: the body jumps there.
            WakeTouching(body);
            const float angle = rotation == rb->lastRotation_ ? rb->bodyAngle_ : rotation * kDegToRad;
            body->SetTransform({position.x, position.y}, angle);
            if (rb->bodyType != RigidbodyType2D::Static) body->SetAwake(true);
            WakeOverlapping(body);
            rb->lastPosition_ = position;
            rb->lastRotation_ = rotation;
            rb->bodyAngle_ = angle;
        }
    }
    // Constraints hold from the start of the step: frozen axes lose their velocity, and a move
    // target sets the velocity that reaches it.
    for (Rigidbody2D* rb : bodies_) {
        b2Body* body = rb->body_;
        if (body->GetType() == b2_staticBody) {
            rb->moveTarget_.reset();
            continue;
        }
        rb->preStepPosition_ = {body->GetPosition().x, body->GetPosition().y};
        const b2Vec2 was = body->GetLinearVelocity();
        b2Vec2 v = was;
        if (HasConstraint(rb->constraints, RigidbodyConstraints2D::FreezePositionX)) v.x = 0;
        if (HasConstraint(rb->constraints, RigidbodyConstraints2D::FreezePositionY)) v.y = 0;
        if (rb->moveTarget_ && dt > 0) {
            rb->velocityBeforeMove_ = {v.x, v.y};  // restored after the step
            v = {(rb->moveTarget_->x - rb->preStepPosition_.x) / dt, (rb->moveTarget_->y - rb->preStepPosition_.y) / dt};
            body->SetAwake(true);
        }
        // Setting a velocity wakes a body: only when it changes.
        if (v.x != was.x || v.y != was.y) body->SetLinearVelocity(v);
        if (HasConstraint(rb->constraints, RigidbodyConstraints2D::FreezeRotation) && body->GetAngularVelocity() != 0)
            body->SetAngularVelocity(0);
    }
}

void PhysicsWorld::SyncColliders() {
    if (ancestors_.size() > 2 * entries_.size() + 64) {
        // Records of parents that are gone pile up: start the records afresh.
        ancestors_.clear();
        ancestorIndex_.clear();
        for (Entry& e : entries_) e.computedAt = 0;
    }
    SyncTransforms();
    if (rebindAll_) {
        rebindAll_ = false;
        for (Entry& e : entries_) e.needsBind = true;
    }
    for (Entry& e : entries_) {
        if (e.needsBind) Bind(e);
        SyncFixture(e);
    }
    for (Rigidbody2D* rb : bodies_)
        if (rb->massDirty_) ApplyMass(*rb);
}

void PhysicsWorld::Bind(Entry& e) {
    e.needsBind = false;
    Rigidbody2D* found = nullptr;
    for (const SceneObject* o = e.object; o && !found; o = o->Parent())
        for (size_t i = 0; i < o->ComponentCount() && !found; ++i)
            if (auto* rb = dynamic_cast<Rigidbody2D*>(&o->ComponentAt(i)); rb && rb->world_ == this) found = rb;
    if (found == e.body) return;
    DestroyFixture(e);
    e.body = found;
    if (found) DestroyOwnBody(e);
}

void PhysicsWorld::SyncFixture(Entry& e) {
    const Collider& c = *e.collider;
    if (c.isTrigger || Degenerate(e.local)) {
        DestroyFixture(e);
        DestroyOwnBody(e);
        return;
    }
    b2Body* body = nullptr;
    Shape2D shape = e.local;  // in body space
    if (e.body) {
        body = e.body->body_;
        if (e.object != &e.body->Object()) {
            // Below the body's object: its pose relative to the body's.
            const float r = -e.body->lastRotation_ * kDegToRad;
            const float cs = std::cos(r), sn = std::sin(r);
            const Vec2 d = e.world.center - e.body->lastPosition_;
            const Vec2 centre{cs * d.x - sn * d.y, sn * d.x + cs * d.y};
            shape = e.local.kind == Shape2D::Kind::Box
                        ? Shape2D::Box(centre, e.local.half, e.rotation - e.body->lastRotation_)
                        : Shape2D::Circle(centre, e.local.radius);
        }
    } else {
        if (!e.ownBody) {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = {e.position.x, e.position.y};
            def.angle = e.rotation * kDegToRad;
            e.ownBody = world_->CreateBody(&def);
            e.ownPosition = e.position;
            e.ownRotation = e.rotation;
        } else if (!Same(e.ownPosition, e.position) || e.ownRotation != e.rotation) {
            WakeTouching(e.ownBody);
            e.ownBody->SetTransform({e.position.x, e.position.y}, e.rotation * kDegToRad);
            WakeOverlapping(e.ownBody);
            e.ownPosition = e.position;
            e.ownRotation = e.rotation;
        }
        body = e.ownBody;
    }
    const int layer = e.object->Layer();
    if (e.fixture && e.fixtureBody == body && e.fixtureShape.kind == shape.kind &&
        Near(e.fixtureShape.center, shape.center) && Near(e.fixtureShape.axisX, shape.axisX) &&
        Near(e.fixtureShape.half, shape.half) && Near(e.fixtureShape.radius, shape.radius)) {
        if (layer != e.fixtureLayer) {
            e.fixtureLayer = layer;
            e.fixture->Refilter();
        }
        return;
    }
    DestroyFixture(e);
    b2PolygonShape polygon;
    b2CircleShape circle;
    b2FixtureDef def;
    if (shape.kind == Shape2D::Kind::Box) {
        const float hx = std::max(shape.half.x - kBoxInset, kMinExtent);
        const float hy = std::max(shape.half.y - kBoxInset, kMinExtent);
        polygon.SetAsBox(hx, hy, {shape.center.x, shape.center.y}, std::atan2(shape.axisX.y, shape.axisX.x));
        def.shape = &polygon;
    } else {
        circle.m_p = {shape.center.x, shape.center.y};
        circle.m_radius = shape.radius;
        def.shape = &circle;
    }
    def.density = 1;
    def.friction = 0.4f;
    def.restitution = 0;
    def.userData.pointer = reinterpret_cast<uintptr_t>(e.collider);
    e.fixture = body->CreateFixture(&def);
    e.fixtureBody = body;
    e.fixtureShape = shape;
    e.fixtureLayer = layer;
    if (e.body) e.body->massDirty_ = true;
    body->SetAwake(true);
    WakeOverlapping(body);
}

void PhysicsWorld::DestroyFixture(Entry& e) {
    if (!e.fixture) return;
    WakeTouching(e.fixtureBody);
    e.fixtureBody->DestroyFixture(e.fixture);
    if (e.body && e.body->body_ == e.fixtureBody) e.body->massDirty_ = true;
    e.fixture = nullptr;
    e.fixtureBody = nullptr;
}

void PhysicsWorld::DestroyOwnBody(Entry& e) {
    if (!e.ownBody) return;
    if (e.fixtureBody == e.ownBody) DestroyFixture(e);
    world_->DestroyBody(e.ownBody);
    e.ownBody = nullptr;
}

void PhysicsWorld::ApplyMass(Rigidbody2D& rb) {
    rb.massDirty_ = false;
    if (rb.mass != rb.appliedMass_ && rb.mass < 1e-4f)
        Log::Warning("Rigidbody2D on " + rb.Object().ToString() + ": mass " + std::to_string(rb.mass) +
                     " is below 0.0001; using 0.0001");
    rb.appliedMass_ = rb.mass;
    b2Body* body = rb.body_;
    if (body->GetType() != b2_dynamicBody) return;
    body->ResetMassData();
    b2MassData md;
    body->GetMassData(&md);
    const float mass = std::max(rb.mass, 1e-4f);
    if (md.mass > 0 && body->GetFixtureList()) {
        md.I *= mass / md.mass;
    } else {
        md.center = {0, 0};
        md.I = 0;
    }
    md.mass = mass;
    body->SetMassData(&md);
}

void PhysicsWorld::WriteBack() {
    for (Rigidbody2D* rb : bodies_) {
        b2Body* body = rb->body_;
        if (body->GetType() == b2_staticBody) continue;
        if (!body->IsAwake() && !rb->moveTarget_) continue;
        b2Vec2 p = body->GetPosition();
        b2Vec2 v = body->GetLinearVelocity();
        bool corrected = false;
        if (rb->moveTarget_) {
            p = {rb->moveTarget_->x, rb->moveTarget_->y};
            v = {rb->velocityBeforeMove_.x, rb->velocityBeforeMove_.y};
            rb->moveTarget_.reset();
            corrected = true;
        }
        if (HasConstraint(rb->constraints, RigidbodyConstraints2D::FreezePositionX)) {
            corrected |= p.x != rb->preStepPosition_.x;
            p.x = rb->preStepPosition_.x;
            v.x = 0;
        }
        if (HasConstraint(rb->constraints, RigidbodyConstraints2D::FreezePositionY)) {
            corrected |= p.y != rb->preStepPosition_.y;
            p.y = rb->preStepPosition_.y;
            v.y = 0;
        }
        const float angle = body->GetAngle();
        if (corrected) body->SetTransform(p, angle);
        if (v.x != body->GetLinearVelocity().x || v.y != body->GetLinearVelocity().y) body->SetLinearVelocity(v);

        Transform& t = rb->GetTransform();
        const bool moved = p.x != rb->preStepPosition_.x || p.y != rb->preStepPosition_.y;
        if (moved || angle != rb->bodyAngle_) {
            if (moved) t.SetPosition({p.x, p.y, t.Position().z});
            if (angle != rb->bodyAngle_) t.SetRotationZ(rb->lastRotation_ + (angle - rb->bodyAngle_) * kRadToDeg);
            rb->lastPosition_ = t.Position().XY();
            rb->lastRotation_ = t.RotationZ();
            rb->bodyAngle_ = angle;
        }
        rb->velocity = {v.x, v.y};
        rb->angularVelocity = body->GetAngularVelocity() * kRadToDeg;
        rb->appliedVelocity_ = rb->velocity;
        rb->appliedAngularVelocity_ = rb->angularVelocity;
    }
}

// ---------------------------------------------------------------------------------------------
// Trigger contacts

void PhysicsWorld::UpdateTriggers() {
    std::vector<size_t> triggers;
    SyncTransforms();
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Collider& c = *entries_[i].collider;
        if (c.isTrigger && !c.IsPendingDestroy()) triggers.push_back(i);
    }
    std::map<PairKey, TriggerPair> now;
    for (size_t ti : triggers) {
        const Entry& t = entries_[ti];
        const int tLayer = t.object->Layer();
        for (size_t j = 0; j < entries_.size(); ++j) {
            if (j == ti) continue;
            const Entry& x = entries_[j];
            if (!t.body && !x.body) continue;
            if (t.body && t.body == x.body) continue;
            const Collider& xc = *x.collider;
            if (xc.isTrigger && x.id < t.id) continue;  // found from the other side
            if (xc.IsPendingDestroy() || Ignored(tLayer, x.object->Layer())) continue;
            if (!t.world.BoundsOverlap(x.world.boundsMin, x.world.boundsMax)) continue;
            if (!Shape2D::Overlap(t.world, x.world)) continue;
            const bool tFirst = t.id < x.id;
            const PairKey key = tFirst ? PairKey{t.id, x.id} : PairKey{x.id, t.id};
            now.emplace(key, tFirst ? TriggerPair{t.collider, x.collider} : TriggerPair{x.collider, t.collider});
        }
    }
    std::vector<std::pair<PairKey, TriggerPair>> exits, enters;
    for (auto& [key, pair] : contacts_)
        if (!now.contains(key) && pair.entered) exits.emplace_back(key, pair);
    for (auto& [key, pair] : now) {
        auto was = contacts_.find(key);
        if (was == contacts_.end() || !was->second.entered)
            enters.emplace_back(key, pair);
        else
            pair.entered = true;
    }
    contacts_ = std::move(now);
    for (auto& [key, pair] : exits) Dispatch(key, pair, false);
    for (auto& [key, pair] : enters) Dispatch(key, pair, true);
}

void PhysicsWorld::Dispatch(const PairKey& key, const TriggerPair& pair, bool enter) {
    if (enter) {
        auto it = contacts_.find(key);
        if (it == contacts_.end()) return;  // ended meanwhile by a hook
        it->second.entered = true;
    }
    const Handle<Collider> sides[2][2] = {{pair.a, pair.b}, {pair.b, pair.a}};
    for (auto& side : sides) {
        Collider* self = side[0].Get();
        if (!self) return;
        for (const Handle<Component>& h : ComponentsOf(self->Object())) {
            Collider* other = side[1].Get();
            if (!side[0].Get() || !other) return;
            if (enter && !contacts_.contains(key)) return;  // ended meanwhile by a hook
            Component* component = h.Get();
            if (!component) continue;
            if (enter)
                LifecycleAccess::TriggerEnter(*component, *other);
            else
                LifecycleAccess::TriggerExit(*component, *other);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Sleeping bodies notice what moves around them

void PhysicsWorld::WakeTouching(b2Body* body) {
    for (b2ContactEdge* ce = body->GetContactList(); ce; ce = ce->next)
        if (ce->other->GetType() == b2_dynamicBody) ce->other->SetAwake(true);
}

void PhysicsWorld::WakeOverlapping(b2Body* body) {
    struct Waker : b2QueryCallback {
        bool ReportFixture(b2Fixture* f) override {
            if (f->GetBody()->GetType() == b2_dynamicBody) f->GetBody()->SetAwake(true);
            return true;
        }
    } waker;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, body->GetTransform(), i);
            world_->QueryAABB(&waker, box);
        }
}

}  // namespace engine
