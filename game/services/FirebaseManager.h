#pragma once
// The analytics side of the app's services as the game sees it: events by name, queued in order
// until the analytics service is ready and then sent. Until the services start (they come with
// their own start-up), every event waits in `_listTempEventFirebase`.
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "game/common/KV_Singleton.h"

namespace game {

class FirebaseManager : public KV_Singleton<FirebaseManager> {
public:
    static constexpr const char* kClassName = "FirebaseManager";

    /// Analytics and remote config are initialised.
    static inline bool IsReady = false;

    /// Events asked for before the service was ready, oldest first.
    std::vector<std::string> _listTempEventFirebase;

    /// The first fetch of the remote values answered: false when it failed, true when stored.
    static inline engine::Signal<bool> OnRemoteConfigFetched;

    /// The app-open decision at start-up, once consent is settled.
    void CheckAOARemoteConfig();

    /// Sends `name` when ready (logging "Firebase log: " + name), else queues it.
    void LogEvent(const std::string& name);

protected:
    /// The queue is kept for the whole run, across scene changes.
    void Awake() override;
};

}  // namespace game
