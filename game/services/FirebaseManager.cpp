/*
 * Runs a launch's analytics and remote values. Start loads the list of values and starts a routine
 * that waits for a connection, marks the shared FirebaseState ready, flushes the queued events and
 * begins the first fetch. Update polls the fetch service and takes the next step when a fetch
 * ends: the first leads to the second, and the second copies the listed values into Prefs and
 * emits the fetched signal. Queued events pass through the same logging methods again, so the
 * ready flag has to be set before the queues are flushed.
 */
#include "game/services/FirebaseManager.h"

#include <cctype>
#include <cstdio>
#include <utility>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "engine/platform/Reachability.h"
#include "engine/services/AnalyticsService.h"
#include "game/services/KV_Utils.h"
#include "game/services/ServiceSettings.h"

namespace game {

using engine::Log;

namespace {

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

/// A NUMBER value as the int it is stored as: a number, or a text that is one (KV_Utils' rule).
std::optional<int> ToInt(const nlohmann::json& v) {
    // A boolean, null, array or object gives no value, and StoreRemoteValues then leaves the
    // stored number alone.
    if (v.is_number()) return KV_Utils::NumberToInt(v.get<double>());
    if (v.is_string()) return KV_Utils::TextToInt(v.get<std::string>());
    return std::nullopt;
}

std::optional<bool> ToBool(const nlohmann::json& v) {
    if (v.is_boolean()) return v.get<bool>();
    // Of the numbers only the integers 0 and 1 are taken: 2 or 1.0 gives no value.
    if (v.is_number_integer() && (v.get<long long>() == 0 || v.get<long long>() == 1)) return v.get<long long>() == 1;
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        // Case is ignored, so "TRUE" reads as true. The cast to unsigned char is needed because
        // std::tolower is undefined for the negative values a plain char may hold.
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (s == "true" || s == "1") return true;
        if (s == "false" || s == "0") return false;
    }
    return std::nullopt;
}

// A string is taken without its JSON quotes; anything else becomes its JSON text, so the number 5
// is stored as "5".
std::string ToText(const nlohmann::json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

}  // namespace

FirebaseState& FirebaseManager::State() { return engine::Engine::Current().GetOrAddSubsystem<FirebaseState>(); }

void FirebaseManager::Awake() { engine::SceneObject::DontDestroyOnLoad(Object()); }

void FirebaseManager::Start() {
    _remoteConfigData = KV_RemoteConfig::Loaded();
    if (!_remoteConfigData) KV_Utils::Log("Remote Config not set", KV_LogType::Warning);
    else KV_Utils::Log("Remote Config setup success", KV_LogType::Info);
    StartRoutine(WaitForServices());
    // The user property, set once a launch before the service is ready.
    const std::string winStreak = std::to_string(engine::Prefs::GetInt("win_streak", 0));
    // Goes straight to the service and not through LogEvent, so it does not wait in the queue for
    // readiness.
    engine::AnalyticsService::Get().Record("analytics_user_property", "win_streak_n", {{"value", winStreak}});
    if (engine::Trace::Enabled())
        engine::Trace::Record("analytics.user_property", {{"name", "win_streak_n"}, {"value", winStreak}});
}

void FirebaseManager::Update() {
    if (remote_.Poll()) {
        // The kind is copied and cleared before it is acted on, because FetchComplete starts the
        // second fetch and sets fetch_ again. Clearing it afterwards would wipe that, and the
        // second result would be ignored.
        const Fetch which = fetch_;
        fetch_ = Fetch::None;
        if (engine::Trace::Enabled()) {
            nlohmann::json fields = {{"fetch", which == Fetch::First ? "first" : "second"},
                                     {"ok", remote_.LastFetchStatus() == engine::FetchStatus::Success}};
            if (remote_.LastFetchStatus() == engine::FetchStatus::Success) fields["values"] = remote_.FetchedCount();
            else fields["error"] = remote_.LastError();
            engine::Trace::Record("remote.fetched", std::move(fields));
        }
        if (which == Fetch::First) FetchComplete();
        else if (which == Fetch::Second) {
            // When the second fetch fails nothing new is activated, but the store step still runs
            // with whatever is already active, such as the values of a successful first fetch, and
            // still emits true.
            if (remote_.LastFetchStatus() == engine::FetchStatus::Success) remote_.Activate();
            StoreRemoteValues();
        }
    }
}

engine::Routine FirebaseManager::WaitForServices() {
    const engine::DateTime now = engine::Clock::Now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02d/%02d/%04d %02d:%02d:%02d", now.month, now.day, now.year, now.hour,
                  now.minute, now.second);
    Log::Info(std::string("______Firebase; ") + stamp);
    // Nothing starts without a connection: checked once a frame, however long it takes (the
    // loading scene ends by its own time-out meanwhile).
    if (!engine::Reachability::IsConnected()) {
        Log::Info("==> services: waiting for a connection");
        if (engine::Trace::Enabled()) engine::Trace::Record("services.waiting");
        while (!engine::Reachability::IsConnected()) co_await engine::NextFrame{};
        Log::Info("==> services: connected, starting");
    }
    // Our services depend on nothing that can be missing (the outbox falls back to memory when
    // its file cannot be opened); they answer on the next frame, as a completion callback would.
    co_await engine::NextFrame{};
    // The milestones start after readiness, so their events are sent at once, and their time
    // counts from here and not from the launch: waiting for a connection is not included.
    InitFirebase();
    LogSession();
}

