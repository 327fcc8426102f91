/*
 * Carries a move command through to a tweened step, with isMoving as the lock that keeps a second
 * step from starting. TryMove filters the command and passes it to the controller's
 * HandleMovement; Move, PushStone and the bumps carry out the possible outcomes and record them in
 * lastCommand or start the step. Move sets the segments to their end cells to work out turns,
 * rewinds them and tweens them forward, and the sequence's end calls OnMoveComplete.
 */
#include "game/puzzle/SnakeMovement.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "game/puzzle/SnakeBody.h"
#include "game/puzzle/SnakeController.h"
#include "game/puzzle/SnakeFeedback.h"
#include "game/puzzle/Stone.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

namespace {
constexpr float kLockRelease = 0.1f;  // seconds from a step's end to the lock's release
// Height of the refused-climb bob: under the 0.15 gap between a segment's box and the trigger of a
// trap, spikes or saw in the cell above, so that the bob never touches a hazard it does not enter.
constexpr float kClimbBob = 0.12f;
constexpr float kClimbBobHalf = 0.1f;   // seconds up, and again down
constexpr float kTailPullBack = 0.15f;  // the tail stops this short of a corner cell
}  // namespace

void SnakeMovement::TryMove(Vec2 newDirection) {
    SnakeController& s = snake_;
    if (s.isMoving || s.IsDeath || !body_.Intact()) return;
    // Measured against lastInputDirection, which Move and Grow set when a step starts, not against
    // direction, which changes below before the outcome is known. After a step right and a blocked
    // Up, Left is still straight back.
    if (newDirection == -s.lastInputDirection) {
        s.lastCommand = CommandResult::IgnoredReverse;
        return;
    }
    s.direction = newDirection;
    if (newDirection == Vec2::Up() && body_.StandsUpright()) {
        s.lastCommand = CommandResult::RefusedClimb;
        RefuseClimb();
        return;
    }
    s.HandleMovement();
}

void SnakeMovement::RefuseClimb() {
    // Shared, because the tween callbacks use the list after this method has returned.
    auto recorded = std::make_shared<std::vector<std::pair<engine::Handle<engine::SceneObject>, Vec3>>>();
    for (const auto& part : snake_.bodyParts)
        if (engine::SceneObject* o = part.Get()) recorded->emplace_back(part, o->GetTransform().Position());

    TakeLock();

    // Sets each part to its recorded position plus the offset instead of adding to the current
    // one, so nothing accumulates and the final 0 puts the parts back exactly.
    auto lift = [recorded](float value) {
        for (const auto& [part, position] : *recorded)
            if (engine::SceneObject* o = part.Get()) o->GetTransform().SetPosition(position + Vec3(0, value, 0));
    };
    const engine::Handle<SnakeController> self(&snake_);
    engine::Tweens::Virtual(0, kClimbBob, kClimbBobHalf, lift)
        .SetEase(engine::Ease::Linear)
        .SetTarget(snake_)
        .OnComplete([self, lift] {
            SnakeController* s = self.Get();
            if (!s) return;
            // The way down starts when the way up ends, so the bob holds the lock for about 0.2 s
            // before OnSetMove(false).
            engine::Tweens::Virtual(kClimbBob, 0, kClimbBobHalf, lift)
                .SetEase(engine::Ease::Linear)
                .SetTarget(*s)
                .OnComplete([self] {
                    if (SnakeController* snake = self.Get()) snake->OnSetMove(false);
                });
        });
    snake_feedback::Play("worm", 0.5f);
}

void SnakeMovement::PushStone(engine::Collider& stoneCollider, Vec3 next) {
    SnakeController& s = snake_;
    Stone* stone = stoneCollider.Object().GetComponent<Stone>();
    int pushed = 0;
    // The stone must accept the push before the snake follows; pushed becomes 2 when a second
    // stone moved along.
    if (stone && stone->TryPush(s.direction, s.moveDuration, &pushed)) {
        s.lastCommand = pushed == 2 ? CommandResult::PushedTwo : CommandResult::Pushed;
        snake_feedback::Play("move_stone");
        s.Move(next, false);
        return;
    }
    if (stone)
        engine::Log::Info("Detect Stone blocked!");
    else
        engine::Log::Warning("Collider with tag 'Stone' found, but no Stone script attached!");
    // A blocked stone and a tagged object without a Stone component end the same way; only the log
    // differs.
    s.lastCommand = CommandResult::BlockedByStone;
    ReleaseLockLater(false);
    snake_feedback::Vibrate();
    snake_feedback::Play("stop");
}

void SnakeMovement::BumpWall(engine::Collider& wall) {
    // The snake's own segments carry the tag "Wall" too.
    snake_.lastCommand = wall.Object().GetComponent<BodyPartInfo>() ? CommandResult::BlockedByBody
                                                                   : CommandResult::BlockedByGround;
    snake_feedback::Vibrate();
    snake_feedback::Play("stop");
}

void SnakeMovement::BumpOther() {
    snake_feedback::Vibrate();
    snake_feedback::Play("stop");
    engine::Log::Info("Hit Wall or Self");
    snake_.lastCommand = CommandResult::BlockedByBody;
    ReleaseLockLater(false);
    snake_.CheckForSnakeFall();
    snake_.OnChangeEmoji();
}

