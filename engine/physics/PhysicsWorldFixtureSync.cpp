#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody2D.h"

// Colliders to Box2D fixtures: each on the body of its rigid body, or on a static body of its own,
// rebuilt only when its body-space shape or body changed.

namespace engine {

namespace {

/// Body-space shape changes below this (world units, radians) do not rebuild a fixture: they are
/// the rounding of poses computed back and forth.
constexpr float kFixtureTolerance = 1e-5f;
/// Box2D keeps a skin of b2_polygonRadius around polygons and lets resting skins sink in by
/// b2_linearSlop; boxes are built that much smaller so that a resting box sits b2_linearSlop above
/// what holds it, without overlapping it.
constexpr float kBoxInset = b2_polygonRadius - b2_linearSlop;
/// Shapes thinner than this get no fixture (they have no area to collide with).
constexpr float kMinExtent = 1e-4f;

bool Near(float a, float b) { return std::fabs(a - b) <= kFixtureTolerance; }
bool Near(Vec2 a, Vec2 b) { return Near(a.x, b.x) && Near(a.y, b.y); }
bool Same(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }

bool Degenerate(const Shape2D& s) {
    return s.kind == Shape2D::Kind::Box ? (s.half.x < kMinExtent || s.half.y < kMinExtent) : s.radius < kMinExtent;
}

}  // namespace

void PhysicsWorld::SyncColliders() {
    if (ancestors_.size() > 2 * entries_.size() + 64) {
        // Records of parents that are gone pile up: start the records afresh.
        ancestors_.clear();
        ancestorIndex_.clear();
        for (Entry& e : entries_) e.computedAt = 0;
        uncomputed_ = true;
    }
    SyncTransforms();
    if (rebindAll_) {
        rebindAll_ = false;
        for (Entry& e : entries_) e.needsBind = true;
    }
    for (Entry& e : entries_) {
        if (e.needsBind) Bind(e);
        // A fixture synced from the same inputs is already right: most colliders sit still.
        FixtureInputs now = InputsOf(e);
        if (now == e.synced) continue;
        SyncFixture(e);
        now.fixture = e.fixture;
        e.synced = now;
    }
    for (Rigidbody2D* rb : bodies_)
        if (rb->massDirty_) ApplyMass(*rb);
}

PhysicsWorld::FixtureInputs PhysicsWorld::InputsOf(const Entry& e) {
    FixtureInputs in;
    in.computedAt = e.computedAt;
    in.body = e.body;
    if (e.body) {
        in.bodyBody = e.body->body_;
        in.bodyPosition = e.body->lastPosition_;
        in.bodyRotation = e.body->lastRotation_;
    }
    in.fixture = e.fixture;
    in.layer = e.object->Layer();
    in.trigger = e.collider->isTrigger;
    return in;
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
            handedOver_ = true;
            e.ownPosition = e.position;
            e.ownRotation = e.rotation;
        } else if (!Same(e.ownPosition, e.position) || e.ownRotation != e.rotation) {
            WakeTouching(e.ownBody);
            e.ownBody->SetTransform({e.position.x, e.position.y}, e.rotation * kDegToRad);
            handedOver_ = true;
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
            handedOver_ = true;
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
    handedOver_ = true;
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
    handedOver_ = true;
    if (e.body && e.body->body_ == e.fixtureBody) e.body->massDirty_ = true;
    e.fixture = nullptr;
    e.fixtureBody = nullptr;
}

void PhysicsWorld::DestroyOwnBody(Entry& e) {
    if (!e.ownBody) return;
    if (e.fixtureBody == e.ownBody) DestroyFixture(e);
    world_->DestroyBody(e.ownBody);
    handedOver_ = true;
    e.ownBody = nullptr;
}

}  // namespace engine
