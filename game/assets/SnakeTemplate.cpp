/*
 * Builds the object templates the snake is made of. Each factory wraps a builder function in a
 * shared template; the builder defines the layers, then puts a renderer on the root it is given,
 * plus physics for the head and segments, through the helpers at the top. The head's builder also
 * calls the segment and ghost factories and stores their templates in the controller, so the head
 * template alone carries what the snake needs to grow and animate.
 */
#include "game/assets/SnakeTemplate.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/DrawList.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/render/SpriteRenderer.h"
#include "game/puzzle/AnimSprite.h"
#include "game/world/BodyPartInfo.h"
#include "game/puzzle/SnakeController.h"
#include "game/world/GameLayers.h"

namespace game {

namespace {

// The key is the catalog's sprite prefix followed by the logical key.
SpriteRef Picture(const std::string& key) {
    return engine::Resources::Load<engine::Sprite>(engine::SpriteCatalog::kSpritePrefix + key);
}

// Keeps the catalog's frame order; a key without frames gives an empty list.
SpriteList Frames(const std::string& key) {
    SpriteList out;
    for (auto& f : engine::SpriteCatalog::Frames(key)) out.push_back(f);
    return out;
}

// The look number goes straight into the keys: look 2 reads "spriteSet2_Normal.bodyVertical" and
// its siblings. The two corner entries exist both as a still picture and as a list of frames.
SnakeSpriteSet SpriteSet(int look) {
    const std::string set = "spriteSet" + std::to_string(look) + "_Normal.";
    SnakeSpriteSet s;
    s.tailHorizontal = Picture(set + "tailHorizontal");
    s.bodyHorizontal = Picture(set + "bodyHorizontal");
    s.bodyVertical = Picture(set + "bodyVertical");
    s.bodyCorner_TopLeft = Picture(set + "bodyCorner_TopLeft");
    s.bodyCorner_TopRight = Picture(set + "bodyCorner_TopRight");
    s.spriteBody_bodyCorner_TopLeft = Frames(set + "spriteBody_bodyCorner_TopLeft");
    s.spriteBody_bodyCorner_TopRight = Frames(set + "spriteBody_bodyCorner_TopRight");
    return s;
}

// The sprite may be null, as for the corner ghost. Callers keep the renderer's reference when they
// need it later, as the head does for its controller.
engine::SpriteRenderer& AddSnakeRenderer(engine::SceneObject& o, SpriteRef sprite, int order) {
    auto& renderer = o.AddComponent<engine::SpriteRenderer>(std::move(sprite));
    renderer.sortingLayerName = GameLayers::kSortSnake;
    renderer.sortingOrder = order;
    renderer.maskInteraction = engine::MaskInteraction::VisibleOutsideMask;
    return renderer;
}

// The head and the segments share this, so their boxes stay equal in size. A kinematic body is
// moved by code, not by gravity or contacts.
void AddSegmentPhysics(engine::SceneObject& o) {
    auto& box = o.AddComponent<engine::BoxCollider2D>();
    box.offset = SnakeTemplate::kColliderOffset;
    box.size = SnakeTemplate::kColliderSize;
    auto& body = o.AddComponent<engine::Rigidbody2D>();
    body.bodyType = engine::RigidbodyType2D::Kinematic;
}

}  // namespace

// The builder captures `look` by value because the template outlives this call.
std::shared_ptr<const engine::ObjectTemplate> SnakeTemplate::Segment(int look) {
    return std::make_shared<const engine::ObjectTemplate>(
        engine::ObjectTemplate{"Body" + std::to_string(look), [look](engine::SceneObject& root) {
                                   GameLayers::Define();
                                   root.SetTag("Wall");
                                   root.SetLayer(GameLayers::SnakeBody());
                                   // The horizontal picture is only the starting one; the builder
                                   // does not know which way the segment will lie.
                                   AddSnakeRenderer(root, SpriteSet(look).bodyHorizontal, kBodySortingOrder);
                                   AddSegmentPhysics(root);
                                   root.AddComponent<BodyPartInfo>().colorSetIndex = look;
                               }});
}

// Starts without a picture and at the head's sorting order, one above the segments. It gets no
// collider and no rigid body, so it takes no part in physics.
std::shared_ptr<const engine::ObjectTemplate> SnakeTemplate::Ghost() {
    return std::make_shared<const engine::ObjectTemplate>(
        engine::ObjectTemplate{"Ghost", [](engine::SceneObject& root) {
                                   GameLayers::Define();
                                   AddSnakeRenderer(root, nullptr, kHeadSortingOrder);
                                   root.AddComponent<AnimSprite>();
                               }});
}

// Unlike the corner ghost it has its picture from the start and is sorted with the body.
std::shared_ptr<const engine::ObjectTemplate> SnakeTemplate::GhostTail() {
    return std::make_shared<const engine::ObjectTemplate>(
        engine::ObjectTemplate{"GhostTail", [](engine::SceneObject& root) {
                                   GameLayers::Define();
                                   AddSnakeRenderer(root, Picture("ghostTail"), kBodySortingOrder);
                                   root.AddComponent<AnimSprite>();
                               }});
}

std::shared_ptr<const engine::ObjectTemplate> SnakeTemplate::Head() {
    return std::make_shared<const engine::ObjectTemplate>(engine::ObjectTemplate{"Snake", BuildHead});
}

void SnakeTemplate::BuildHead(engine::SceneObject& root) {
    // Comes before the calls that use the layers: SnakeBody() here and GetMask() further down.
    GameLayers::Define();
    root.SetTag("Player");
    root.SetLayer(GameLayers::SnakeBody());
    SpriteRef idle = Picture("head.head_idle");
    auto& renderer = AddSnakeRenderer(root, idle, kHeadSortingOrder);
    AddSegmentPhysics(root);
    // Its colour index stays at the default; only segments set one.
    root.AddComponent<BodyPartInfo>();
    root.AddComponent<AnimSprite>();

    // Added last: its creation hooks find the renderer, the animator and the record in place.
    auto& snake = root.AddComponent<SnakeController>();
    // Only the template object is made here; a segment's own pictures load when its builder runs.
    snake.bodyTemplate1 = Segment(1);
    snake.bodyTemplate2 = Segment(2);
    snake.spriteSet1_Normal = SpriteSet(1);
    snake.spriteSet2_Normal = SpriteSet(2);
    // Refers to the renderer added to this same root, so each head built has a controller that
    // drives its own picture.
    snake.headSpriteRenderer = &renderer;
    snake.head_idle = idle;
    snake.head_idle2 = Picture("head.head_idle2");
    snake.head_idle4 = Picture("head.head_idle4");
    snake.head_die = Picture("head.head_die");
    snake.eatingImgs = Frames("head.eatingImgs");
    snake.eyeBlinkImgs = Frames("head.eyeBlinkImgs");
    snake.idleToEatImgs = Frames("head.idleToEatImgs");
    snake.openToIdleImgs = Frames("head.openToIdleImgs");
    snake.stuckToIdleImgs = Frames("head.stuckToIdleImgs");
    snake.idleToStuckImgs = Frames("head.idleToStuckImgs");
    // Ground blocks, apples, spikes and saw guards (layer "Ground") and stones hold the snake up;
    // its own segments do not. Spikes are left out by the support test's "Kill" tag.
    snake.groundLayer = engine::Layers::GetMask({GameLayers::kGround, GameLayers::kStone});
    // Templates only; no ghost object exists until one is built from them.
    snake.ghostTemplate = Ghost();
    snake.ghostTailTemplate = GhostTail();
}

}  // namespace game
