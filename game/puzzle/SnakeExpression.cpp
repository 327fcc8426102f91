/*
 * Chooses the head's face from what lies around it and keeps the choice in currentHeadStatus.
 * OnChangeEmoji tests in order of priority: an apple in line, an obstacle ahead, an apple nearby,
 * then idle or dead. The status tells ChangeAnimHead which way leads back to idle, and lets Blink
 * run only on an idle head.
 */
#include "game/puzzle/SnakeExpression.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/puzzle/AnimSprite.h"
#include "game/puzzle/SnakeController.h"

namespace game {

namespace {

using engine::Vec2;

constexpr Vec2 kUp{0, 1}, kDown{0, -1}, kLeft{-1, 0}, kRight{1, 0};

/// Seconds of the head's short transitions (open, close, stuck, unstuck, blink).
constexpr float kHeadTransitionSeconds = 0.2f;
/// Idle seconds between two eye blinks.
constexpr float kEyeBlinkInterval = 3.f;
constexpr double kEatingTime = 0.5;

}  // namespace

void SnakeExpression::OnChangeEmoji() {
    SnakeController& s = snake_;
    // While the apple is being eaten no other face may replace the eating one.
    if (s.isEatingApple) return;
    AnimSprite* headAnim = s.Object().GetComponent<AnimSprite>();
    auto play = [&](const SpriteList& frames) {
        if (headAnim) headAnim->InitData(frames, kHeadTransitionSeconds);
    };
    const Vec2 head = s.GetTransform().Position().XY();
    // A ray of 1.1 cells from the head passes the centre of the neighbouring cell but stops short
    // of the one after it.
    const float reach = s.gridSize * 1.1f;

    // All four sides are tried, not just the direction of travel, and a hit returns at once, so an
    // apple beside the head wins over a wall in front.
    for (Vec2 d : {kRight, kLeft, kUp, kDown}) {
        for (const engine::RaycastHit2D& hit : engine::Physics2D::RaycastAll(head, d, reach)) {
            if (!hit.collider || !hit.Object()->CompareTag("Apple")) continue;
            s.isOpenMouth = true;
            s.currentHeadStatus = HEAD_STATUS::MOUTH_OPEN;
            play(s.idleToEatImgs);
            return;
        }
    }

    for (const engine::RaycastHit2D& hit : engine::Physics2D::RaycastAll(head, s.direction, reach)) {
        // The ray starts at the head, so a hit on the head itself must not count as an obstacle.
        if (!hit.collider || hit.GetTransform() == &s.GetTransform()) continue;
        const engine::SceneObject& other = *hit.Object();
        if (!other.CompareTag("Wall") && !other.CompareTag("Stone")) continue;
        engine::Log::Info("detect gameobject: va chạm trực diện với " + other.Name());
        // The stuck frames play on entering the state; repeated checks against the same wall do
        // not restart them.
        if (s.currentHeadStatus == HEAD_STATUS::STUCK) return;
        play(s.idleToStuckImgs);
        s.currentHeadStatus = HEAD_STATUS::STUCK;
        return;
    }

    const engine::Collider* nearest = nullptr;
    float nearestSqr = 0;
    for (const engine::Collider* c : engine::Physics2D::OverlapCircleAll(head, s.appleDetectionRadius)) {
        if (!c->Object().CompareTag("Apple")) continue;
        // Squared distances order the apples the same way as real ones and save the square root.
        float sqr = (c->GetTransform().Position().XY() - head).SqrMagnitude();
        if (!nearest || sqr < nearestSqr) {
            nearest = c;
            nearestSqr = sqr;
        }
    }
    if (nearest) {
        Vec2 v = (nearest->GetTransform().Position().XY() - head).Normalized();
        s.isOpenMouth = false;
        if (headAnim) headAnim->Pause();
        // True for directions to the right and less than about 39 degrees off horizontal. A unit
        // vector (0.8, 0.6) passes since 0.6 < 0.64, while (0.71, 0.71) fails since 0.71 > 0.57;
        // everything to the left fails as well.
        const bool mainlyRight = v.x > 0 && std::abs(v.y) < 0.8f * std::abs(v.x);
        if (engine::SpriteRenderer* renderer = s.headSpriteRenderer.Get())
            renderer->sprite = mainlyRight ? s.head_idle2 : s.head_idle4;
        s.currentHeadStatus = HEAD_STATUS::LOOK;
        return;
    }

    s.ChangeAnimHead();
    s.isOpenMouth = false;
    // Reached only when no branch above has returned, so a dead head that still faces a wall keeps
    // the stuck face.
    if (s.IsDeath && s.currentHeadStatus != HEAD_STATUS::DIE) {
        if (headAnim) headAnim->Pause();
        if (engine::SpriteRenderer* renderer = s.headSpriteRenderer.Get()) renderer->sprite = s.head_die;
        s.currentHeadStatus = HEAD_STATUS::DIE;
    }
}

void SnakeExpression::ChangeAnimHead() {
    SnakeController& s = snake_;
    if (s.isOpenMouth) return;
    AnimSprite* headAnim = s.Object().GetComponent<AnimSprite>();
    // Stuck and open mouth have frames leading back to idle, and the look is a single sprite to
    // swap. Any other state only has its status set to IDLE1 below.
    switch (s.currentHeadStatus) {
        case HEAD_STATUS::STUCK:
            if (headAnim) headAnim->InitData(s.stuckToIdleImgs, kHeadTransitionSeconds);
            break;
        case HEAD_STATUS::MOUTH_OPEN:
            if (headAnim) headAnim->InitData(s.openToIdleImgs, kHeadTransitionSeconds);
            break;
        case HEAD_STATUS::LOOK:
            if (engine::SpriteRenderer* renderer = s.headSpriteRenderer.Get()) renderer->sprite = s.head_idle;
            break;
        default:
            break;
    }
    s.currentHeadStatus = HEAD_STATUS::IDLE1;
}

engine::Routine SnakeExpression::DelayCheckEmoji() {
    co_await engine::WaitSeconds{0.1};
    snake_.OnChangeEmoji();
}

void SnakeExpression::ShowEating() {
    SnakeController& s = snake_;
    if (AnimSprite* anim = s.GetComponent<AnimSprite>()) anim->InitData(s.eatingImgs, static_cast<float>(kEatingTime));
    s.currentHeadStatus = HEAD_STATUS::EATING;
    // The callback runs half a second later, so it holds a handle and checks it instead of keeping
    // a raw pointer to the snake.
    const engine::Handle<SnakeController> self(&s);
    s.StartRoutine(s.DelayCallBackByTime(
        [self] {
            if (SnakeController* snake = self.Get()) snake->currentHeadStatus = HEAD_STATUS::IDLE1;
        },
        kEatingTime));
}

void SnakeExpression::Blink() {
    SnakeController& s = snake_;
    // Moving pauses the count without clearing it: 2 s of rest, a step, then 1 s more of rest
    // gives a blink, provided the status stayed IDLE1. Any other status starts the count over.
    if (s.isMoving) return;
    if (s.currentHeadStatus != HEAD_STATUS::IDLE1) {
        s.countTimeEyBlink = 0;
        return;
    }
    s.countTimeEyBlink += engine::Time::DeltaTime();
    if (s.countTimeEyBlink >= kEyeBlinkInterval) {
        s.countTimeEyBlink = 0;
        if (AnimSprite* headAnim = s.Object().GetComponent<AnimSprite>())
            headAnim->InitData(s.eyeBlinkImgs, kHeadTransitionSeconds);
    }
}

}  // namespace game
