/*
 * Picks sprite, flips and rotation for each segment from the cells its neighbours occupy, so the
 * segments must stand in the layout to be drawn before either public method is called.
 * UpdateVisuals draws the full shape with its corners, while GoStraight uses straight pieces only.
 * Both turn positions into grid steps, map these to a Look and write it with Apply; the head goes
 * by the controller's direction instead.
 */
#include "game/puzzle/SnakeLooks.h"

#include <cmath>
#include <optional>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "game/puzzle/SnakeBody.h"
#include "game/puzzle/SnakeController.h"

namespace game {

namespace {

using engine::Vec2;
using engine::Vec3;

constexpr Vec2 kUp{0, 1}, kDown{0, -1}, kLeft{-1, 0}, kRight{1, 0};

/// Picture, flips and rotation chosen for one segment; an empty field leaves that part alone.
struct Look {
    // Null keeps the renderer's current picture, which is how the head keeps its own.
    SpriteRef sprite;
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

// Flipping both axes equals a half turn, so Left needs no rotation, and Down is 180 + 90 = 270
// degrees, the same as -90.
Look HeadLook(Vec2 direction) {
    if (direction == kRight) return MakeLook(nullptr, false, false, 0.f);
    if (direction == kLeft) return MakeLook(nullptr, true, true, 0.f);
    if (direction == kDown) return MakeLook(nullptr, true, true, 90.f);
    if (direction == kUp) return MakeLook(nullptr, true, true, -90.f);
    return {};
}

// The step runs from the segment ahead to the tail, against the direction of travel: a snake
// heading right has a tail with in == kLeft, drawn unflipped.
Look TailLook(const SnakeSpriteSet& set, Vec2 in) {
    if (in == kLeft) return MakeLook(set.tailHorizontal, false, false, 0.f);
    if (in == kRight) return MakeLook(set.tailHorizontal, true, true, 0.f);
    if (in == kUp) return MakeLook(set.tailHorizontal, true, true, 90.f);
    if (in == kDown) return MakeLook(set.tailHorizontal, true, true, -90.f);
    return MakeLook(set.tailHorizontal);
}

// Leaves the rotation alone, since vertical pieces have their own sprite. A step that is none of
// the four directions keeps the sprite and clears the flips.
Look StraightLook(const SnakeSpriteSet& set, Vec2 in) {
    if (in == kLeft) return MakeLook(set.bodyHorizontal);
    if (in == kRight) return MakeLook(set.bodyHorizontal, true, true);
    if (in == kUp) return MakeLook(set.bodyVertical, true, true);
    if (in == kDown) return MakeLook(set.bodyVertical);
    return {};
}

// Both steps run from head towards tail. {kUp, kRight} has the segment ahead below and the one
// behind to the right; {kLeft, kDown} joins the same two sides in the opposite travel direction
// and uses the other picture, so the order of the pair matters.
Look CornerLook(const SnakeSpriteSet& set, Vec2 in, Vec2 out) {
    struct Row {
        Vec2 in, out;
        bool topRight;
        bool flipX, flipY;
    };
    static constexpr Row kRows[] = {
        {kUp, kRight, true, true, true},     {kLeft, kDown, false, false, false}, {kDown, kLeft, true, false, false},
        {kRight, kUp, false, true, true},    {kUp, kLeft, false, true, false},    {kRight, kDown, true, false, true},
        {kDown, kRight, false, false, true}, {kLeft, kUp, true, true, false},
    };
    for (const Row& r : kRows)
        if (r.in == in && r.out == out)
            return MakeLook(r.topRight ? set.bodyCorner_TopRight : set.bodyCorner_TopLeft, r.flipX, r.flipY);
    return {};
}

// Flips are written every time, so an empty Look still resets them; sprite and rotation change
// only when given.
void Apply(engine::SpriteRenderer& renderer, const Look& look) {
    if (look.sprite) renderer.sprite = look.sprite;
    renderer.flipX = look.flipX;
    renderer.flipY = look.flipY;
    if (look.rotationZ) renderer.GetTransform().SetRotationZ(*look.rotationZ);
}

/// The grid step from a to b: the difference of their cell anchors, rounded halves to even.
Vec2 RoundedStep(Vec3 anchorA, Vec3 anchorB) {
    // The looks compare steps exactly, so a difference of 0.999 has to become 1 to match kRight.
    Vec3 d = anchorB - anchorA;
    return {std::nearbyint(d.x), std::nearbyint(d.y)};
}

}  // namespace

// A destroyed segment gives null, and the callers skip it.
engine::SpriteRenderer* SnakeLooks::FreshRenderer(size_t i) const {
    engine::SceneObject* segment = snake_.bodyParts[i].Get();
    engine::SpriteRenderer* renderer = segment ? segment->GetComponent<engine::SpriteRenderer>() : nullptr;
    if (renderer) renderer->flipX = renderer->flipY = false;
    return renderer;
}

// The head draws from set 1 whatever its record says, as does a segment without a record or with
// an index other than 2.
const SnakeSpriteSet& SnakeLooks::SetOf(size_t i) const {
    const BodyPartInfo* record = body_.Record(i);
    return (i > 0 && record && record->colorSetIndex == 2) ? snake_.spriteSet2_Normal : snake_.spriteSet1_Normal;
}

void SnakeLooks::UpdateVisuals() {
    if (!body_.Intact()) return;
    const SnakeController& s = snake_;
    const size_t n = s.bodyParts.size();
    for (size_t i = 0; i < n; ++i) {
        engine::SpriteRenderer* renderer = FreshRenderer(i);
        if (!renderer) continue;
        const SnakeSpriteSet& set = SetOf(i);
        auto anchor = [&](size_t k) { return s.SnapToGrid(s.bodyParts[k]->GetTransform().Position()); };
        if (i == 0) {
            Apply(*renderer, HeadLook(s.direction));
        } else if (i == n - 1) {
            Apply(*renderer, TailLook(set, RoundedStep(anchor(i - 1), anchor(i))));
        } else {
            Vec2 in = RoundedStep(anchor(i - 1), anchor(i));
            Vec2 out = RoundedStep(anchor(i), anchor(i + 1));
            // Equal steps in and out mean the three cells lie in a line; differing ones mean a
            // turn.
            Apply(*renderer, in == out ? StraightLook(set, in) : CornerLook(set, in, out));
        }
    }
}

// With exceptionTail the last segment is not touched at all, so the angle that Grow gave the new
// tail survives.
void SnakeLooks::GoStraight(bool exceptionTail) {
    if (!body_.Intact()) return;
    const SnakeController& s = snake_;
    const size_t n = s.bodyParts.size();
    for (size_t i = 0; i < n; ++i) {
        // The i > 0 test makes a lone segment count as the head.
        const bool tail = i > 0 && i == n - 1;
        if (tail && exceptionTail) continue;
        engine::SpriteRenderer* renderer = FreshRenderer(i);
        if (!renderer) continue;
        const SnakeSpriteSet& set = SetOf(i);
        if (i == 0) {
            Apply(*renderer, HeadLook(s.direction));
            continue;
        }
        Vec2 in = RoundedStep(s.SnapToGrid(s.bodyParts[i - 1]->GetTransform().Position()),
                              s.SnapToGrid(s.bodyParts[i]->GetTransform().Position()));
        Apply(*renderer, tail ? TailLook(set, in) : StraightLook(set, in));
    }
}

}  // namespace game
