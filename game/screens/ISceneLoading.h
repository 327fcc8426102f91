#pragma once

namespace game {

/// A custom scene-loading screen: shown while a scene loads, with its own show and hide times.
// It reads the load's progress from Core::asyncOperationProgress().
class ISceneLoading {
public:
    virtual void Show() = 0;
    virtual void Hide() = 0;
    /// Seconds of real time the show takes (not divided by the animation speed).
    virtual float ShowDuration() = 0;
    virtual float HideDuration() = 0;

protected:
    ~ISceneLoading() = default;
};

}  // namespace game
