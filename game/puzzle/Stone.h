#pragma once
// A one-cell block the snake pushes sideways. Falling is the physics engine's: every physics step
// the stone only decides whether it is held in place (resting on the snake's body) or free.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"

namespace engine {
class SceneObject;
class Rigidbody2D;
class BoxCollider2D;
class GridLayout;
}  // namespace engine

namespace game {

class Stone : public engine::Component {
public:
    /// What the ground probe found below the stone.
    enum class GroundType : int32_t {
        None = 0,  ///< nothing
        Ground = 1,  ///< a collider on the layer "Ground"
        SnakeBody = 2,  ///< a collider on the layer "SnakeBody"
        Other = 3,  ///< a collider on any other layer
    };

    /// A push tween runs: further pushes are refused and the physics-step check is skipped.
    bool isMoving = false;
    /// Frozen in place on the snake's body (also set once before the first frame).
    bool isLockedByFall = false;
    /// The first snap keeps the cell corner's x instead of the anchor's.
    bool isHovering = false;
    engine::Handle<engine::Rigidbody2D> rb;
    engine::Handle<engine::GridLayout> grid;
    engine::Handle<engine::BoxCollider2D> boxCollider;
    /// Mask of "Ground", set on creation.
    engine::LayerMask groundLayer = 0;
    /// Mask of "SnakeBody", set on creation.
    engine::LayerMask snakeBodyLayer = 0;
    /// Seconds without support after which the freeze-x release of a locked stone applies.
    float fallCheckDelay = 1.f;
    /// Seconds since support was lost.
    float fallCheckTimer = 0;
    /// The previous physics step found the snake's body below.
    bool wasGroundedLastFrame = false;
    GroundType lastGroundType = GroundType::None;

    /// Whether a push that way would succeed; no side effects.
    bool CanPush(engine::Vec2 direction) const;
    /// Pushes the stone (and at most one stone ahead of it) one cell sideways when it can move;
    /// `moved` (when given) is set to the stones pushed, 1 or 2.
    bool TryPush(engine::Vec2 direction, float moveDuration, int* moved = nullptr);
    /// Slides this stone alone towards `targetPosition` along one axis over moveDuration x 1.5.
    void MoveSnakeOnly(engine::Vec3 targetPosition, float moveDuration);
    /// The cell anchor of the cell containing the point; with `onlyY` x stays on the cell corner.
    engine::Vec3 SnapToGrid(engine::Vec3 position, bool onlyY = false) const;
    /// Replaces the rigid body's constraints with exactly these flags.
    void SetConstraints(bool freezeX, bool freezeY, bool freezeRotation);
    /// Two short rays down from the bottom corners against ground and snake body.
    GroundType CheckGroundOrSnakeBelow() const;

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    /// Cell width of the grid (1 without one).
    float CellWidth() const;
    /// The push test after its moving check: the cell in front and, when a stone is there, that
    /// stone's object and its target.
    bool PushTarget(engine::Vec2 direction, engine::Vec3& front, engine::SceneObject*& ahead,
                    engine::Vec3& aheadTarget) const;
};

}  // namespace game
