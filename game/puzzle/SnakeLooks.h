#pragma once
// The pictures of the segments: each segment's sprite, flips and rotation from where its
// neighbours are (head, straight pieces, corners, tail), and the straight pieces drawn while a step
// runs. Nothing here feeds back into the rules.
#include <cstddef>

namespace engine {
class SpriteRenderer;
}

namespace game {

class SnakeBody;
class SnakeController;
struct SnakeSpriteSet;

class SnakeLooks {
public:
    SnakeLooks(SnakeController& snake, SnakeBody& body) : snake_(snake), body_(body) {}

    /// SnakeController::UpdateVisuals.
    void UpdateVisuals();
    /// SnakeController::GoStraight.
    void GoStraight(bool exceptionTail);

private:
    /// Segment `i`'s renderer, its flips cleared, or none; and the sprite set its colour draws from.
    engine::SpriteRenderer* FreshRenderer(std::size_t i) const;
    const SnakeSpriteSet& SetOf(std::size_t i) const;

    SnakeController& snake_;
    SnakeBody& body_;
};

}  // namespace game
