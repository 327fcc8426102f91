#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cstring>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider.h"

// The geometry cache that queries read: each collider's world shape, recomputed only when its
// fields, its object's pose or an ancestor's changed, and the grid over the bounds.

namespace engine {

namespace {

// The web toolchain's libc++ has no std::bit_cast.
uint32_t Bits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}
/// Bitwise, so that NaN bounds read as unchanged and -0 as a change (which only costs a move).
bool Same(Vec2 a, Vec2 b) { return (Bits(a.x) == Bits(b.x)) & (Bits(a.y) == Bits(b.y)); }

Vec2 Dims(const Collider& c) {
    if (c.ShapeKind() == Shape2D::Kind::Box) return static_cast<const BoxCollider2D&>(c).size;
    return {static_cast<const CircleCollider2D&>(c).radius, 0};
}

}  // namespace

bool PhysicsWorld::Link::Matches(const SceneObject& o) const {
    // Bitwise, branch-free: every query runs this for every collider. (A -0 for 0 reads as a
    // change, which only costs a recomputation.)
    const Transform& t = o.GetTransform();
    const Vec3 p = t.LocalPosition();
    const Vec3 s = t.LocalScale();
    const uint32_t diff = (Bits(p.x) ^ Bits(px)) | (Bits(p.y) ^ Bits(py)) |
                          (Bits(t.LocalRotationZ()) ^ Bits(rotation)) | (Bits(s.x) ^ Bits(sx)) | (Bits(s.y) ^ Bits(sy));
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
    BeginPass();
    CatchUp();
}

void PhysicsWorld::WriteSlot(size_t i) {
    const Entry& e = entries_[i];
    Slot& slot = slots_[i];
    // Most colliders stay put from pass to pass: the grid then has nothing to do.
    const bool moved = !Same(slot.min, e.world.boundsMin) || !Same(slot.max, e.world.boundsMax);
    slot = {e.world.boundsMin, e.world.boundsMax, 1u << (e.object->Layer() & 31)};
    e.collider->fieldTable_->SetSeen(e.collider->fieldRow_, e.offset, e.dims);
    if (moved && !gridStale_) grid_.Move(static_cast<uint32_t>(i), slot.min, slot.max);
}

void PhysicsWorld::ComputeNew() {
    if (!uncomputed_) return;
    uncomputed_ = false;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].computedAt == 0) {
            Recompute(entries_[i]);
            WriteSlot(i);
        }
}

void PhysicsWorld::CatchUp() {
    ComputeNew();
    const uint64_t stamp = ChangeStamp();
    if (!walked_ || stamp != walkedStamp_) {
        // Something moved, turned, scaled, changed layer, parent or activity: look at all.
        for (size_t i = 0; i < entries_.size(); ++i) {
            Refresh(entries_[i]);
            WriteSlot(i);
        }
        walked_ = true;
        walkedStamp_ = stamp;
    } else if (fields_->AnyChanged()) {
        // Poses, layers and parents are as at the last full pass; only a collider's own fields
        // can have changed since.
        fields_->ForEachChanged([this](uint32_t row) {
            const Collider& c = fields_->Owner(row);
            if (c.world_ == this) {
                Recompute(entries_[c.entryIndex_]);
                WriteSlot(c.entryIndex_);
            } else if (!c.world_) {
                fields_->MarkSeen(row);  // computed afresh once registered
            }
        });
    }
}

void PhysicsWorld::PrepareQuery() {
    BeginPass();
    if (settings_->autoSyncTransforms) CatchUp();
    else ComputeNew();
    if (gridStale_ || grid_.NeedsRebuild()) RebuildGrid();
}

void PhysicsWorld::RebuildGrid() {
    std::vector<Bounds2D> bounds(slots_.size());
    for (size_t i = 0; i < slots_.size(); ++i) bounds[i] = {slots_[i].min, slots_[i].max};
    grid_.Rebuild(bounds);
    gridStale_ = false;
}

}  // namespace engine
