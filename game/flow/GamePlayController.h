#pragma once
// The gameplay screen's controller. This part holds what the puzzle rules talk to: the four
// class-wide direction actions the snake subscribes to, their copy into the pad buttons, and the
// request to highlight the buttons when the snake has no move left.
#include "engine/core/Signal.h"
#include "game/common/KV_Singleton.h"

namespace game {

class ListenGamePad;

class GamePlayController : public KV_Singleton<GamePlayController> {
public:
    static constexpr const char* kClassName = "GamePlayController";
    static constexpr const char* NAME = "GamePlay";
    /// Campaign levels; after the last one the game serves replays.
    static constexpr int TOTAL_LEVEL = 70;

    /// Class-wide direction actions; empty until a snake subscribes its move handlers.
    static engine::Signal<> OnUpButton;
    static engine::Signal<> OnDownButton;
    static engine::Signal<> OnLeftButton;
    static engine::Signal<> OnRightButton;

    /// Copies each action as it is now into the matching button's `onPointerDown` (an empty
    /// action leaves the button without one). A snake that subscribes later is not connected.
    /// Null buttons are skipped.
    static void RegisterEventGamePad(ListenGamePad* buttonUp, ListenGamePad* buttonDown, ListenGamePad* buttonLeft,
                                     ListenGamePad* buttonRight);

    /// Emitted when the snake has no direction left; the screen connects its button pulse
    /// (OnActiveScaleButton) here.
    static engine::Signal<> activeScaleButtonRequested;
    /// What the snake calls when no direction is open any more.
    static void RequestActiveScaleButton() { activeScaleButtonRequested.Emit(); }
};

}  // namespace game
