/*
 * Lets an object fall by one-cell tweens, each landing starting the next support check until
 * something holds it.
 */
#include "game/puzzle/GridGravity.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/tween/Tweens.h"

namespace game {

void GridGravity::CheckForFall() {
    if (isFalling) return;
    const engine::Vec3 target = GetTransform().Position() + engine::Vec3(0, -gridSize, 0);
    // A circle of a third of a cell around the target's centre keeps neighbouring cells out of the
    // test.
    if (engine::Physics2D::OverlapCircle(target.XY(), gridSize / 3.f, groundLayer)) return;

    isFalling = true;
    engine::Handle<GridGravity> self(this);
    engine::Tweens::Move(Object(), target, fallDuration)
        .SetEase(engine::Ease::Linear)
        .SetTarget(*this)
        .OnComplete([self] {
            if (GridGravity* g = self.Get()) {
                g->isFalling = false;
                g->CheckForFall();
            }
        });
}

}  // namespace game
