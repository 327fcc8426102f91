/*
 * Turns finger events into at most one held arrow key. Every change of key goes through HoldNext,
 * which compares the wanted key with the held one and reports only a difference, so a caller that
 * applies the returned changes in order stays in step.
 */
#include "engine/host/web/SwipeSteering.h"

#include <cmath>

namespace engine {

SwipeSteering::Change SwipeSteering::Down(int pointerId, Vec2 position) {
    ++fingersDown_;
    if (fingersDown_ > 1) {
        blocked_ = true;
        finger_.reset();
        return HoldNext(std::nullopt);
    }
    if (blocked_) return {};
    finger_ = pointerId;
    origin_ = position;
    return {};
}

SwipeSteering::Change SwipeSteering::Move(int pointerId, Vec2 position) {
    if (finger_ != pointerId) return {};
    const Vec2 d = position - origin_;
    // With 64-pixel cells the zone is 0.6 * 64 = 38.4 pixels; a move of (50, -40) then holds
    // RightArrow, and a tie goes to the horizontal.
    const float deadZone = kDeadZoneCells * cellPixels_;
    if (std::fabs(d.x) < deadZone && std::fabs(d.y) < deadZone) return HoldNext(std::nullopt);
    if (std::fabs(d.x) >= std::fabs(d.y)) return HoldNext(d.x > 0 ? KeyCode::RightArrow : KeyCode::LeftArrow);
    return HoldNext(d.y > 0 ? KeyCode::UpArrow : KeyCode::DownArrow);
}

SwipeSteering::Change SwipeSteering::Up(int pointerId) {
    // A lift that arrives after Cancel must not take the count below zero.
    if (fingersDown_ > 0) --fingersDown_;
    if (fingersDown_ == 0) blocked_ = false;
    if (finger_ != pointerId) return {};
    finger_.reset();
    return HoldNext(std::nullopt);
}

SwipeSteering::Change SwipeSteering::Cancel() {
    finger_.reset();
    fingersDown_ = 0;
    blocked_ = false;
    return HoldNext(std::nullopt);
}

SwipeSteering::Change SwipeSteering::HoldNext(std::optional<KeyCode> next) {
    if (next == held_) return {};
    Change change{held_, next};
    held_ = next;
    return change;
}

}  // namespace engine
