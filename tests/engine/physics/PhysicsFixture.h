/*
 * Gives physics tests a base class that adds the world when the fixture is constructed and static
 * helpers that build objects. Box, Circle and Body go through Object, which sets a local position,
 * so a child is placed relative to its parent. The helpers return components by reference and run
 * no frame, so a test can still change fields before the first step.
 */
#pragma once
// An engine with a PhysicsWorld and small builders for the objects physics tests use.
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/support/EngineFixture.h"

namespace physics_test {

class PhysicsTest : public testing_support::EngineTest {
protected:
    // The engine member comes from the base class, which is constructed first. In
    // engine::PhysicsWorld the name before the colons still means the namespace, since that lookup
    // skips variables.
    PhysicsTest() : world(engine.AddSubsystem<engine::PhysicsWorld>()) {}

    /// One physics step per frame makes step counts easy to read.
    void OneStepPerFrame() { engine.GetTime().fixedDeltaTime = static_cast<float>(host.FrameTime()); }

    static engine::SceneObject& Object(const std::string& name, engine::Vec2 position,
                                       engine::SceneObject* parent = nullptr) {
        auto& o = engine::SceneObject::Create(name, parent);
        o.GetTransform().SetLocalPosition(position);
        return o;
    }
    static engine::BoxCollider2D& Box(const std::string& name, engine::Vec2 position, engine::Vec2 size = {1, 1},
                                      engine::SceneObject* parent = nullptr) {
        auto& box = Object(name, position, parent).AddComponent<engine::BoxCollider2D>();
        box.size = size;
        return box;
    }
    static engine::CircleCollider2D& Circle(const std::string& name, engine::Vec2 position, float radius) {
        auto& circle = Object(name, position).AddComponent<engine::CircleCollider2D>();
        circle.radius = radius;
        return circle;
    }
    /// A box collider with a rigid body of the given type.
    static engine::Rigidbody2D& Body(const std::string& name, engine::Vec2 position, engine::RigidbodyType2D type,
                                     engine::Vec2 size = {1, 1}) {
        auto& o = Object(name, position);
        auto& rb = o.AddComponent<engine::Rigidbody2D>();
        rb.bodyType = type;
        o.AddComponent<engine::BoxCollider2D>().size = size;
        return rb;
    }
    // World position, so it also holds for a component below a parent.
    static engine::Vec2 Position(const engine::Component& c) { return c.GetTransform().Position().XY(); }

    engine::PhysicsWorld& world;
};

}  // namespace physics_test
