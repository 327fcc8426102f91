#pragma once
// The event types published on the EventBus.

namespace game::GameEvents {

/// The start-up state of the ads layer.
struct InitAdEvent {
    bool onAOAOpened = false;  ///< an app-open ad was shown
    bool initCompleted = false;  ///< the ads layer finished initialising
    bool loadDataCompleted = false;  ///< start-up data loading finished
};

}  // namespace game::GameEvents
