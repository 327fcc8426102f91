#pragma once
// The pictures the snake is drawn with.
#include <memory>
#include <vector>

namespace engine {
struct Sprite;
}

namespace game {

using SpriteRef = std::shared_ptr<const engine::Sprite>;
using SpriteList = std::vector<SpriteRef>;

/// The pictures of one segment look (look 1 also serves the head's set).
struct SnakeSpriteSet {
    SpriteRef tailHorizontal;
    SpriteRef bodyHorizontal;
    SpriteRef bodyVertical;
    SpriteRef bodyCorner_TopLeft;
    SpriteRef bodyCorner_TopRight;
    SpriteList spriteBody_bodyCorner_TopRight;  ///< frames of the corner ghost animations
    SpriteList spriteBody_bodyCorner_TopLeft;
};

}  // namespace game
