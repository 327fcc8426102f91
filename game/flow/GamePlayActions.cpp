// The gameplay screen's side of the direction actions and of the snake's "no move left".
#include "game/flow/GamePlayController.h"
#include "game/puzzle/ListenGamePad.h"

namespace game {

void GamePlayController::RegisterEventGamePad(ListenGamePad* buttonUp, ListenGamePad* buttonDown,
                                              ListenGamePad* buttonLeft, ListenGamePad* buttonRight) {
    if (buttonUp) buttonUp->onPointerDown = DirectionActions::Snapshot(MoveDirection::Up);
    if (buttonDown) buttonDown->onPointerDown = DirectionActions::Snapshot(MoveDirection::Down);
    if (buttonLeft) buttonLeft->onPointerDown = DirectionActions::Snapshot(MoveDirection::Left);
    if (buttonRight) buttonRight->onPointerDown = DirectionActions::Snapshot(MoveDirection::Right);
}

void GamePlayController::OnActiveScaleButton() {
    for (const auto& button : scaleBtn)
        if (engine::Component* c = button.Get()) c->SetEnabled(true);
}

}  // namespace game
