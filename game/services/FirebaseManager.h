#pragma once
// The app's remote values and analytics. At start it loads the list of remote values
// ("RemoteConfig/RemoteConfigData"), becomes ready once the event outbox answers, sends what was
// queued, fetches the remote values (twice: a first fetch whose result starts the ads layer, then
// the fetch whose values are stored) and copies each listed value into the preferences store under
// its own name, and starts the play-time milestones. A value the fetch did not deliver, or
// delivered in a form its type cannot take, is left as stored before (or its listed default): a
// partial answer never blanks the others. Analytics events asked for before readiness wait in
// `_listTempEventFirebase` (names) and FirebaseState (ad impressions), in order. Delivery of what
// is recorded is the engine's (AnalyticsDelivery). Lives for the whole run.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "engine/services/RemoteValueService.h"
#include "game/common/KV_Singleton.h"
#include "game/services/RemoteConfigData.h"

namespace game {

/// An ad's revenue as the analytics event "ad_impression" reports it.
struct AdImpression {
    std::string platform;  ///< "ad_platform": "AppLovin" for mediated ads, "Admob" for app-open ads
    std::string source;  ///< "ad_source": the network or ad source name
    std::string unitName;  ///< "ad_unit_name": the ad unit (or ad source) identifier
    std::string format;  ///< "ad_format": "INTER", "REWARDED", "BANNER", "MREC", "Open Ads", ...
    double value = 0;  ///< "value": revenue of this impression
    std::string currency = "USD";
};

class FirebaseManager;

/// The analytics and remote-values side's state for the whole run (one per engine: a new engine
/// starts before readiness, with nothing queued).
class FirebaseState : public engine::Subsystem {
public:
    /// Analytics and remote config are initialised.
    bool ready = false;
    /// Ad impressions reported before readiness, oldest first: the one queue they wait in, sent at
    /// readiness after the queued names.
    std::vector<AdImpression> pendingImpressions;
    /// false when the first fetch fails; true once the values are stored.
    const engine::SignalSink<bool> remoteConfigFetched{remoteConfigFetched_};

private:
    friend class FirebaseManager;
    engine::Signal<bool> remoteConfigFetched_;
};

class FirebaseManager : public KV_Singleton<FirebaseManager> {
public:
    static constexpr const char* kClassName = "FirebaseManager";
    static constexpr float kSessionTimeoutMinutes = 30;

    /// The current engine's analytics state.
    static FirebaseState& State();
    /// Analytics and remote config are initialised.
    static bool IsReady() { return State().ready; }
    /// false when the first fetch fails; true once the values are stored.
    static engine::SignalSink<bool> OnRemoteConfigFetched() { return State().remoteConfigFetched; }

    std::shared_ptr<const KV_RemoteConfig> _remoteConfigData;
    /// Events asked for before the service was ready, oldest first (kept after they are sent).
    std::vector<std::string> _listTempEventFirebase;

    /// The listed entry named `key` (exact), or none.
    const RemoteConfigData* GetRemoteConfigData(const std::string& key) const;

    /// The app-open decision at start-up, once consent is settled (the ads layer's).
    void CheckAOARemoteConfig();

    /// Sends `name` when ready (logging "Firebase log: " + name), else queues it.
    void LogEvent(const std::string& name);
    /// The analytics event "ad_impression" with its six parameters; queued in order until ready
    /// (in FirebaseState, so no instance is needed: the ads layer reports here).
    static void LogAdImpression(const AdImpression& impression);
    /// Sends every queued name, oldest first.
    void StartLoggingEventFirebaseTemp();
    /// Sends every queued impression, oldest first, and empties the queue (at readiness).
    static void SendPendingImpressions();
    /// Starts the six play-time milestones (2, 5, 10, 15, 20, 30 minutes of scaled time).
    void LogSession();
    /// One milestone: after `minutes` of scaled time, the event "session_" + sessionName.
    engine::Routine DelayForSession(float minutes, std::string sessionName);

    /// Fetches the remote values again, as at start-up.
    void FetchRemoteData();
    /// Copies every listed value the remote service reports as active into the preferences store.
    void StoreRemoteValues();
    /// The remote service (tests look at its state).
    engine::RemoteValueService& RemoteValues() { return remote_; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    enum class Fetch { None, First, Second };

    engine::Routine WaitForServices();
    void InitFirebase();
    void FetchComplete();
    void GetRemoteConfig();
    void StartFetch(Fetch which);
    static void Send(const std::string& name, const nlohmann::json& params);

    engine::RemoteValueService remote_;
    Fetch fetch_ = Fetch::None;
    bool sessionStarted_ = false;
};

}  // namespace game
