/*
 * Loads, holds and shows one app-open ad at a time, and releases the loading scene when no ad is
 * going to cover it any longer. Init starts the first load, whose success can show the ad straight
 * away; later loads are flagged for resume, so their ad is held until ShowAppOpenAd asks for it.
 * _loadingUnit is the unit last requested and _heldUnit the one ready to show, empty while a load
 * runs and once the ad has opened. BaseService's isLoadingDone decides throughout between start-up
 * and resume behaviour.
 */
#include "game/services/AppOpenAdManager.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "game/services/AdTrace.h"
#include "game/services/AdsConfig.h"
#include "game/services/BaseService.h"
#include "game/services/FirebaseManager.h"
#include "game/services/Interstitials.h"
#include "game/services/KV_Data.h"
#include "game/services/KV_Utils.h"
#include "game/services/MediationManager.h"

namespace game {

namespace {
std::int64_t NowSeconds() { return engine::Clock::Now().secondsSinceEpoch; }
const char* Bool(bool b) { return b ? "True" : "False"; }
bool LoadingDone() { return BaseService::Instance().isLoadingDone; }
}  // namespace

void AppOpenAdManager::Awake() { engine::SceneObject::DontDestroyOnLoad(Object()); }

// Only records the state. OnAdLoaded reads it, so an ad that arrives while the app is in the
// background is held and not shown.
void AppOpenAdManager::OnAppPause(bool paused) {
    KV_Utils::Log(std::string(" AOA: App State changed to : ") + (paused ? "Background" : "Foreground"));
    _isForeground = !paused;
}

// The limit itself is excluded: an ad loaded at second 1000 expires at 1000 + 14400 = 15400 and is
// last valid at 15399. Before the first load _expireTime is INT64_MIN, so the answer is false.
bool AppOpenAdManager::IsAdTimeValid() const { return NowSeconds() < _expireTime; }

// Reads the network without creating it; a null network simply counts as no ad.
bool AppOpenAdManager::IsAdAvailable() const {
    const AdNetwork* network = MediationManager::Instance().Network();
    return HoldsAd() && network && network->IsReady(_heldUnit) && IsAdTimeValid();
}

// Falls back to the "appOpenTest" unit. The result is empty when neither is configured, which
// LoadAppOpenAd treats as a failed load.
std::string AppOpenAdManager::UnitId() const {
    const std::string unit = AdsConfig::Get().FirstUnit("appOpen");
    return unit.empty() ? AdsConfig::Get().FirstUnit("appOpenTest") : unit;
}

void AppOpenAdManager::Init(bool isLoadAOA) {
    KV_Utils::Log(std::string(" AOA: Initializing ") + Bool(isLoadAOA));
    if (isLoadAOA) {
        // The house network is already started by the mediation core; app-open loads join it.
        _sdkStarted = true;
        KV_Utils::Log(" AOA: SDK initialized");
        KV_Utils::Log("AOA: load init");
        LoadAppOpenAd(false);
    } else if (!LoadingDone()) {
        // No load is started on this path, so no ad answer will come to release the loading scene.
        BaseService::Instance().OnLoadingDone();
    }
}

void AppOpenAdManager::LoadAppOpenAd(bool isResume) {
    // Dropping the held unit first keeps IsAdAvailable false until OnAdLoaded, so an older ad
    // cannot be shown while its replacement loads.
    _heldUnit.clear();
    KV_Utils::Log(" AOA: Loading the app open ad.");
    _loadingUnit = UnitId();
    _loadingForResume = isResume;
    if (_loadingUnit.empty()) {
        // Goes through the normal failure path so that the loading scene is still released. The
        // empty _loadingUnit stops the retry there, which would otherwise repeat every 5 seconds
        // without a unit to load.
        OnAdLoadFailed("no app-open ad unit configured");
        return;
    }
    TraceAd("load", AdFormat::AppOpen, _loadingUnit, {{"resume", isResume}});
    MediationManager::Instance().EnsureNetwork().Load(AdFormat::AppOpen, _loadingUnit);
}

void AppOpenAdManager::OnAdLoaded() {
    KV_Utils::Log(
        "!===> AOA: App open ad loaded with response : " + MediationManager::Instance().EnsureNetwork().Name(),
        KV_LogType::Warning);
    TraceAd("loaded", AdFormat::AppOpen, _loadingUnit);
    // The expiry and the held unit must both be set before the IsAdAvailable calls below, which
    // read them.
    _expireTime = NowSeconds() + kValidSeconds;
    _heldUnit = _loadingUnit;
    KV_Utils::Log(std::string("===> AOA check show:     ") + Bool(_isDisplayed) + "    " + Bool(IsAdAvailable()));
    // Only a load made with isResume false shows itself on arrival; a resume ad would otherwise
    // pop up in the middle of play.
    if (_isForeground && !_isDisplayed && !_loadingForResume && IsAdAvailable()) {
        KV_Utils::Log("AOA: load AOA from load");
        ShowAppOpenAd(false);
    }
}

void AppOpenAdManager::OnAdLoadFailed(const std::string& error) {
    KV_Utils::Log("app open ad failed to load an ad with error : " + error);
    TraceAd("load.failed", AdFormat::AppOpen, _loadingUnit);
    if (!LoadingDone()) {
        KV_Utils::Log("==> AOA error");
        BaseService::Instance().OnLoadingDone();
    }
    // The retry is a resume load, so a late success is held and not shown. If it fails too it
    // comes back here, giving an attempt about every 5 seconds while the switch is on.
    if (KV_Data::GetBoolData(RemoteValues::RESUME_ADS) && !_loadingUnit.empty()) {
        KV_Utils::Log("AOA: load resume error");
        // The manager may be destroyed during the wait, so the callback holds a handle and checks
        // it.
        engine::Handle<AppOpenAdManager> self(this);
        StartRoutine(BaseService::DelayCallBackByTime(
            [self] {
                if (AppOpenAdManager* m = self.Get()) m->LoadAppOpenAd(true);
            },
            5));
    }
}

void AppOpenAdManager::ShowAppOpenAd(bool isResume) {
    // A resume show bypasses SHOW_OPEN_ADS but not HIEN_QC, which blocks both kinds.
    if ((KV_Data::GetBoolData(RemoteValues::SHOW_OPEN_ADS) || isResume) &&
        KV_Data::GetBoolData(RemoteValues::HIEN_QC)) {
        if (IsAdAvailable()) {
            KV_Utils::Log(" AOA: Showing app open ad.");
            // A start-up ad is shown only while loading is still going on. Once loading is done
            // the ad stays held for a later resume.
            if (!LoadingDone() || isResume) {
                TraceAd("show", AdFormat::AppOpen, _heldUnit, {{"resume", isResume}});
                MediationManager::Instance().EnsureNetwork().Show(AdFormat::AppOpen, _heldUnit);
            } else {
                KV_Utils::Log(" AOA: Loading done, cancel AOA");
            }
        } else if (IsAdTimeValid()) {
            KV_Utils::Log("AOA: load not avaiable");
            LoadAppOpenAd(true);
            KV_Utils::Log("!===> AOA: App open ad is not ready yet.", KV_LogType::Warning);
        } else {
            // Reached when the ad's time has run out or no ad has loaded yet.
            KV_Utils::Log("AOA: load time valid");
            LoadAppOpenAd(true);
        }
        return;
    }
    // Ads are switched off for this call, so no close event will follow to release the loading
    // scene.
    if (!LoadingDone()) {
        KV_Utils::Log("==> AOA dont show");
        BaseService::Instance().OnLoadingDone();
    }
}

void AppOpenAdManager::OnAdOpened() {
    KV_Utils::Log(" AOA: App open ad recorded an impression.");
    KV_Utils::Log(" AOA: App open ad full screen content opened.");
    _isDisplayed = true;
    // An opened ad is spent; clearing it here keeps it from being offered twice.
    _heldUnit.clear();
    MediationManager::State().IsSkipResumeAds = true;
    // OnAdClosed undoes this with the same LoadingDone test, so the two branches here and there
    // must change together.
    if (!LoadingDone()) {
        engine::Time::SetTimeScale(0);
    } else {
        KV_Utils::Log("set time scale 2 open");
        MediationManager::ToggleIsShowingAds(true);
    }
}

void AppOpenAdManager::OnAdClosed() {
    _isDisplayed = false;
    KV_Utils::Log(" AOA: App open ad full screen content closed.");
    TraceAd("closed", AdFormat::AppOpen, _loadingUnit);
    MediationManager::State().IsSkipResumeAds = true;
    // CheckShowLoadingInter compares this timer with "ads_interval", so resetting it spaces the
    // next interstitial from this ad.
    MediationManager::Instance().Inter().timeInter = 0;
    if (LoadingDone()) {
        KV_Utils::Log("AOA: set time scale 2 close");
        MediationManager::ToggleIsShowingAds(false);
    } else {
        // Time runs again before OnLoadingDone, whose callback would otherwise start with the
        // clock stopped.
        engine::Time::SetTimeScale(1);
        KV_Utils::Log("==> AOA close");
        BaseService::Instance().OnLoadingDone();
    }
    LoadAppOpenAd(true);
    KV_Utils::Log(" AOA: App open ad full screen content closed done.");
}

void AppOpenAdManager::OnAdFailedToOpen(const std::string& error) {
    KV_Utils::Log("set time scale 2 error");
    MediationManager::ToggleIsShowingAds(false);
    KV_Utils::Log("!===> AOA: App open ad failed to open full screen content with error : " + error,
                  KV_LogType::Warning);
    KV_Utils::Log("AOA: load when fail");
    // Requests a replacement at once, unlike a failed load, which waits 5 seconds.
    LoadAppOpenAd(true);
}

void AppOpenAdManager::OnAdClicked() { KV_Utils::Log(" AOA: App open ad was clicked."); }

// Reports one impression to the trace, to analytics and to the mediation manager's revenue log.
// TraceAd redacts the unit itself, so it gets the raw id, while the other two are given an already
// redacted one.
void AppOpenAdManager::LogAdImpression(const AdRevenueInfo& info) {
    const double value = info.revenue;
    KV_Utils::Log(" AOA: Impression Data Value System.Double " + engine::NumberText(value));
    const AdImpression impression{"Admob", info.networkName, AdsConfig::Redacted(info.adUnitId), "Open Ads", value,
                                  "USD"};
    TraceAd("revenue", AdFormat::AppOpen, info.adUnitId,
            {{"revenue", value}, {"currency", "USD"}, {"network", info.networkName}});
    // Analytics queues it with the other impressions until it is ready.
    if (FirebaseManager::IsReady()) KV_Utils::Log(" AOA: Firebase ready! SendAOA impression");
    FirebaseManager::LogAdImpression(impression);
    std::map<std::string, std::string> extra{{"ad_platform", "Admob"},
                                             {"ad_source", info.networkName},
                                             {"ad_unit_name", AdsConfig::Redacted(info.adUnitId)},
                                             {"ad_format", "Open Ads"},
                                             {"value", engine::NumberText(value)},
                                             {"currency", "USD"},
                                             {"ad_type", "Open Ads"}};
    MediationManager::Instance().LogAdRevenue(info.networkName, "house_app_open", value, "USD", extra);
    KV_Utils::Log(" AOA: Log adRevenue - adSourceName " + info.networkName + " - value " + engine::NumberText(value) +
                  " - currencyCode USD");
}

}  // namespace game
