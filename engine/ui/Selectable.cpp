/*
 * Evaluates the control's own state and its enclosing groups afresh on each call.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::ChainInteractable(Object());
}

}  // namespace engine