void FirebaseManager::InitFirebase() {
    // Must come before the two flushes. While this is false LogEvent would append to the very list
    // that StartLoggingEventFirebaseTemp is walking, and the impressions would go back into their
    // queue.
    State().ready = true;
    StartLoggingEventFirebaseTemp();
    SendPendingImpressions();
    remote_.SetDefaults({{"draw_theme", 1}});
    Log::Info("==> analytics session timeout " + std::to_string(static_cast<int>(kSessionTimeoutMinutes)) + " minutes");
    StartFetch(Fetch::First);
}

// Runs the whole chain again, second fetch and storing included, so listeners of the fetched
// signal can hear from it more than once in a launch.
void FirebaseManager::FetchRemoteData() { StartFetch(Fetch::First); }

void FirebaseManager::StartFetch(Fetch which) {
    const RemoteValueSettings& settings = ServiceSettings::Get().remoteValues;
    if (which == Fetch::First) Log::Info("Fetching data...");
    if (engine::Trace::Enabled())
        engine::Trace::Record("remote.fetch", {{"fetch", which == Fetch::First ? "first" : "second"},
                                               {"source", ServiceSettings::Redacted(settings.url)}});
    // One field holds the kind of the fetch in progress, and Update reads it when the fetch ends.
    // Starting another fetch before then replaces it.
    fetch_ = which;
    remote_.Fetch(settings.url, settings.timeoutSeconds);
}

void FirebaseManager::FetchComplete() {
    const bool faulted = remote_.LastFetchStatus() != engine::FetchStatus::Success;
    Log::Info(std::string("remote config fetch complete ") + TrueFalse(false) + "    " + TrueFalse(faulted) + "    " +
              TrueFalse(true));
    // Only failure is announced here, so that the ads layer can start without waiting for another
    // attempt. After a success the signal waits until StoreRemoteValues has written the values, so
    // listeners do not read old ones.
    if (faulted) State().remoteConfigFetched_.Emit(false);
    switch (remote_.LastFetchStatus()) {
        case engine::FetchStatus::Pending: Log::Info("Latest Fetch call still pending."); break;
        case engine::FetchStatus::Success:
            remote_.Activate();
            Log::Info("Remote data loaded and ready (last fetch time " + remote_.LastFetchTime() + ").");
            break;
        default:
            Log::Info("Fetch failed for unknown reason");
            // Our own line with the cause, which the service's line above does not carry.
            Log::Warning("==> remote values not fetched: " + remote_.LastError());
            break;
    }
    // The second fetch follows a failed first one too, which gives the values another chance in
    // the same launch.
    GetRemoteConfig();
}

void FirebaseManager::GetRemoteConfig() {
    Log::Info("==========> Get Remote Config");
    StartFetch(Fetch::Second);
}

