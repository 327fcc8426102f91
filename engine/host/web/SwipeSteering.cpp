/*
 * Turns touches into arrow key changes. Down picks the steering finger, Move taps a key when it
 * leaves the dead zone, and Advance, called with each frame's time, presses the key for good once
 * the finger has rested. Each held key is released through LetGo, whether by a turn, a lift, a
 * second finger or Cancel.
 */
#include "engine/host/web/SwipeSteering.h"

#include <cmath>

namespace engine {

SwipeSteering::Changes SwipeSteering::Down(int pointerId, Vec2 position, bool onControl) {
    // Counted before the control check, so a finger on a button also makes the next one a pinch.
    ++fingersDown_;
    if (fingersDown_ > 1) {
        blocked_ = true;
        finger_.reset();
        return LetGo();
    }
    if (blocked_ || onControl) return {};
    finger_ = pointerId;
    origin_ = still_ = position;
    moved_.reset();
    sinceMove_ = 0;
    return {};
}

SwipeSteering::Changes SwipeSteering::Move(int pointerId, Vec2 position) {
    if (finger_ != pointerId) return {};
    const Vec2 travel = position - still_;
    if (std::fabs(travel.x) > kStillCells * cellPixels_ || std::fabs(travel.y) > kStillCells * cellPixels_) {
        still_ = position;  // still going: not a hold yet
        sinceMove_ = 0;
    }
    const Vec2 d = position - origin_;
    const float deadZone = kDeadZoneCells * cellPixels_;
    if (std::fabs(d.x) < deadZone && std::fabs(d.y) < deadZone) return {};
    const KeyCode direction = std::fabs(d.x) >= std::fabs(d.y) ? (d.x > 0 ? KeyCode::RightArrow : KeyCode::LeftArrow)
                                                               : (d.y > 0 ? KeyCode::UpArrow : KeyCode::DownArrow);
    // This follows the finger even without a new tap. With 64-pixel cells the dead zone is 38.4
    // pixels: after 200 pixels to the right, 40 upwards are enough to turn.
    origin_ = position;  // the finger's way on is measured from here
    if (direction == moved_) return {};
    // The held key goes up before the new one goes down, so the two never overlap.
    Changes changes = LetGo();
    changes.push_back({direction, true});
    changes.push_back({direction, false});
    moved_ = direction;
    still_ = position;
    sinceMove_ = 0;
    return changes;
}

SwipeSteering::Changes SwipeSteering::Up(int pointerId) {
    if (fingersDown_ > 0) --fingersDown_;
    if (fingersDown_ == 0) blocked_ = false;
    if (finger_ != pointerId) return {};
    finger_.reset();
    moved_.reset();
    return LetGo();
}

SwipeSteering::Changes SwipeSteering::Advance(float seconds) {
    if (!finger_ || !moved_ || held_) return {};
    sinceMove_ += seconds;
    if (sinceMove_ < kHoldDelay) return {};
    held_ = moved_;
    return {{*held_, true}};
}

SwipeSteering::Changes SwipeSteering::Cancel() {
    finger_.reset();
    moved_.reset();
    fingersDown_ = 0;
    blocked_ = false;
    return LetGo();
}

SwipeSteering::Changes SwipeSteering::LetGo() {
    if (!held_) return {};
    const KeyCode key = *held_;
    held_.reset();
    return {{key, false}};
}

}  // namespace engine
