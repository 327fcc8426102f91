#pragma once
// Eating and growing: the apple goes, the body advances into its cell and a new tail appears
// where the old one was, in the look that alternates from segment to segment.
#include <memory>

#include "engine/core/Resources.h"

namespace engine {
class SceneObject;
}

namespace game {

class SnakeBody;
class SnakeController;

class SnakeGrowth {
public:
    SnakeGrowth(SnakeController& snake, SnakeBody& body) : snake_(snake), body_(body) {}

    /// The eating branch of the look-ahead: the apple goes and the snake grows into its cell.
    void EatApple(engine::SceneObject& apple);
    /// SnakeController::Grow: the growth step's tweens; their end runs the controller's follow-ups.
    void Grow();
    /// SnakeController::GetNextBodyTemplate.
    std::shared_ptr<const engine::ObjectTemplate> NextBodyTemplate();

private:
    SnakeController& snake_;
    SnakeBody& body_;
};

}  // namespace game
