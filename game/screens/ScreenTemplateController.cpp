/*
 * Answers the back key by closing the top screen; `nullopt` selects its own hide clip.
 */
#include "game/screens/ScreenTemplateController.h"

#include "game/screens/Core.h"

namespace game {

void ScreenTemplateController::OnKeyBack() { Core::Close({}, std::nullopt); }

}  // namespace game
