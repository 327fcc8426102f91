#pragma once
// Steering by swiping on a touch screen: one swipe, one move. A finger that goes down and then
// moves farther than the dead zone from where it went down taps the arrow key of that motion (the
// larger of its two components) once, as a tap on the matching pad button would. Going on the
// same way makes no second move; turning (leaving the dead zone around the point of the last move
// in another direction) taps the new direction. A finger kept still on the glass for the hold
// delay after its move holds that arrow key down, so the game repeats it at a held pad button's
// cadence, until the finger turns or lifts; a finger still travelling is a swipe going on, not a
// hold, so its hold delay starts again wherever it travels. The dead zone is measured in grid
// cells, so it is the same on every screen.
//
// A touch that goes down on a control (a button, the pad) belongs to that control and never
// steers. One finger steers: a second finger on the glass makes it a pinch, the held key is let
// go, and nothing steers again until every finger has lifted.
#include <optional>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Math.h"

namespace engine {

class SwipeSteering {
public:
    /// How far, in cells, a finger must move from where it went down before it steers.
    static constexpr float kDeadZoneCells = 0.6f;
    /// Seconds a finger stays still on the glass after its move before the move repeats.
    static constexpr float kHoldDelay = 0.4f;
    /// How far, in cells, a finger may wander and still be held still (a resting finger trembles).
    static constexpr float kStillCells = 0.2f;

    /// The size of one grid cell in the pointer's pixels (changes with the camera and the screen).
    void SetCellPixels(float pixels) { cellPixels_ = pixels; }
    float CellPixels() const { return cellPixels_; }

    /// A key going down or up; a move is a key down and up in the same frame.
    struct KeyChange {
        KeyCode key;
        bool down;
        bool operator==(const KeyChange&) const = default;
    };
    using Changes = std::vector<KeyChange>;

    /// Pointer positions in screen pixels (any origin: only differences are used), y up. Each call
    /// returns the key changes to send, in order. `onControl`: the touch went down on a control.
    Changes Down(int pointerId, Vec2 position, bool onControl = false);
    Changes Move(int pointerId, Vec2 position);
    Changes Up(int pointerId);
    /// The frame's time passing (real seconds): a finger kept down past the hold delay holds its key.
    Changes Advance(float seconds);
    /// Lets go of everything (the page went away, or the pointer was cancelled).
    Changes Cancel();

    /// The key held down now, if any.
    std::optional<KeyCode> Held() const { return held_; }

private:
    Changes LetGo();

    float cellPixels_ = 64;
    std::optional<int> finger_;  // the finger that steers
    int fingersDown_ = 0;
    bool blocked_ = false;  // a second finger came down; cleared when the last one lifts
    Vec2 origin_;  // where the finger went down, then where it made its last move
    std::optional<KeyCode> moved_;  // the direction of the finger's last move
    Vec2 still_;  // where the finger came to rest after its move
    float sinceMove_ = 0;  // seconds still at `still_`
    std::optional<KeyCode> held_;
};

}  // namespace engine
