#pragma once

namespace game {

/// A screen component whose shield forwards taps (click), holds (press) and releases to it.
class IShieldBehavior {
public:
    virtual void OnShieldTap() = 0;
    virtual void OnShieldHold() = 0;
    virtual void OnShieldRelease() = 0;

protected:
    ~IShieldBehavior() = default;
};

}  // namespace game
