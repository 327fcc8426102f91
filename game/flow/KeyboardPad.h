#pragma once
// The keyboard of the gameplay screen. The arrow keys and W, A, S, D are the four pad buttons: a
// key going down presses the matching ListenGamePad and its going up releases it, so a held key
// repeats exactly as a held button does. R restarts the level, Z and Backspace undo a move. Components run
// their frame hooks in creation order: put this one on an object made before the pad buttons, so
// that a key press reaches a button before the button's own frame work, as a pointer press (taken
// at the input stage) does.
#include <array>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Input.h"

namespace game {

class ListenGamePad;

class KeyboardPad : public engine::Component {
public:
    /// The buttons in the order up, down, left, right (GamePlayScene's pad order); any may be null.
    std::array<engine::Handle<ListenGamePad>, 4> pads;

    /// What R and what Z or Backspace do; either may be empty.
    std::function<void()> onRestart, onUndo;
    /// While this holds (a popup covers the pad), the steering keys and R do nothing; Z and
    /// Backspace still call onUndo, which decides. May be empty.
    std::function<bool()> covered;

    /// The keys that drive `pads[i]`.
    static constexpr std::array<std::array<engine::KeyCode, 2>, 4> kKeys{
        {{engine::KeyCode::UpArrow, engine::KeyCode::W},
         {engine::KeyCode::DownArrow, engine::KeyCode::S},
         {engine::KeyCode::LeftArrow, engine::KeyCode::A},
         {engine::KeyCode::RightArrow, engine::KeyCode::D}}};

    /// Whether this component holds `pads[i]` down.
    bool Holds(size_t i) const { return held_[i]; }

protected:
    void Update() override;
    /// A key released while the window was away never arrives: let go of every held button.
    void OnAppFocus(bool focused) override;
    void OnDisable() override;

private:
    void Release(size_t i);
    std::array<bool, 4> held_{};
};

}  // namespace game
