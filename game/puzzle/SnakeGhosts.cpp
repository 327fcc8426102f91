/*
 * Covers the snake's bends and tail with short-lived sprites during a step. Corner ghosts come
 * from a pool shared through the controller: CreateGhost picks the frames for a turn,
 * CreateGhostTrail takes or makes an object, and DisableGhostAfterTime hides it and puts it back.
 * The tail has a single ghost of its own, which never enters that pool. InitializeGhostPool
 * creates both kinds, and without it the tail ghost does not appear.
 */
#include "game/puzzle/SnakeGhosts.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/puzzle/AnimSprite.h"
#include "game/puzzle/SnakeBody.h"
#include "game/puzzle/SnakeController.h"

namespace game {

using engine::Vec3;

namespace {

// One turn from `last` to `current`, with the frame list and the rotation in degrees that draw it.
// The prefix only goes into the ghost's name.
struct GhostRow {
    MoveDirection last, current;
    const char* prefix;
    float rotationZ;
    bool topRightFrames;
};

// The eight quarter turns have one row each. Straight moves and reversals have none, so they get
// no ghost.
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

}  // namespace

void SnakeGhosts::CreateGhost(int i, Vec3 position) {
    const int n = static_cast<int>(snake_.bodyParts.size());
    // The last segment is left out: with 5 segments, indices 0 to 3 pass. An empty body is
    // rejected by the same test.
    if (i < 0 || i >= n - 1 || !body_.Intact()) return;
    const BodyPartInfo* record = body_.Record(static_cast<size_t>(i));
    if (!record) return;
    const MoveDirection last = record->lastDirection, current = record->currentDirection;
    // Without a change of direction, or without an earlier direction, there is no corner to cover.
    if (last == current || last == MoveDirection::None) return;
    // Index 1 selects the first set; any other value falls to the second.
    const SnakeSpriteSet& set = record->colorSetIndex == 1 ? snake_.spriteSet1_Normal : snake_.spriteSet2_Normal;
    for (const GhostRow& row : kGhostRows) {
        if (row.last != last || row.current != current) continue;
        const SpriteList& frames = row.topRightFrames ? set.spriteBody_bodyCorner_TopRight : set.spriteBody_bodyCorner_TopLeft;
        if (engine::SceneObject* ghost = CreateGhostTrail(position, frames, row.rotationZ))
            ghost->SetName(row.prefix + snake_.bodyParts[static_cast<size_t>(i)]->GetTransform().ToString());
        return;
    }
}

engine::SceneObject* SnakeGhosts::CreateGhostTrail(Vec3 position, const SpriteList& spriteList, float rotationZ) {
    SnakeController& s = snake_;
    engine::SceneObject* ghost = nullptr;
    // Pooled handles may point to objects that are gone. Those are dropped from the queue until a
    // live one turns up or the queue is empty.
    while (!ghost && !s.ghostPool.empty()) {
        ghost = s.ghostPool.front().Get();
        s.ghostPool.pop_front();
    }
    if (!ghost) {
        if (!s.ghostTemplate) {
            engine::Log::Error("SnakeController: no ghost template to make a corner ghost from");
            return nullptr;
        }
        // An empty pool is extended on demand. The new ghost joins the queue when its time is up,
        // so the pool grows to the number needed at once.
        ghost = engine::Resources::Instantiate(*s.ghostTemplate, s.Object().Parent());
        if (!ghost) return nullptr;
    }
    ghost->GetTransform().SetPosition(position);
    ghost->GetTransform().SetRotationZ(rotationZ);
    ghost->SetActive(true);
    if (AnimSprite* anim = ghost->GetComponent<AnimSprite>()) anim->InitData(spriteList, s.headMoveDuration);
    // The same duration as the animation above, so the ghost is hidden as its frames run out.
    s.StartRoutine(s.DisableGhostAfterTime(ghost, s.headMoveDuration, true));
    return ghost;
}

engine::Routine SnakeGhosts::DisableGhostAfterTime(engine::Handle<engine::SceneObject> ghost, float delay,
                                                   bool backPool) {
    co_await engine::WaitSeconds{delay};
    engine::SceneObject* object = ghost.Get();
    // An object destroyed during the wait is neither touched nor queued again.
    if (!object) co_return;
    object->SetActive(false);
    // Queued only after being hidden, so CreateGhostTrail can't pick up a ghost still on show.
    if (backPool) snake_.ghostPool.push_back(ghost);
}

void SnakeGhosts::InitializeGhostPool() {
    SnakeController& s = snake_;
    // Ghosts live beside the snake (under the level), so that they stay where they are placed.
    engine::SceneObject* parent = s.Object().Parent();
    if (!s.ghostTemplate) {
        engine::Log::Error("SnakeController: no ghost template; corner ghosts are left out");
    } else {
        for (int i = 0; i < s.initialPoolSize; ++i) {
            engine::SceneObject* ghost = engine::Resources::Instantiate(*s.ghostTemplate, parent);
            // A failed copy ends the filling early; CreateGhostTrail can still make ghosts later.
            if (!ghost) break;
            ghost->SetActive(false);
            s.ghostPool.push_back(ghost);
        }
    }
    // An existing tail ghost is kept, so calling this again does not make a second one.
    if (s.ghosTail) return;
    if (!s.ghostTailTemplate) {
        engine::Log::Error("SnakeController: no ghost tail template");
        return;
    }
    if (engine::SceneObject* tail = engine::Resources::Instantiate(*s.ghostTailTemplate, parent)) {
        tail->SetActive(false);
        s.ghosTail = tail;
    }
}

void SnakeGhosts::CreateGhostTail(engine::Transform& tail, bool flipX) {
    engine::SceneObject* object = snake_.ghosTail.Get();
    if (!object) return;
    // As a child of the tail the ghost moves along with it, and the offset below is in the tail's
    // own space: 0.4 to one side, with flipX choosing which.
    object->SetParent(&tail.Object());
    object->SetActive(true);
    object->GetTransform().SetLocalPosition(flipX ? Vec3{0.4f, 0, 0} : Vec3{-0.4f, 0, 0});
    // Shown for half a head move. Passing false keeps it out of the corner pool, where it would be
    // reused as a corner.
    snake_.StartRoutine(snake_.DisableGhostAfterTime(snake_.ghosTail, snake_.headMoveDuration * 0.5f, false));
}

}  // namespace game
