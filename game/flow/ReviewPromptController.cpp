/*
 * Closes the prompt first, then hands the star count to ReviewPromptService, with 0 standing for
 * "not now".
 */
#include "game/flow/ReviewPromptController.h"

#include "game/audio/SoundManager.h"
#include "game/device/ReviewPromptService.h"
#include "game/screens/Core.h"

namespace game {

void ReviewPromptController::OnStarPressed(int stars) {
    SoundManager::Instance().PlaySound("clickbutton");
    Core::Close(this);
    ReviewPromptService::Answer(stars);
}

}  // namespace game
