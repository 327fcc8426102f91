/*
 * Turns key events into presses and releases of the pad buttons, with held_ recording which ones
 * this component has down. Update works in a fixed order: ad check, undo, cover check, steering,
 * restart. Either check releases held buttons and ends the frame's work.
 */
#include "game/flow/KeyboardPad.h"

#include "engine/ui/PointerHandler.h"
#include "game/puzzle/ListenGamePad.h"
#include "game/screens/Core.h"
#include "game/screens/ScreenManager.h"

namespace game {

void KeyboardPad::Update() {
    // Under a full-screen ad no key reaches the level or its popups.
    if (const ScreenManager* screens = Core::GetScreenManager(); screens && screens->KeysTaken()) {
        for (size_t i = 0; i < pads.size(); ++i) Release(i);
        return;
    }
    if ((engine::Input::GetKeyDown(engine::KeyCode::Z) || engine::Input::GetKeyDown(engine::KeyCode::Backspace)) &&
        onUndo)
        onUndo();
    if (covered && covered()) {
        // The key-up may come while this branch returns early, so the button is let go now. A key
        // still down afterwards must be pressed again to steer.
        for (size_t i = 0; i < pads.size(); ++i) Release(i);
        return;
    }
    for (size_t i = 0; i < pads.size(); ++i) {
        // Both keys share one flag: with Up held, W sends no second press, and letting go of
        // either key releases the button.
        for (engine::KeyCode key : kKeys[i]) {
            // A tap within one frame gives down and up together: press, then release.
            if (engine::Input::GetKeyDown(key) && !held_[i]) {
                if (ListenGamePad* pad = pads[i].Get()) {
                    pad->OnPointerDown(engine::PointerEventData{});
                    held_[i] = true;
                }
            }
            if (engine::Input::GetKeyUp(key)) Release(i);
        }
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::R) && onRestart) onRestart();
}

void KeyboardPad::OnAppFocus(bool focused) {
    if (focused) return;
    for (size_t i = 0; i < pads.size(); ++i) Release(i);
}

void KeyboardPad::OnDisable() {
    for (size_t i = 0; i < pads.size(); ++i) Release(i);
}

void KeyboardPad::Release(size_t i) {
    // Without a press from here no pointer-up is sent, so a button held by a pointer is left
    // alone.
    if (!held_[i]) return;
    held_[i] = false;
    if (ListenGamePad* pad = pads[i].Get()) pad->OnPointerUp(engine::PointerEventData{});
}

}  // namespace game
