#pragma once

namespace game {

/// A screen component that handles the device's back key itself instead of being closed.
class IKeyBack {
public:
    virtual void OnKeyBack() = 0;

protected:
    ~IKeyBack() = default;
};

}  // namespace game
