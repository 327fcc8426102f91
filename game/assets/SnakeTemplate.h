#pragma once
// The snake's object templates: the head (with the SnakeController and its field values), the two
// segment looks, the corner ghost and the ghost tail. Pictures are looked up by their logical keys
// ("Sprites/head.head_idle", "SpriteFrames/head.eatingImgs", ...) when a template is built; a
// missing picture leaves its field empty, so the snake also plays without art (headless tests).
//
// Geometry: every snake object sits at its cell anchor (corner + (1/3, 2/3)) and its 0.9 box
// collider is centred on the anchor, like every collider of the level (see LevelTemplate.h). The
// snake turns its head and tail by rotating their transforms in steps of 90°, and a square centred
// on the rotation point stays where it is. The head is tagged "Player", body segments "Wall"; both
// are on the layer "SnakeBody" with a kinematic rigid body, so traps see them and stones resting on
// them lock.
// Sprites are centred on the object (the anchor), and drawn only outside sprite masks, so that an
// exit passage's mask hides the snake as it enters.
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Resources.h"

namespace engine {
class SceneObject;
}

namespace game {

class SnakeTemplate {
public:
    SnakeTemplate() = delete;

    static constexpr engine::Vec2 kColliderOffset{0, 0};
    static constexpr engine::Vec2 kColliderSize{0.9f, 0.9f};
    static constexpr int kBodySortingOrder = 2;
    static constexpr int kHeadSortingOrder = 3;

    /// The head template (root name "Snake"): SnakeController, BodyPartInfo, SpriteRenderer,
    /// AnimSprite, box collider and kinematic rigid body.
    static std::shared_ptr<const engine::ObjectTemplate> Head();
    /// Segment template of look 1 or 2: sprite renderer, "Wall" collider on "SnakeBody",
    /// kinematic rigid body, BodyPartInfo with that look.
    static std::shared_ptr<const engine::ObjectTemplate> Segment(int look);
    /// A sprite renderer and an AnimSprite, for the corner animations.
    static std::shared_ptr<const engine::ObjectTemplate> Ghost();
    static std::shared_ptr<const engine::ObjectTemplate> GhostTail();

    /// Fills `root` as the head template does.
    static void BuildHead(engine::SceneObject& root);
};

}  // namespace game
