// The class-wide direction actions of the gameplay screen and their copy into the pad buttons.
#include <memory>

#include "game/flow/GamePlayController.h"
#include "game/puzzle/ListenGamePad.h"

namespace game {

engine::Signal<> GamePlayController::OnUpButton;
engine::Signal<> GamePlayController::OnDownButton;
engine::Signal<> GamePlayController::OnLeftButton;
engine::Signal<> GamePlayController::OnRightButton;
engine::Signal<> GamePlayController::activeScaleButtonRequested;

namespace {
/// The action as it is now, or an empty function when nothing is connected.
std::function<void()> Snapshot(const engine::Signal<>& action) {
    if (action.ConnectionCount() == 0) return {};
    auto copy = std::make_shared<engine::Signal<>>(action);
    return [copy] { copy->Emit(); };
}
}  // namespace

void GamePlayController::RegisterEventGamePad(ListenGamePad* buttonUp, ListenGamePad* buttonDown,
                                              ListenGamePad* buttonLeft, ListenGamePad* buttonRight) {
    if (buttonUp) buttonUp->onPointerDown = Snapshot(OnUpButton);
    if (buttonDown) buttonDown->onPointerDown = Snapshot(OnDownButton);
    if (buttonLeft) buttonLeft->onPointerDown = Snapshot(OnLeftButton);
    if (buttonRight) buttonRight->onPointerDown = Snapshot(OnRightButton);
}

}  // namespace game
