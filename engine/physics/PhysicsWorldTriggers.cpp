/*
 * Rebuilds the set of overlapping pairs from scratch on each update and compares it with
 * contacts_, the set kept from the previous one. Pairs that vanished get exit hooks and pairs not
 * yet entered get enter hooks, exits first. Grid bounds narrow the candidates before the exact
 * shape test. Hooks may change the scene, so dispatch works from handles and copies and looks
 * things up again between calls.
 */
#include "engine/physics/PhysicsWorld.h"

#include <cmath>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

// Trigger contacts, found from the colliders' shapes after each step (Box2D makes none between
// kinematic and static bodies), and their enter and exit hooks.

namespace engine {

namespace {

/// Snapshot of the components of an object, so that hooks may add or remove components.
std::vector<Handle<Component>> ComponentsOf(SceneObject& o) {
    std::vector<Handle<Component>> out;
    out.reserve(o.ComponentCount());
    for (size_t i = 0; i < o.ComponentCount(); ++i) out.emplace_back(&o.ComponentAt(i));
    return out;
}

}  // namespace

void PhysicsWorld::UpdateTriggers() {
    std::vector<size_t> triggers;
    SyncTransforms();
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Collider& c = *entries_[i].collider;
        // A trigger awaiting destruction starts no pairs, so its entered contacts drop out of
        // `now` and exit below.
        if (c.isTrigger && !c.IsPendingDestroy()) triggers.push_back(i);
    }
    if (!triggers.empty() && (gridStale_ || grid_.NeedsRebuild())) RebuildGrid();
    std::map<PairKey, TriggerPair> now;
    std::vector<uint32_t> near;
    for (size_t ti : triggers) {
        const Entry& t = entries_[ti];
        const int tLayer = t.object->Layer();
        // The grid names every collider whose bounds may touch the trigger's.
        near.clear();
        const Vec2 lo = t.world.boundsMin, hi = t.world.boundsMax;
        // Bounds with NaN or infinity can't be looked up in the grid, so such a trigger is tested
        // against every entry.
        if (std::isfinite(lo.x) && std::isfinite(lo.y) && std::isfinite(hi.x) && std::isfinite(hi.y))
            grid_.Visit(lo, hi, [&near](uint32_t j) { near.push_back(j); });
        else
            for (uint32_t j = 0; j < entries_.size(); ++j) near.push_back(j);
        for (uint32_t j : near) {
            if (j == ti) continue;
            const Entry& x = entries_[j];
            // A pair needs a rigid body on at least one side, and two colliders of the same body
            // don't trigger each other.
            if (!t.body && !x.body) continue;
            if (t.body && t.body == x.body) continue;
            const Collider& xc = *x.collider;
            if (xc.isTrigger && x.id < t.id) continue;  // found from the other side
            if (xc.IsPendingDestroy() || Ignored(tLayer, x.object->Layer())) continue;
            if (!t.world.BoundsOverlap(x.world.boundsMin, x.world.boundsMax)) continue;
            if (!Shape2D::Overlap(t.world, x.world)) continue;
            // Lower id first, so a pair has one key from either side: trigger 7 over collider 3
            // gives {3, 7}, with collider 3 as `a`.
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
        // Carrying the flag over keeps a lasting contact from entering again at each update.
        if (was == contacts_.end() || !was->second.entered) enters.emplace_back(key, pair);
        else pair.entered = true;
    }
    // Stored before any hook runs, because Dispatch looks enter pairs up in contacts_.
    contacts_ = std::move(now);
    for (auto& [key, pair] : exits) Dispatch(key, pair, false);
    for (auto& [key, pair] : enters) Dispatch(key, pair, true);
}

void PhysicsWorld::Dispatch(const PairKey& key, const TriggerPair& pair, bool enter) {
    if (enter) {
        auto it = contacts_.find(key);
        if (it == contacts_.end()) return;  // ended meanwhile by a hook
        // Set before the hooks run, so a contact whose enter hooks stop partway still gets its
        // exit.
        it->second.entered = true;
    }
    const Handle<Collider> sides[2][2] = {{pair.a, pair.b}, {pair.b, pair.a}};
    for (auto& side : sides) {
        Collider* self = side[0].Get();
        if (!self) return;
        for (const Handle<Component>& h : ComponentsOf(self->Object())) {
            // Fetched anew for each component, since the previous hook may have destroyed either
            // collider.
            Collider* other = side[1].Get();
            if (!side[0].Get() || !other) return;
            if (enter && !contacts_.contains(key)) return;  // ended meanwhile by a hook
            Component* component = h.Get();
            if (!component) continue;
            if (enter) LifecycleAccess::TriggerEnter(*component, *other);
            else LifecycleAccess::TriggerExit(*component, *other);
        }
    }
}

}  // namespace engine
