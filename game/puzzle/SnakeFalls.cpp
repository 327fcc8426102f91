/*
 * Lets the whole body drop one cell at a time as a rigid shape while nothing holds it.
 * CheckForSnakeFall tests the support and starts the tweens; their completion goes back to the
 * controller, and fallStepRunning_ blocks further tests until StepLanded clears it. A time-out
 * running beside the steps ends a fall that lasts too long.
 */
#include "game/puzzle/SnakeFalls.h"

#include <cmath>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics2D.h"
#include "engine/tween/Tweens.h"
#include "game/puzzle/SnakeBody.h"
#include "game/puzzle/SnakeController.h"
#include "game/puzzle/SnakeFeedback.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

namespace {
constexpr double kReCheckFallDelay = 0.15;
constexpr double kFallTimeoutFirst = 0.5;
constexpr double kFallTimeoutSecond = 0.75;
}  // namespace

// With a grid size of 1, a segment at (3, 5) looks for ground around (3, 4). A collider tagged
// Kill does not hold the snake up.
bool SnakeFalls::SupportedAt(Vec3 position) const {
    const float gridSize = snake_.gridSize;
    const Vec2 below = position.XY() + Vec2(0, -gridSize);
    const engine::Collider* support =
        engine::Physics2D::OverlapCircle(below, gridSize * SnakeController::kSupportRadius, snake_.groundLayer);
    return support && !support->Object().CompareTag("Kill");
}

void SnakeFalls::CheckForSnakeFall() {
    SnakeController& s = snake_;
    if (s.autoMove || fallStepRunning_ || !body_.Intact()) return;
    supportTested_ = true;
    for (size_t i = 0; i < s.bodyParts.size(); ++i) {
        // One supported segment holds up the whole body and also calls off the time-out.
        if (SupportedAt(body_.Segment(i)->Position())) {
            s.StopRoutine(s.fallTimeoutRoutine);
            return;
        }
    }
    if (s.IsDeath) {
        s.StopRoutine(s.fallTimeoutRoutine);
        return;
    }

    s.OnMoving();
    // Started only if none is running, so the time counts over the whole fall and not from each
    // cell.
    if (!s.fallTimeoutRoutine) s.fallTimeoutRoutine = s.StartRoutine(s.FallTimeoutRoutine());

    const engine::Handle<SnakeController> self(&s);
    engine::Sequence& sequence = engine::Tweens::NewSequence();
    for (size_t i = 0; i < s.bodyParts.size(); ++i) {
        engine::Transform* segment = body_.Segment(i);
        sequence.Join(engine::Tweens::Move(segment->Object(), segment->Position() + Vec3(0, -s.gridSize, 0), s.fallDuration)
                          .SetEase(engine::Ease::Linear));
    }
    sequence.SetTarget(s).OnComplete([self] {
        if (SnakeController* snake = self.Get()) snake->OnFallComplete();
    });
    // With no tweens there is no landing to wait for, so the move is ended here. Raising the flag
    // in that case would block later support tests.
    if (sequence.IsEmpty())
        s.OnSetMove(false);
    else
        fallStepRunning_ = true;
}

void SnakeFalls::OnPhysicsStep() {
    if (supportTested_ && !snake_.isMoving && !snake_.IsDeath) snake_.CheckForSnakeFall();
}

engine::CellPos SnakeFalls::LandingCell() const {
    // From where the segments are now, a cell further down at a time, until one has support below
    // (as CheckForSnakeFall tests it) or the head is in the grid's bottom row.
    const SnakeController& s = snake_;
    std::vector<Vec3> at;
    // A body that is not intact leaves the list empty, and the head's present cell is returned
    // instead.
    for (size_t i = 0; body_.Intact() && i < s.bodyParts.size(); ++i) at.push_back(s.SnapToGrid(body_.Segment(i)->Position()));
    const auto cellOf = [&](Vec3 p) {
        return s.grid ? s.grid->WorldToCell(p)
                      : engine::CellPos{static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y))};
    };
    if (at.empty()) return cellOf(s.GetTransform().Position());
    // Only the copied positions move. If some segment first finds support after two drops, a head
    // that began in row 5 gives row 3, even when another segment is the one supported. The limit
    // of 1000 keeps the loop finite.
    for (int drop = 0; drop < 1000; ++drop) {
        for (const Vec3& p : at)
            if (SupportedAt(p)) return cellOf(at[0]);
        if (cellOf(at[0]).y <= 0) break;
        for (Vec3& p : at) p = p + Vec3(0, -s.gridSize, 0);
    }
    return cellOf(at[0]);
}

engine::Routine SnakeFalls::TimeoutRoutine() {
    snake_feedback::Play("drop");
    // The two waits add up to 1.25 s, after which the fall is fatal unless the routine was stopped
    // first.
    co_await engine::WaitSeconds{kFallTimeoutFirst};
    co_await engine::WaitSeconds{kFallTimeoutSecond};
    snake_.deaths_.FellTooLong();
}

engine::Routine SnakeFalls::ReCheck() {
    co_await engine::WaitSeconds{kReCheckFallDelay};
    snake_.CheckForSnakeFall();
}

}  // namespace game
