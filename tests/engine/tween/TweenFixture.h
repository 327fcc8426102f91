#pragma once
// An engine with a tween manager and one object to move, stepped by the headless host at 60 Hz.
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

namespace testing_support {

class TweenTest : public EngineTest {
protected:
    static constexpr float kFrame = 1.f / 60.f;

    engine::TweenManager& manager = engine.AddSubsystem<engine::TweenManager>();
    engine::SceneObject& object = engine::SceneObject::Create("mover");

    engine::Vec3 Position() const { return object.GetTransform().Position(); }
    float X() const { return Position().x; }
};

}  // namespace testing_support
