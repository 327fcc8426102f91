#pragma once
// The corner ghosts: a pool of animated pictures that play the corner frames where a segment turns
// during a step, for the length of the head's tween, and the ghost tail. Nothing here feeds back
// into the rules.
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "game/puzzle/SnakeSpriteSet.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace game {

class SnakeBody;
class SnakeController;

class SnakeGhosts {
public:
    SnakeGhosts(SnakeController& snake, SnakeBody& body) : snake_(snake), body_(body) {}

    /// SnakeController::InitializeGhostPool.
    void InitializeGhostPool();
    /// SnakeController::CreateGhost.
    void CreateGhost(int i, engine::Vec3 position);
    /// SnakeController::CreateGhostTrail.
    engine::SceneObject* CreateGhostTrail(engine::Vec3 position, const SpriteList& spriteList, float rotationZ);
    /// SnakeController::DisableGhostAfterTime.
    engine::Routine DisableGhostAfterTime(engine::Handle<engine::SceneObject> ghost, float delay, bool backPool);
    /// SnakeController::CreateGhostTail.
    void CreateGhostTail(engine::Transform& tail, bool flipX);

private:
    SnakeController& snake_;
    SnakeBody& body_;
};

}  // namespace game
