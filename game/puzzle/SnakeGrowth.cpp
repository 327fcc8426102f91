/*
 * Lengthens the snake by one segment as its head enters an apple's cell. EatApple sets the eating
 * flag, destroys the apple and asks the controller to grow. Grow moves the segments to their end
 * cells at once and adds the new tail, so that the pictures are chosen from the final layout, then
 * puts each one back at its start and tweens it forward. The end of the sequence hands over to
 * OnGrowComplete.
 */
#include "game/puzzle/SnakeGrowth.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/puzzle/SnakeBody.h"
#include "game/puzzle/SnakeController.h"
#include "game/puzzle/SnakeFeedback.h"

namespace game {

using engine::Vec3;

void SnakeGrowth::EatApple(engine::SceneObject& apple) {
    snake_.isEatingApple = true;
    engine::Log::Info("Hit Apple");
    snake_feedback::Play("eatapple");
    snake_.expression_.ShowEating();
    snake_feedback::Play("eatapple");
    engine::SceneObject::Destroy(&apple);
    snake_.Grow();
}

std::shared_ptr<const engine::ObjectTemplate> SnakeGrowth::NextBodyTemplate() {
    auto chosen = snake_.useColor1Next ? snake_.bodyTemplate1 : snake_.bodyTemplate2;
    snake_.useColor1Next = !snake_.useColor1Next;
    return chosen;
}

void SnakeGrowth::Grow() {
    SnakeController& s = snake_;
    if (s.isMoving || !body_.Intact()) return;
    s.OnMoving();
    s.moveStartedSignal_.Emit();

    const size_t n = s.bodyParts.size();
    const Vec3 h = s.GetTransform().Position();
    s.lastInputDirection = s.direction;

    std::vector<Vec3> recorded(n);
    for (size_t i = 0; i < n; ++i) recorded[i] = body_.Segment(i)->Position();

    // Back to front, so that each segment reads the position ahead before it is overwritten: x =
    // 3, 2, 1 moving right becomes 4, 3, 2, and the new tail takes the vacated 1.
    for (size_t i = n - 1; i >= 1; --i) body_.Segment(i)->SetPosition(body_.Segment(i - 1)->Position());
    body_.Segment(0)->SetPosition(s.SnapToGrid(h + Vec3(s.direction * s.gridSize)));

    BodyPartInfo& fresh = body_.MakeSegment(s.GetNextBodyTemplate(), recorded[n - 1], true);
    engine::SceneObject* part = &fresh.Object();
    engine::SpriteRenderer* newRenderer = part->GetComponent<engine::SpriteRenderer>();
    if (newRenderer) newRenderer->sortingOrder = 1;

    BodyPartInfo* oldTail = body_.Record(n - 1);
    fresh.lastDirection = oldTail->lastDirection;
    fresh.currentDirection = oldTail->currentDirection;
    const float r = body_.Segment(n - 1)->LocalRotationZ();
    BodyPartInfo* head = body_.Record(0);
    head->lastDirection = head->currentDirection;
    // The old tail is now an ordinary segment and copies the one ahead, but only after its own
    // directions and angle were saved for the new tail.
    body_.Segment(n - 1)->SetLocalRotationZ(body_.Segment(n - 2)->LocalRotationZ());
    oldTail->lastDirection = body_.Record(n - 2)->lastDirection;
    oldTail->currentDirection = body_.Record(n - 2)->currentDirection;

    s.bodyParts.emplace_back(part);
    s.UpdateVisuals();
    // After UpdateVisuals, which would otherwise overwrite the angle taken from the old tail.
    part->GetTransform().SetLocalRotationZ(r);

    const engine::Handle<SnakeController> self(&s);
    const engine::Handle<engine::SpriteRenderer> tailRenderer(newRenderer);
    engine::Sequence& sequence = engine::Tweens::NewSequence();
    for (size_t i = n + 1; i-- > 0;) {
        engine::Transform* segment = body_.Segment(i);
        // Index n is the new tail: it has no entry in recorded and stays where it is, hence the
        // zero duration.
        const Vec3 from = i == n ? segment->Position() : recorded[i];
        const Vec3 end = segment->Position();
        const float duration = i == 0 ? s.headMoveDuration : i == n ? 0.f : s.bodyMoveDuration;
        body_.Record(i)->currentDirection = SnakeController::ConvertVectorToDirection((end - from).XY());
        segment->SetPosition(from);
        sequence.Join(engine::Tweens::Move(segment->Object(), end, duration).SetEase(engine::Ease::Linear));
        s.CreateGhost(static_cast<int>(i), from);
        s.GoStraight(true);
    }
    // Handles, because the snake or the tail may be destroyed before the sequence ends.
    sequence.SetTarget(s).OnComplete([self, tailRenderer] {
        if (engine::SpriteRenderer* renderer = tailRenderer.Get()) renderer->sortingOrder = 2;
        if (SnakeController* snake = self.Get()) snake->OnGrowComplete();
    });
}

}  // namespace game
