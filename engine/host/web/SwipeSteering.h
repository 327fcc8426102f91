#pragma once
// Steering by swiping on a touch screen. A finger that goes down and then moves farther than the
// dead zone from where it went down holds the direction of that motion (the larger of its two
// components) as if the matching pad button were held: the game repeats a held direction on its
// own, so a swipe kept on the glass keeps the snake going. The direction follows the finger while
// it stays outside the dead zone, is let go when the finger comes back inside it, and ends when the
// finger lifts. The dead zone is measured in grid cells, so it is the same on every screen.
//
// One finger steers. A second finger on the glass makes it a pinch, not a swipe: the direction is
// let go, and nothing steers again until every finger has lifted.
#include <optional>

#include "engine/core/Input.h"
#include "engine/core/Math.h"

namespace engine {

class SwipeSteering {
public:
    /// How far, in cells, a finger must move from where it went down before it steers.
    static constexpr float kDeadZoneCells = 0.6f;

    /// The size of one grid cell in the pointer's pixels (changes with the camera and the screen).
    void SetCellPixels(float pixels) { cellPixels_ = pixels; }
    float CellPixels() const { return cellPixels_; }

    /// Pointer positions in screen pixels (any origin: only differences are used), y up. Each call
    /// returns the key that the held direction changes to: a key released and one pressed.
    struct Change {
        std::optional<KeyCode> release, press;
        bool Empty() const { return !release && !press; }
    };
    Change Down(int pointerId, Vec2 position);
    Change Move(int pointerId, Vec2 position);
    Change Up(int pointerId);
    /// Lets go of everything (the page went away, or the pointer was cancelled).
    Change Cancel();

    /// The direction held now, if any.
    std::optional<KeyCode> Held() const { return held_; }

private:
    Change HoldNext(std::optional<KeyCode> next);

    float cellPixels_ = 64;
    std::optional<int> finger_;  // the finger that steers
    int fingersDown_ = 0;
    bool blocked_ = false;  // a second finger came down; cleared when the last one lifts
    Vec2 origin_;
    std::optional<KeyCode> held_;
};

}  // namespace engine
