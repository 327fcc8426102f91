/*
 * Keeps a stone on the grid, lets it fall or rest on the snake, and slides it sideways when
 * pushed, alone or with one more stone. FixedUpdate probes what lies below and sets the frozen
 * axes of the rigidbody. CanPush and TryPush share PushTarget, so the question and the real push
 * apply the same rules. While isMoving is set by a push, the tween owns the position: the fall
 * logic pauses and further pushes are refused.
 */
#include "game/puzzle/Stone.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/GridLayout.h"
#include "engine/tween/Tweens.h"
#include "game/audio/SoundManager.h"
#include "game/puzzle/GameManager.h"
#include "game/world/CellAnchor.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

namespace {
constexpr float kProbeInset = 0.05f;  // from each side of the box
constexpr float kProbeBelow = 0.01f;  // below the bottom edge
constexpr float kProbeLength = 0.12f;
}  // namespace

void Stone::Awake() {
    rb = GetComponent<engine::Rigidbody2D>();
    boxCollider = GetComponent<engine::BoxCollider2D>();
    grid = GameManager::Instance().grid;
    groundLayer = engine::Layers::GetMask({"Ground"});
    snakeBodyLayer = engine::Layers::GetMask({"SnakeBody"});
}

void Stone::Start() {
    GetTransform().SetPosition(SnapToGrid(GetTransform().Position(), isHovering));
    isLockedByFall = true;
}

// Without a grid the position passes through with z set to 0. With onlyY the y comes from the
// anchor, but the x is that of the cell's corner.
Vec3 Stone::SnapToGrid(Vec3 position, bool onlyY) const {
    const engine::GridLayout* layout = grid.Get();
    if (!layout) return {position.x, position.y, 0};
    const Vec3 corner = CellCorner(*layout, position);
    Vec3 anchor = AnchorInCell(corner, layout->cellSize);
    if (onlyY) anchor.x = corner.x;
    return anchor;
}

float Stone::CellWidth() const {
    const engine::GridLayout* layout = grid.Get();
    return layout ? layout->cellSize.x : 1.f;
}

// Replaces the whole set of constraints, so an axis not named here becomes free: (true, false,
// true) leaves only vertical movement.
void Stone::SetConstraints(bool freezeX, bool freezeY, bool freezeRotation) {
    engine::Rigidbody2D* body = rb.Get();
    if (!body) return;
    using C = engine::RigidbodyConstraints2D;
    C flags = C::None;
    if (freezeX) flags = flags | C::FreezePositionX;
    if (freezeY) flags = flags | C::FreezePositionY;
    if (freezeRotation) flags = flags | C::FreezeRotation;
    body->constraints = flags;
}

// Casts two short rays from just under the box. For a 1 by 1 box at (2, 3) they start at (1.55,
// 2.49) and (2.45, 2.49) and end at y = 2.37; the inset keeps them off a collider flush with the
// side. The mask holds only Ground and SnakeBody, so a stone underneath on another layer reads as
// None.
Stone::GroundType Stone::CheckGroundOrSnakeBelow() const {
    const Vec3 p = GetTransform().Position();
    const Vec2 size = boxCollider ? boxCollider->size : Vec2{1, 1};
    const float dx = size.x / 2.f - kProbeInset;
    const float y = p.y - (size.y / 2.f + kProbeBelow);
    const engine::LayerMask mask = groundLayer | snakeBodyLayer;
    const engine::Transform* own = &GetTransform();

    auto firstHit = [&](Vec2 origin) -> engine::Collider* {
        for (const auto& hit : engine::Physics2D::RaycastAll(origin, Vec2::Down(), kProbeLength, mask))
            if (hit.collider && hit.GetTransform() != own) return hit.collider;
        return nullptr;
    };
    // The right ray is cast only if the left one finds nothing, so with ground on the left and
    // snake on the right the answer is Ground.
    engine::Collider* hit = firstHit({p.x - dx, y});
    if (!hit) hit = firstHit({p.x + dx, y});
    if (!hit) return GroundType::None;

    const int layer = hit->Object().Layer();
    if (layer == engine::Layers::NameToLayer("Ground")) return GroundType::Ground;
    if (layer == engine::Layers::NameToLayer("SnakeBody")) return GroundType::SnakeBody;
    return GroundType::Other;
}

void Stone::FixedUpdate() {
    if (isMoving) return;
    const GroundType g = CheckGroundOrSnakeBelow();
    // Sounds on the change from supported to unsupported, so once as a drop begins and not on each
    // step of the fall.
    if (g == GroundType::None && lastGroundType != GroundType::None) SoundManager::Instance().PlaySound("stone_drop");
    lastGroundType = g;

    if (g == GroundType::SnakeBody) {
        if (!wasGroundedLastFrame) engine::Log::Info("<color=green>Đã chạm đất hoặc rắn → reset timer</color>");
        fallCheckTimer = 0;
        // The flag saves rewriting the constraints on every step while the stone rests on the
        // snake.
        if (!isLockedByFall) {
            SetConstraints(true, true, true);
            isLockedByFall = true;
        }
    } else {
        if (wasGroundedLastFrame) {
            fallCheckTimer = 0;
            engine::Log::Info("<color=yellow>Mới mất nền, bắt đầu delay rơi</color>");
        }
        fallCheckTimer += engine::Time::DeltaTime();
        if (fallCheckTimer >= fallCheckDelay && g != GroundType::Ground && isLockedByFall) {
            engine::Log::Info("<color=red>BẮT ĐẦU RƠI!</color>");
            SetConstraints(true, false, true);
        } else {
            SetConstraints(false, false, true);
        }
        isLockedByFall = false;
    }
    // Counts the snake's body only; a stone on ground takes the other branch above.
    wasGroundedLastFrame = g == GroundType::SnakeBody;
}