// The caller must not hold the lock: with isMoving already set, the step is dropped without a
// tween or a callback.
void SnakeMovement::Move(Vec3 newHeadPosition, bool isFinish) {
    SnakeController& s = snake_;
    if (s.isMoving || !body_.Intact()) return;
    TakeLock();
    if (!isFinish) s.moveStartedSignal_.Emit();
    snake_feedback::Play("worm", isFinish ? 0.3f : 0.5f);

    const size_t n = s.bodyParts.size();
    BodyPartInfo* head = body_.Record(0);
    head->lastDirection = head->currentDirection;
    head->currentDirection = SnakeController::ConvertVectorToDirection(s.direction);
    s.lastInputDirection = s.direction;

    std::vector<Vec3> start(n);
    // Snapped, so that the tweens start from cell anchors even if a segment had drifted.
    for (size_t i = 0; i < n; ++i) start[i] = s.SnapToGrid(body_.Segment(i)->Position());

    BodyPartInfo* neck = body_.Record(1);
    neck->lastDirection = neck->currentDirection;
    neck->currentDirection = head->currentDirection;

    // From the tail forward, so that each segment takes the cell ahead before that one changes.
    for (size_t i = n - 1; i >= 1; --i) body_.Segment(i)->SetPosition(body_.Segment(i - 1)->Position());
    body_.Segment(0)->SetPosition(s.SnapToGrid(newHeadPosition));
    for (size_t i = 0; i < n; ++i) body_.Segment(i)->SetPosition(s.SnapToGrid(body_.Segment(i)->Position()));

    // The segment ahead of the tail turns in this step: the tail enters a corner cell.
    const MoveDirection aheadOfTail =
        SnakeController::ConvertVectorToDirection((body_.Segment(n - 2)->Position() - start[n - 2]).XY());
    // Example: the segment ahead of the tail goes from (2, 0) to (2, 1), so Up, after last moving
    // Right. The tail is then about to enter (2, 0), where the body bends.
    const bool tailTurns = aheadOfTail != body_.Record(n - 2)->lastDirection;

    const engine::Handle<SnakeController> self(&s);
    engine::Sequence& sequence = engine::Tweens::NewSequence();
    for (size_t i = n; i-- > 0;) {
        engine::Transform* segment = body_.Segment(i);
        const Vec3 end = segment->Position();
        // Rewound one by one from the tail, so when CreateGhost runs for segment i, those ahead of
        // it still stand in their end cells. GoStraight redraws on each pass, and the last pass,
        // with the whole body back at its start, decides the pictures.
        segment->SetPosition(start[i]);

        const float duration = i == 0 ? s.headMoveDuration : i == n - 1 ? s.tailMoveDuration : s.bodyMoveDuration;
        Vec3 target = end;
        if (i == n - 1 && tailTurns) {
            const Vec3 delta = end - start[i];
            const float length = delta.Magnitude();
            // A tail going from (1, 0) to (2, 0) is tweened to (1.85, 0). The length test avoids a
            // division by zero when the tail does not move.
            const Vec3 unit = length > 1e-5f ? delta / length : Vec3{};
            target = end - unit * kTailPullBack;
        }
        body_.Record(i)->currentDirection = SnakeController::ConvertVectorToDirection((target - start[i]).XY());

        s.CreateGhost(static_cast<int>(i), start[i]);
        s.GoStraight(false);

        const engine::Handle<engine::SceneObject> part(&segment->Object());
        sequence.Join(engine::Tweens::Move(segment->Object(), target, duration)
                          .SetEase(engine::Ease::Linear)
                          .OnComplete([part, end] {
                              // Closes the gap left by the pull-back; for the other segments it
                              // only fixes the exact end position.
                              if (engine::SceneObject* o = part.Get()) o->GetTransform().SetPosition(end);
                          }));
    }
    sequence.SetTarget(s).OnComplete([self, isFinish] {
        if (SnakeController* snake = self.Get()) snake->OnMoveComplete(isFinish);
    });
}

// Meant for a finished step, as snapping would make a segment jump in mid-tween. The head's
// lastDirection is left out because Move and Grow update it when they start.
void SnakeMovement::UpdateBodyMoveDirect() {
    if (!body_.Intact()) return;
    const size_t n = snake_.bodyParts.size();
    for (size_t i = 0; i < n; ++i) body_.Segment(i)->SetPosition(snake_.SnapToGrid(body_.Segment(i)->Position()));
    for (size_t i = 1; i < n; ++i) {
        BodyPartInfo* record = body_.Record(i);
        record->lastDirection = record->currentDirection;
    }
}

void SnakeMovement::TakeLock() {
    // Without this, a release still waiting from an earlier bump would clear the lock in the
    // middle of the new step.
    snake_.StopRoutine(snake_.delaySetMove);
    snake_.isMoving = true;
}

void SnakeMovement::ReleaseLockLater(bool isFinish) {
    snake_.StopRoutine(snake_.delaySetMove);
    snake_.delaySetMove = snake_.StartRoutine(ReleaseLock(isFinish));
}

engine::Routine SnakeMovement::ReleaseLock(bool isFinish) {
    co_await engine::WaitSeconds{isFinish ? 0.0 : static_cast<double>(kLockRelease)};
    snake_.isMoving = false;
}

}  // namespace game
