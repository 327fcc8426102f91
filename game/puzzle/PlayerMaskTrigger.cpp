/*
 * Switches the mask object off at the start and on by request; an empty handle is ignored.
 */
#include "game/puzzle/PlayerMaskTrigger.h"

#include "engine/core/SceneObject.h"

namespace game {

void PlayerMaskTrigger::Start() {
    if (engine::SceneObject* m = mask.Get()) m->SetActive(false);
}

void PlayerMaskTrigger::OnEnableMask() {
    if (engine::SceneObject* m = mask.Get()) m->SetActive(true);
}

}  // namespace game
