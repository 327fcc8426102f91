/*
 * Casts a ray one grid step from the head and turns the first collider that is not the head's own
 * into a kind. AnyMoveOpen repeats that look for the four directions and stops at the first open
 * one. Neither moves anything.
 */
#include "game/puzzle/SnakeLookAhead.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics2D.h"
#include "game/puzzle/SnakeBody.h"
#include "game/puzzle/SnakeController.h"
#include "game/puzzle/Stone.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

Ahead SnakeLookAhead::Look(Vec2 dir) const {
    const Vec3 head = snake_.GetTransform().Position();
    for (const auto& hit : engine::Physics2D::RaycastAll(head.XY(), dir, snake_.gridSize)) {
        // The ray starts at the head, so the head's own object is passed over; other segments
        // still count as hits.
        if (!hit.collider || &hit.collider->Object() == &snake_.Object()) continue;
        const engine::SceneObject& other = hit.collider->Object();
        AheadKind kind = AheadKind::Other;
        if (other.CompareTag("Apple"))
            kind = AheadKind::Apple;
        else if (other.CompareTag("Stone"))
            kind = AheadKind::Stone;
        else if (other.CompareTag("Wall"))
            kind = AheadKind::Wall;
        else if (other.CompareTag("Goal"))
            kind = AheadKind::Goal;
        else if (other.CompareTag("Mask"))
            kind = AheadKind::Mask;
        else if (other.CompareTag("Kill") || other.CompareTag("Saw"))
            kind = AheadKind::Hazard;
        // The nearest remaining hit decides, even as Other; colliders behind it are not
        // considered.
        return {kind, hit.collider};
    }
    return {};
}

bool SnakeLookAhead::AnyMoveOpen() const {
    if (!body_.Intact()) return false;
    static constexpr Vec2 kCandidates[] = {Vec2::Up(), Vec2::Down(), Vec2::Left(), Vec2::Right()};
    for (const Vec2 candidate : kCandidates) {
        // The same two refusals as in TryMove: after a step right, Left is not tried, nor is Up
        // while the snake stands upright.
        if (candidate == -snake_.lastInputDirection) continue;
        if (candidate == Vec2::Up() && body_.StandsUpright()) continue;
        const Ahead ahead = Look(candidate);
        switch (ahead.kind) {
            case AheadKind::Nothing:
            case AheadKind::Apple:
            case AheadKind::Goal:
            case AheadKind::Mask:
            case AheadKind::Hazard:
                return true;
            case AheadKind::Stone:
                // CanPush accepts only left and right, so a stone above or below never opens a
                // way.
                if (const Stone* stone = ahead.collider->Object().GetComponent<Stone>(); stone && stone->CanPush(candidate))
                    return true;
                break;
            case AheadKind::Wall:
            case AheadKind::Other:
                break;
        }
    }
    return false;
}

}  // namespace game
