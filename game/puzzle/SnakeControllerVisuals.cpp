// The snake's looks: the picture, flips and rotation of every segment, the head's expressions and
// eye blink, and the pooled corner ghosts that play where a segment turns during a step. Nothing
// here feeds back into the rules.
#include <cmath>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/puzzle/AnimSprite.h"
#include "game/puzzle/SnakeController.h"

namespace game {

namespace {

using engine::Vec2;
using engine::Vec3;

// Turns segment positions and move directions into what the renderers show. UpdateVisuals and
// GoStraight snap positions to cell anchors, reduce neighbours to grid steps, have the look
// functions choose a Look from them and let Apply write it; both skip the work when BodyIntact
// fails. The expression code shares currentHeadStatus and isOpenMouth: OnChangeEmoji picks a state
// by priority, ChangeAnimHead leads back to idle, and Update counts towards a blink only from
// idle. Corner ghosts circulate through ghostPool, taken out by CreateGhostTrail and put back by
// DisableGhostAfterTime once their time is up.
constexpr Vec2 kUp{0, 1}, kDown{0, -1}, kLeft{-1, 0}, kRight{1, 0};

/// Seconds of the head's short transitions (open, close, stuck, unstuck, blink).
constexpr float kHeadTransitionSeconds = 0.2f;
/// Idle seconds between two eye blinks.
constexpr float kEyeBlinkInterval = 3.f;

/// Picture, flips and rotation chosen for one segment; an empty field leaves that part alone.
struct Look {
    SpriteRef sprite;
    // The flips have no empty state: Apply writes both on each call, so even a default Look resets
    // them to false.
    bool flipX = false, flipY = false;
    std::optional<float> rotationZ;
};

Look MakeLook(SpriteRef sprite, bool flipX = false, bool flipY = false, std::optional<float> rotationZ = std::nullopt) {
    Look look;
    look.sprite = std::move(sprite);
    look.flipX = flipX;
    look.flipY = flipY;
    look.rotationZ = rotationZ;
    return look;
}

// Flipping both ways equals a half turn, which adds to the rotation: up is 180 - 90 = 90 degrees,
// down is 180 + 90 = 270. The sprite stays empty because the head's picture belongs to the
// expression code. A direction that is not a unit step clears the flips and keeps the old
// rotation.
Look HeadLook(Vec2 direction) {
    if (direction == kRight) return MakeLook(nullptr, false, false, 0.f);
    if (direction == kLeft) return MakeLook(nullptr, true, true, 0.f);
    if (direction == kDown) return MakeLook(nullptr, true, true, 90.f);
    if (direction == kUp) return MakeLook(nullptr, true, true, -90.f);
    return {};
}

// `in` is the step from the neighbour nearer the head to the tail, so it points away from the
// head. The picture is used unturned for a tail lying left of its neighbour, and the other cases
// are turned from there. When the step is not a unit one, the picture is still set but the
// rotation is kept.
Look TailLook(const SnakeSpriteSet& set, Vec2 in) {
    if (in == kLeft) return MakeLook(set.tailHorizontal, false, false, 0.f);
    if (in == kRight) return MakeLook(set.tailHorizontal, true, true, 0.f);
    if (in == kUp) return MakeLook(set.tailHorizontal, true, true, 90.f);
    if (in == kDown) return MakeLook(set.tailHorizontal, true, true, -90.f);
    return MakeLook(set.tailHorizontal);
}

// Horizontal and vertical have pictures of their own, so no rotation is given and the segment's
// transform keeps the one it has.
Look StraightLook(const SnakeSpriteSet& set, Vec2 in) {
    if (in == kLeft) return MakeLook(set.bodyHorizontal);
    if (in == kRight) return MakeLook(set.bodyHorizontal, true, true);
    if (in == kUp) return MakeLook(set.bodyVertical, true, true);
    if (in == kDown) return MakeLook(set.bodyVertical);
    return {};
}

// Both steps run from head to tail. A pair that is not a right-angle turn, such as a reversal or a
// step longer than one cell, finds no row and gives an empty Look: the old picture stays and the
// flips are cleared.
Look CornerLook(const SnakeSpriteSet& set, Vec2 in, Vec2 out) {
    struct Row {
        Vec2 in, out;
        bool topRight;
        bool flipX, flipY;
    };
    // A bend that joins the same two sides has two rows, one per direction of travel. Up then
    // right and left then down both join the bottom and right sides, yet they take different
    // pictures, so the rows cannot be merged.
    static constexpr Row kRows[] = {
        {kUp, kRight, true, true, true},    {kLeft, kDown, false, false, false}, {kDown, kLeft, true, false, false},
        {kRight, kUp, false, true, true},   {kUp, kLeft, false, true, false},    {kRight, kDown, true, false, true},
        {kDown, kRight, false, false, true}, {kLeft, kUp, true, true, false},
    };
    for (const Row& r : kRows)
        if (r.in == in && r.out == out)
            return MakeLook(r.topRight ? set.bodyCorner_TopRight : set.bodyCorner_TopLeft, r.flipX, r.flipY);
    return {};
}

void Apply(engine::SpriteRenderer& renderer, const Look& look) {
    if (look.sprite) renderer.sprite = look.sprite;
    renderer.flipX = look.flipX;
    renderer.flipY = look.flipY;
    // This turns the object's transform, not just the picture, so the collider and any children
    // turn with it.
    if (look.rotationZ) renderer.GetTransform().SetRotationZ(*look.rotationZ);
}

struct GhostRow {
    MoveDirection last, current;
    const char* prefix;
    float rotationZ;
    bool topRightFrames;
};

// The rows cover the right-angle turns from the previous to the current direction. Reversals have
// no row, so CreateGhost shows nothing for them. The ghosts are turned by rotation alone, without
// flips.
constexpr GhostRow kGhostRows[] = {
    {MoveDirection::Up, MoveDirection::Left, "ghost_up_left_", 90.f, true},
    {MoveDirection::Up, MoveDirection::Right, "ghost_up_right_", 0.f, false},
    {MoveDirection::Down, MoveDirection::Left, "ghost_down_left_", 180.f, false},
    {MoveDirection::Down, MoveDirection::Right, "ghost_down_right_", -90.f, true},
    {MoveDirection::Left, MoveDirection::Down, "ghost_left_down_", -180.f, true},
    {MoveDirection::Left, MoveDirection::Up, "ghost_left_up_", 90.f, false},
    {MoveDirection::Right, MoveDirection::Down, "ghost_right_down_", -90.f, false},
    {MoveDirection::Right, MoveDirection::Up, "ghost_right_up_", 0.f, true},
};

/// The grid step from a to b: the difference of their cell anchors, rounded halves to even.
Vec2 RoundedStep(Vec3 anchorA, Vec3 anchorB) {
    Vec3 d = anchorB - anchorA;
    // Rounding removes float error, so that 0.9999 becomes 1 and matches a direction constant. It
    // relies on cells of size 1: with cells of 0.5 the difference would round to 0 and match no
    // direction.
    return {std::nearbyint(d.x), std::nearbyint(d.y)};
}

}  // namespace

void SnakeController::UpdateVisuals() {
    if (!BodyIntact()) return;
    const size_t n = bodyParts.size();
    for (size_t i = 0; i < n; ++i) {
        engine::SceneObject* segment = bodyParts[i].Get();
        engine::SpriteRenderer* renderer = segment ? segment->GetComponent<engine::SpriteRenderer>() : nullptr;
        if (!renderer) continue;
        const BodyPartInfo* record = Record(i);
        // The head uses set 1 whatever its record says, and so does a segment without a record.
        const SnakeSpriteSet& set = (i > 0 && record && record->colorSetIndex == 2) ? spriteSet2_Normal : spriteSet1_Normal;
        renderer->flipX = renderer->flipY = false;
        auto anchor = [&](size_t k) { return SnapToGrid(bodyParts[k]->GetTransform().Position()); };
        if (i == 0) {
            // The head follows the commanded direction, not its position relative to the next
            // segment.
            Apply(*renderer, HeadLook(direction));
        } else if (i == n - 1) {
            Apply(*renderer, TailLook(set, RoundedStep(anchor(i - 1), anchor(i))));
        } else {
            // With the head in cell (2, 0), this segment in (1, 0) and the next in (1, -1), `in`
            // is left and `out` is down, which selects the unflipped top-left corner. Equal steps
            // mean a straight piece.
            Vec2 in = RoundedStep(anchor(i - 1), anchor(i));
            Vec2 out = RoundedStep(anchor(i), anchor(i + 1));
            Apply(*renderer, in == out ? StraightLook(set, in) : CornerLook(set, in, out));
        }
    }
}

// Unlike UpdateVisuals, this looks only at the step from the neighbour nearer the head, so a
// segment in a bend is drawn straight along that step: left then down gets the horizontal picture.
// The head is refreshed as well.
void SnakeController::GoStraight(bool exceptionTail) {
    if (!BodyIntact()) return;
    const size_t n = bodyParts.size();
    for (size_t i = 0; i < n; ++i) {
        engine::SceneObject* segment = bodyParts[i].Get();
        engine::SpriteRenderer* renderer = segment ? segment->GetComponent<engine::SpriteRenderer>() : nullptr;
        if (!renderer) continue;
        const bool tail = i > 0 && i == n - 1;
        if (tail && exceptionTail) continue;
        const BodyPartInfo* record = Record(i);
        const SnakeSpriteSet& set = (i > 0 && record && record->colorSetIndex == 2) ? spriteSet2_Normal : spriteSet1_Normal;
        renderer->flipX = renderer->flipY = false;
        if (i == 0) {
            Apply(*renderer, HeadLook(direction));
            continue;
        }
        Vec2 in = RoundedStep(SnapToGrid(bodyParts[i - 1]->GetTransform().Position()),
                              SnapToGrid(segment->GetTransform().Position()));
        Apply(*renderer, tail ? TailLook(set, in) : StraightLook(set, in));
    }
}

// The checks run in order of priority and the first match returns: an apple in an adjacent cell, a
// block straight ahead, an apple within the radius, then idle or dead. During an eating step the
// expression is left as it is.
void SnakeController::OnChangeEmoji() {
    if (isEatingApple) return;
    AnimSprite* headAnim = Object().GetComponent<AnimSprite>();
    auto play = [&](const SpriteList& frames) {
        if (headAnim) headAnim->InitData(frames, kHeadTransitionSeconds);
    };
    const Vec2 head = GetTransform().Position().XY();
    // With cells of size 1 the next cell spans about 0.5 to 1.5 from the head's anchor, so a ray
    // of 1.1 ends inside it and does not reach the cell beyond.
    const float reach = gridSize * 1.1f;

    for (Vec2 d : {kRight, kLeft, kUp, kDown}) {
        for (const engine::RaycastHit2D& hit : engine::Physics2D::RaycastAll(head, d, reach)) {
            if (!hit.collider || !hit.Object()->CompareTag("Apple")) continue;
            isOpenMouth = true;
            currentHeadStatus = HEAD_STATUS::MOUTH_OPEN;
            play(idleToEatImgs);
            return;
        }
    }

    for (const engine::RaycastHit2D& hit : engine::Physics2D::RaycastAll(head, direction, reach)) {
        // The ray starts inside the head's own box, so the head can be among the hits and must be
        // passed over.
        if (!hit.collider || hit.GetTransform() == &GetTransform()) continue;
        const engine::SceneObject& other = *hit.Object();
        if (!other.CompareTag("Wall") && !other.CompareTag("Stone")) continue;
        engine::Log::Info("detect gameobject: va chạm trực diện với " + other.Name());
        // A head that is already stuck does not play the transition again when the check is
        // repeated against the same block.
        if (currentHeadStatus == HEAD_STATUS::STUCK) return;
        play(idleToStuckImgs);
        currentHeadStatus = HEAD_STATUS::STUCK;
        return;
    }

    const engine::Collider* nearest = nullptr;
    float nearestSqr = 0;
    for (const engine::Collider* c : engine::Physics2D::OverlapCircleAll(head, appleDetectionRadius)) {
        if (!c->Object().CompareTag("Apple")) continue;
        // Squared distances order the apples just as real ones would, without a square root. On a
        // tie the first one found is kept.
        float sqr = (c->GetTransform().Position().XY() - head).SqrMagnitude();
        if (!nearest || sqr < nearestSqr) {
            nearest = c;
            nearestSqr = sqr;
        }
    }
    if (nearest) {
        Vec2 v = (nearest->GetTransform().Position().XY() - head).Normalized();
        isOpenMouth = false;
        if (headAnim) headAnim->Pause();
        // The test is against world right, not the snake's heading, and accepts about 38 degrees
        // to either side. A direction of (0.8, 0.6) passes because 0.6 < 0.64; an exact diagonal
        // does not.
        const bool mainlyRight = v.x > 0 && std::abs(v.y) < 0.8f * std::abs(v.x);
        if (engine::SpriteRenderer* renderer = headSpriteRenderer.Get()) renderer->sprite = mainlyRight ? head_idle2 : head_idle4;
        currentHeadStatus = HEAD_STATUS::LOOK;
        return;
    }

    ChangeAnimHead();
    isOpenMouth = false;
    // This comes after ChangeAnimHead so that the death picture is set last and replaces whatever
    // idle picture that call chose.
    if (IsDeath && currentHeadStatus != HEAD_STATUS::DIE) {
        if (headAnim) headAnim->Pause();
        if (engine::SpriteRenderer* renderer = headSpriteRenderer.Get()) renderer->sprite = head_die;
        currentHeadStatus = HEAD_STATUS::DIE;
    }
}

void SnakeController::ChangeAnimHead() {
    if (isOpenMouth) return;
    AnimSprite* headAnim = Object().GetComponent<AnimSprite>();
    // Stuck and open mouth were reached through animations and are played back to idle; the look
    // is a still picture, so a still one replaces it. Other states keep their picture and only the
    // status changes.
    switch (currentHeadStatus) {
        case HEAD_STATUS::STUCK:
            if (headAnim) headAnim->InitData(stuckToIdleImgs, kHeadTransitionSeconds);
            break;
        case HEAD_STATUS::MOUTH_OPEN:
            if (headAnim) headAnim->InitData(openToIdleImgs, kHeadTransitionSeconds);
            break;
        case HEAD_STATUS::LOOK:
            if (engine::SpriteRenderer* renderer = headSpriteRenderer.Get()) renderer->sprite = head_idle;
            break;
        default:
            break;
    }
    // Update counts towards a blink only in this state.
    currentHeadStatus = HEAD_STATUS::IDLE1;
}

engine::Routine SnakeController::DelayCheckEmoji() {
    // Nothing is read before the wait, so the expression reflects positions and flags as they are
    // afterwards.
    co_await engine::WaitSeconds{0.1};
    OnChangeEmoji();
}

void SnakeController::Update() {
    // A step only pauses the count, while another expression restarts it: 2 s idle, a step and 1 s
    // more idle give a blink, but a look in between starts again from 0.
    if (isMoving) return;
    if (currentHeadStatus != HEAD_STATUS::IDLE1) {
        countTimeEyBlink = 0;
        return;
    }
    countTimeEyBlink += engine::Time::DeltaTime();
    if (countTimeEyBlink >= kEyeBlinkInterval) {
        countTimeEyBlink = 0;
        if (AnimSprite* headAnim = Object().GetComponent<AnimSprite>())
            headAnim->InitData(eyeBlinkImgs, kHeadTransitionSeconds);
    }
}

void SnakeController::CreateGhost(int i, engine::Vec3 position) {
    const int n = static_cast<int>(bodyParts.size());
    // The tail gets no corner ghost. The signed count matters here: for an empty body n - 1 is -1,
    // where an unsigned size would wrap to a huge number.
    if (i < 0 || i >= n - 1 || !BodyIntact()) return;
    const BodyPartInfo* record = Record(static_cast<size_t>(i));
    if (!record) return;
    const MoveDirection last = record->lastDirection, current = record->currentDirection;
    // Equal directions mean the segment goes straight on, and None means there is no earlier move
    // to turn from.
    if (last == current || last == MoveDirection::None) return;
    const SnakeSpriteSet& set = record->colorSetIndex == 1 ? spriteSet1_Normal : spriteSet2_Normal;
    for (const GhostRow& row : kGhostRows) {
        if (row.last != last || row.current != current) continue;
        const SpriteList& frames = row.topRightFrames ? set.spriteBody_bodyCorner_TopRight : set.spriteBody_bodyCorner_TopLeft;
        if (engine::SceneObject* ghost = CreateGhostTrail(position, frames, row.rotationZ))
            ghost->SetName(row.prefix + bodyParts[static_cast<size_t>(i)]->GetTransform().ToString());
        return;
    }
}

engine::SceneObject* SnakeController::CreateGhostTrail(engine::Vec3 position, const SpriteList& spriteList,
                                                       float rotationZ) {
    engine::SceneObject* ghost = nullptr;
    // Handles whose ghost has since been destroyed are dropped here. When none is left, a new
    // ghost is made; it joins the pool when its time is up, so the pool can grow beyond
    // initialPoolSize.
    while (!ghost && !ghostPool.empty()) {
        ghost = ghostPool.front().Get();
        ghostPool.pop_front();
    }
    if (!ghost) {
        if (!ghostTemplate) {
            engine::Log::Error("SnakeController: no ghost template to make a corner ghost from");
            return nullptr;
        }
        ghost = engine::Resources::Instantiate(*ghostTemplate, Object().Parent());
        if (!ghost) return nullptr;
    }
    // The ghost is placed and turned before it is activated, so that it does not appear where it
    // was last used.
    ghost->GetTransform().SetPosition(position);
    ghost->GetTransform().SetRotationZ(rotationZ);
    ghost->SetActive(true);
    if (AnimSprite* anim = ghost->GetComponent<AnimSprite>()) anim->InitData(spriteList, headMoveDuration);
    // The ghost is out of the pool until this routine returns it, so a second corner in the same
    // step cannot take it.
    StartRoutine(DisableGhostAfterTime(ghost, headMoveDuration, true));
    return ghost;
}

engine::Routine SnakeController::DisableGhostAfterTime(engine::Handle<engine::SceneObject> ghost, float delay,
                                                       bool backPool) {
    // The ghost may be destroyed during the wait, so the handle is resolved only afterwards, and a
    // lost ghost does not go back to the pool.
    co_await engine::WaitSeconds{delay};
    engine::SceneObject* object = ghost.Get();
    if (!object) co_return;
    object->SetActive(false);
    // The tail ghost passes false: it is a single object held in ghosTail, and in the pool it
    // could be taken for a corner.
    if (backPool) ghostPool.push_back(ghost);
}

void SnakeController::InitializeGhostPool() {
    // Ghosts live beside the snake (under the level), so that they stay where they are placed.
    engine::SceneObject* parent = Object().Parent();
    // A missing template is logged and costs only its own kind of ghost; the tail ghost below is
    // still made.
    if (!ghostTemplate) {
        engine::Log::Error("SnakeController: no ghost template; corner ghosts are left out");
    } else {
        for (int i = 0; i < initialPoolSize; ++i) {
            engine::SceneObject* ghost = engine::Resources::Instantiate(*ghostTemplate, parent);
            if (!ghost) break;
            ghost->SetActive(false);
            ghostPool.push_back(ghost);
        }
    }
    // An existing tail ghost is kept, so calling this again adds pool ghosts but no second tail
    // ghost.
    if (ghosTail) return;
    if (!ghostTailTemplate) {
        engine::Log::Error("SnakeController: no ghost tail template");
        return;
    }
    if (engine::SceneObject* tail = engine::Resources::Instantiate(*ghostTailTemplate, parent)) {
        tail->SetActive(false);
        ghosTail = tail;
    }
}

void SnakeController::CreateGhostTail(engine::Transform& tail, bool flipX) {
    engine::SceneObject* object = ghosTail.Get();
    if (!object) return;
    // As a child of the tail the ghost follows it through the step. The parent is set first
    // because the offset below is local to it. The ghost remains a child after it is hidden.
    object->SetParent(&tail.Object());
    object->SetActive(true);
    // A sprite flip does not mirror the transform, so the offset has to change sides with flipX.
    object->GetTransform().SetLocalPosition(flipX ? Vec3{0.4f, 0, 0} : Vec3{-0.4f, 0, 0});
    StartRoutine(DisableGhostAfterTime(ghosTail, headMoveDuration * 0.5f, false));
}

}  // namespace game