void FirebaseManager::StoreRemoteValues() {
    if (!_remoteConfigData) {
        KV_Utils::Log("Remote Config not set", KV_LogType::Warning);
        return;
    }
    int stored = 0, kept = 0;
    for (const RemoteConfigData& entry : _remoteConfigData->Data) {
        const std::string& name = entry.VariableName;
        const std::optional<nlohmann::json> value = remote_.ActiveValue(name);
        if (!value) {  // not delivered: what is stored (or the listed default) holds
            ++kept;
            continue;
        }
        // A value that fits its type ends in continue, which moves on to the next entry. The break
        // after a failed conversion leaves only the switch and reaches the warning below, so a
        // NUMBER delivered as true is counted as kept and the stored number is not touched.
        switch (entry.Type) {
            case DATA_TYPE::NUMBER:
                if (const auto n = ToInt(*value)) {
                    engine::Prefs::SetInt(name, *n);
                    Log::Info("Remote Config fetch success! variable: " + name + ", value: " + std::to_string(*n) +
                              ", type Number");
                    ++stored;
                    continue;
                }
                break;
            case DATA_TYPE::BOOLEAN:
                if (const auto b = ToBool(*value)) {
                    engine::Prefs::SetInt(name, *b ? 1 : 0);
                    Log::Info("Remote Config fetch success! variable: " + name + ", value: " + TrueFalse(*b) +
                              ", type Boolean");
                    ++stored;
                    continue;
                }
                break;
            case DATA_TYPE::STRING:
                engine::Prefs::SetString(name, ToText(*value));
                Log::Info("Remote Config fetch success! variable: " + name + ", value: " + ToText(*value) +
                          ", type String");
                ++stored;
                continue;
        }
        Log::Warning("==> remote value " + name + " = " + value->dump() + " does not fit its type: kept as before");
        ++kept;
    }
    // Saved before the signal is emitted, so listeners run when the new values are already in the
    // store.
    engine::Prefs::Save();
    if (engine::Trace::Enabled()) engine::Trace::Record("remote.stored", {{"stored", stored}, {"kept", kept}});
    FirebaseState& state = State();
    // Read before emitting, because a listener may disconnect while it is called, as CheckQC does,
    // and the count would then be lower.
    Log::Info("==> check on remote:" + std::to_string(state.remoteConfigFetched.ConnectionCount()));
    state.remoteConfigFetched_.Emit(true);
}

const RemoteConfigData* FirebaseManager::GetRemoteConfigData(const std::string& key) const {
    // Also null before Start has loaded the list.
    return _remoteConfigData ? _remoteConfigData->Find(key) : nullptr;
}

void FirebaseManager::Send(const std::string& name, const nlohmann::json& params) {
    const std::int64_t id = engine::AnalyticsService::Get().Record("analytics", name, params);
    if (engine::Trace::Enabled()) {
        nlohmann::json fields = {{"event", name}, {"id", id}};
        if (!params.empty()) fields["params"] = params;
        engine::Trace::Record("analytics.event", std::move(fields));
    }
}

void FirebaseManager::LogEvent(const std::string& name) {
    if (!IsReady()) {
        _listTempEventFirebase.push_back(name);
        if (engine::Trace::Enabled()) engine::Trace::Record("analytics.queued", {{"event", name}});
        return;
    }
    Log::Info("Firebase log: " + name);
    Send(name, nlohmann::json::object());
}

void FirebaseManager::LogAdImpression(const AdImpression& impression) {
    if (!IsReady()) {
        // Kept in the shared state and not in a member, since this method is static and may run
        // before any instance exists.
        State().pendingImpressions.push_back(impression);
        if (engine::Trace::Enabled()) engine::Trace::Record("analytics.queued", {{"event", "ad_impression"}});
        return;
    }
    Send("ad_impression", {{"ad_platform", impression.platform},
                           {"ad_source", impression.source},
                           {"ad_unit_name", impression.unitName},
                           {"ad_format", impression.format},
                           {"value", impression.value},
                           {"currency", impression.currency}});
}

void FirebaseManager::StartLoggingEventFirebaseTemp() {
    // The list is not emptied, so a second call would send the same names again.
    for (const std::string& name : _listTempEventFirebase) LogEvent(name);
}

void FirebaseManager::SendPendingImpressions() {
    // The queue is swapped for an empty one first, so the loop walks its own copy and nothing
    // added to the shared queue meanwhile can disturb it.
    for (const AdImpression& impression : std::exchange(State().pendingImpressions, {})) LogAdImpression(impression);
}

void FirebaseManager::LogSession() {
    if (sessionStarted_) return;  // once per launch
    sessionStarted_ = true;
    static constexpr std::pair<float, const char*> kMilestones[] = {{2, "2m"},   {5, "5m"},   {10, "10m"},
                                                                    {15, "15m"}, {20, "20m"}, {30, "30m"}};
    // Six independent routines, each counting from this moment and not from the previous
    // milestone: "2m" is sent after 120 seconds and "30m" after 1800.
    for (const auto& [minutes, name] : kMilestones) StartRoutine(DelayForSession(minutes, name));
}

// The name is taken by value because the routine is suspended long after the caller's loop has
// ended and needs its own copy.
engine::Routine FirebaseManager::DelayForSession(float minutes, std::string sessionName) {
    co_await engine::WaitSeconds{minutes * 60};
    LogEvent("session_" + sessionName);
}

}  // namespace game
