/*
 * Carries rigid body state into Box2D before a step and back to the transforms after it. The
 * applied and last values kept on each Rigidbody2D record what both sides last agreed on, so a
 * difference means game code changed something that Box2D must be told. SyncBodies stores the
 * pre-step position and turns move targets into velocities; WriteBack builds on both and has to
 * follow it in the same step. Sleeping dynamic bodies are woken around a body that jumps, since
 * Box2D would not simulate them otherwise.
 */
#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody2D.h"

// Rigid bodies to Box2D before the step (type, mass, velocities, constraints, moves made by game
// code) and their poses back to the transforms after it.

namespace engine {

namespace {

constexpr float kRadToDeg = 180.f / 3.14159265358979323846f;

b2BodyType ToBox2D(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Dynamic: return b2_dynamicBody;
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
    }
    return b2_staticBody;
}

}  // namespace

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
            handedOver_ = true;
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
        // SetType makes Box2D recompute the mass from the fixtures, so the configured mass must be
        // applied again.
        if (rb->bodyType != rb->appliedType_) {
            body->SetType(ToBox2D(rb->bodyType));
            handedOver_ = true;
            rb->appliedType_ = rb->bodyType;
            rb->massDirty_ = true;
        }
        if (rb->gravityScale != rb->appliedGravityScale_) {
            body->SetGravityScale(rb->gravityScale);
            body->SetAwake(true);
            handedOver_ = true;
            rb->appliedGravityScale_ = rb->gravityScale;
        }
        if (rb->mass != rb->appliedMass_) rb->massDirty_ = true;
        // appliedVelocity_ is what was last handed over or published by WriteBack, so a difference
        // comes from game code and overrides Box2D's value.
        if (rb->velocity.x != rb->appliedVelocity_.x || rb->velocity.y != rb->appliedVelocity_.y) {
            body->SetLinearVelocity({rb->velocity.x, rb->velocity.y});
            rb->appliedVelocity_ = rb->velocity;
            handedOver_ = true;
        }
        if (rb->angularVelocity != rb->appliedAngularVelocity_) {
            body->SetAngularVelocity(rb->angularVelocity * kDegToRad);
            rb->appliedAngularVelocity_ = rb->angularVelocity;
            handedOver_ = true;
        }
        if (rb->constraints != rb->appliedConstraints_) {
            if (body->IsFixedRotation() != fixedRotation) {
                body->SetFixedRotation(fixedRotation);
                rb->massDirty_ = true;
            }
            rb->appliedConstraints_ = rb->constraints;
            body->SetAwake(true);
            handedOver_ = true;
        }
        if (position.x != rb->lastPosition_.x || position.y != rb->lastPosition_.y || rotation != rb->lastRotation_) {
            // Game code moved the transform: the body jumps there.
            WakeTouching(body);
            // With the rotation untouched the body keeps its own angle, as converting degrees back
            // could round it. Neighbours are woken twice: those at the old place before
            // SetTransform, those at the new one after it.
            const float angle = rotation == rb->lastRotation_ ? rb->bodyAngle_ : rotation * kDegToRad;
            body->SetTransform({position.x, position.y}, angle);
            handedOver_ = true;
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
        // Moving from x = 1 to 4 in 0.02 s takes a velocity of 150. It replaces the zero of a
        // frozen axis too; WriteBack puts that axis back.
        if (rb->moveTarget_ && dt > 0) {
            rb->velocityBeforeMove_ = {v.x, v.y};  // restored after the step
            v = {(rb->moveTarget_->x - rb->preStepPosition_.x) / dt,
                 (rb->moveTarget_->y - rb->preStepPosition_.y) / dt};
            // A sleeping body would not be moved, and one already at its target has velocity 0,
            // which does not wake it.
            body->SetAwake(true);
        }
        // Setting a velocity wakes a body: only when it changes.
        if (v.x != was.x || v.y != was.y) {
            body->SetLinearVelocity(v);
            handedOver_ = true;
        }
        if (HasConstraint(rb->constraints, RigidbodyConstraints2D::FreezeRotation) && body->GetAngularVelocity() != 0) {
            body->SetAngularVelocity(0);
            handedOver_ = true;
        }
    }
}

void PhysicsWorld::ApplyMass(Rigidbody2D& rb) {
    rb.massDirty_ = false;
    handedOver_ = true;
    // Tested before appliedMass_ is updated, so the warning comes once per new value. appliedMass_
    // keeps the requested mass, not the raised one, or SyncBodies would see a difference on each
    // step.
    if (rb.mass != rb.appliedMass_ && rb.mass < 1e-4f)
        Log::Warning("Rigidbody2D on " + rb.Object().ToString() + ": mass " + std::to_string(rb.mass) +
                     " is below 0.0001; using 0.0001");
    rb.appliedMass_ = rb.mass;
    b2Body* body = rb.body_;
    if (body->GetType() != b2_dynamicBody) return;
    // Box2D first derives mass and inertia from the fixtures, then the inertia is scaled to the
    // wanted mass: fixtures giving mass 2 and inertia 3 with a wanted mass of 5 end at inertia
    // 7.5. Without fixtures the inertia is 0 and torque does not turn the body.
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
        // The body lands exactly on the target, whatever the solver did, and gets back the
        // velocity it had before the move.
        if (rb->moveTarget_) {
            p = {rb->moveTarget_->x, rb->moveTarget_->y};
            v = {rb->velocityBeforeMove_.x, rb->velocityBeforeMove_.y};
            rb->moveTarget_.reset();
            corrected = true;
        }
        // Runs after the move target, so a frozen axis wins: from (1, 2) to a target (4, 6) with x
        // frozen, the body ends at (1, 6).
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
        handedOver_ |= corrected;

        Transform& t = rb->GetTransform();
        const bool moved = p.x != rb->preStepPosition_.x || p.y != rb->preStepPosition_.y;
        if (moved || angle != rb->bodyAngle_) {
            if (moved) t.SetPosition({p.x, p.y, t.Position().z});
            // Adds the turn instead of converting the whole angle: 90 degrees plus 0.1 radians
            // gives about 95.73.
            if (angle != rb->bodyAngle_) t.SetRotationZ(rb->lastRotation_ + (angle - rb->bodyAngle_) * kRadToDeg);
            // Read back, not copied from p, since a transform may return a slightly different
            // value after rounding, which SyncBodies would take for a move by game code.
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
// Sleeping bodies notice what moves around them

void PhysicsWorld::WakeTouching(b2Body* body) {
    // Has to run while the contacts still exist, so before the body is moved or destroyed.
    for (b2ContactEdge* ce = body->GetContactList(); ce; ce = ce->next)
        if (ce->other->GetType() == b2_dynamicBody) ce->other->SetAwake(true);
}

void PhysicsWorld::WakeOverlapping(b2Body* body) {
    struct Waker : b2QueryCallback {
        // Returning true goes on to the next fixture; boxes overlap more loosely than shapes, so a
        // body nearby may be woken without contact.
        bool ReportFixture(b2Fixture* f) override {
            if (f->GetBody()->GetType() == b2_dynamicBody) f->GetBody()->SetAwake(true);
            return true;
        }
    } waker;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            // Uses the body's current transform, so the body must already be at its new pose.
            // Shapes such as chains have several children, each with its own box.
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, body->GetTransform(), i);
            world_->QueryAABB(&waker, box);
        }
}

}  // namespace engine