// Decides whether a push is possible and where it leads, without moving anything. From x = 2 with
// one-unit cells, a push right gives front 3 and, with a stone there, aheadTarget 4. After a false
// return the outputs may be partly filled and must not be used.
bool Stone::PushTarget(Vec2 direction, Vec3& front, engine::SceneObject*& ahead, Vec3& aheadTarget) const {
    // Rounded so that a direction slightly off a whole number still matches; up and down are
    // refused.
    const Vec2 d{std::nearbyint(direction.x), std::nearbyint(direction.y)};
    if (!(d == Vec2::Left() || d == Vec2::Right())) return false;

    const float c = CellWidth();
    // Under half a cell, so the circles around two neighbouring targets do not overlap.
    const float radius = c / 3.f;
    const engine::LayerMask stoneLayer = engine::Layers::GetMask({"Stone"});
    front = SnapToGrid(GetTransform().Position()) + Vec3(d * c);
    ahead = nullptr;

    if (engine::Physics2D::OverlapCircle(front.XY(), radius, groundLayer | snakeBodyLayer)) return false;
    // The stone in the front cell itself: the one above it in a stack may reach into the circle too.
    engine::Collider* other = nullptr;
    for (engine::Collider* hit : engine::Physics2D::OverlapCircleAll(front.XY(), radius, stoneLayer)) {
        // Kept as a fallback if no hit snaps exactly to the front cell.
        if (!other) other = hit;
        if (SnapToGrid(hit->Object().GetTransform().Position()) == front) {
            other = hit;
            break;
        }
    }
    if (!other) return true;
    if (!other->Object().CompareTag("Stone")) return false;

    ahead = &other->Object();
    // From the cell the other stone is in, not its body's position: stones stacked on stones rest
    // a little lower each, and the third of a stack would test the ground below its target.
    aheadTarget = SnapToGrid(ahead->GetTransform().Position()) + Vec3(d * c);
    // Stones block here as well, which limits a push to two.
    return !engine::Physics2D::OverlapCircle(aheadTarget.XY(), radius, groundLayer | snakeBodyLayer | stoneLayer);
}

bool Stone::CanPush(Vec2 direction) const {
    if (isMoving) return false;
    Vec3 front, aheadTarget;
    engine::SceneObject* ahead = nullptr;
    return PushTarget(direction, front, ahead, aheadTarget);
}

bool Stone::TryPush(Vec2 direction, float moveDuration, int* moved) {
    if (isMoving) return false;
    // Ends a tween still running on this stone, so that two do not write its position at once.
    engine::Tweens::Kill(Object());
    fallCheckTimer = 0;

    Vec3 front, aheadTarget;
    engine::SceneObject* ahead = nullptr;
    if (!PushTarget(direction, front, ahead, aheadTarget)) return false;
    // Written only once the push is certain; a refused push leaves the caller's value as it was.
    if (moved) *moved = ahead ? 2 : 1;
    if (!ahead) {
        MoveSnakeOnly(front, moveDuration);
        return true;
    }

    isMoving = true;
    engine::Handle<Stone> self(this);
    engine::Handle<engine::SceneObject> other(ahead);
    engine::Sequence& sequence = engine::Tweens::NewSequence();
    sequence.Join(engine::Tweens::Move(Object(), front, moveDuration).SetEase(engine::Ease::Linear));
    sequence.Join(engine::Tweens::Move(*ahead, aheadTarget, moveDuration).SetEase(engine::Ease::Linear));
    sequence.SetTarget(*this).OnComplete([self, other, front, aheadTarget] {
        Stone* stone = self.Get();
        if (!stone) return;
        // Both stones end on cell anchors, whatever remainder the tween leaves.
        stone->GetTransform().SetPosition(stone->SnapToGrid(front));
        if (engine::SceneObject* o = other.Get()) o->GetTransform().SetPosition(stone->SnapToGrid(aheadTarget));
        stone->isMoving = false;
        // Cleared so that the next FixedUpdate freezes the stone again if it now rests on the
        // snake.
        stone->isLockedByFall = false;
    });
    return true;
}

void Stone::MoveSnakeOnly(Vec3 targetPosition, float moveDuration) {
    isMoving = true;
    const Vec3 p = GetTransform().Position();
    // Keeps only the longer axis: from (2, 0.98) to (3, 1) the stone slides at y = 0.98 instead of
    // rising along the way.
    if (std::fabs(targetPosition.x - p.x) > std::fabs(targetPosition.y - p.y)) targetPosition.y = p.y;
    else targetPosition.x = p.x;
    engine::Handle<Stone> self(this);
    // A lone stone takes half as long again as a pair: 0.3 s for a moveDuration of 0.2.
    engine::Tweens::Move(Object(), targetPosition, moveDuration * 1.5f)
        .SetEase(engine::Ease::Linear)
        .OnComplete([self] {
            if (Stone* stone = self.Get()) {
                stone->isMoving = false;
                stone->isLockedByFall = false;
            }
        });
}

}  // namespace game
