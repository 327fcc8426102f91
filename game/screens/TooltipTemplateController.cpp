/*
 * Gives the base tooltip's empty text step a real target, found once at `Awake`, so the base
 * measures the width of the actual message.
 */
#include "game/screens/TooltipTemplateController.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace game {

void TooltipTemplateController::Awake() {
    TooltipBaseController::Awake();
    // Children are tried in order until one yields a text.
    for (size_t i = 0; i < Object().ChildCount() && !_contentText; ++i)
        _contentText = Object().Child(i).GetComponentInChildren<engine::Text>(true);
}

void TooltipTemplateController::SetText(const std::string& text) {
    if (engine::Text* content = _contentText.Get()) content->text = text;
}

}  // namespace game
