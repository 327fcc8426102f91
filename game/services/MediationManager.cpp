/*
 * Connects the ad network to the game's ad formats. Awake creates the format components; Init then
 * gives the network its event handlers and starts it, and once the network is ready the formats
 * are initialised and the first ads requested. From then on events go from the network through the
 * handlers to the format they concern, app-open ones to AppOpenAdManager. AdsState is shared:
 * ToggleIsShowingAds freezes and releases the game through it, and the focus handling reads it to
 * decide on a resume ad. Awake has to run before Init, because the handlers and show methods
 * dereference the pointers it sets.
 */
#include "game/services/MediationManager.h"


#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "game/progress/ProgressStore.h"
#include "game/screens/Core.h"
#include "game/screens/ScreenManager.h"
#include "game/services/AdTrace.h"
#include "game/services/AdsConfig.h"
#include "game/services/AppOpenAdManager.h"
#include "game/services/Banner.h"
#include "game/services/BaseService.h"
#include "game/services/FirebaseManager.h"
#include "game/services/HouseAdNetwork.h"
#include "game/services/Interstitials.h"
#include "game/services/KV_Data.h"
#include "game/services/KV_Utils.h"
#include "game/services/Mrec.h"
#include "game/services/Rewarded.h"
#include "game/services/SDKManager.h"
#include "game/services/UMPManager.h"

namespace game {

// A value outside the enum ends at the empty string. With no default case, a compiler that warns
// about unhandled enumerators points here when a format is added.
const char* AdFormatKey(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::Banner: return "banner";
        case AdFormat::Mrec: return "mrec";
        case AdFormat::AppOpen: return "appOpen";
    }
    return "";
}

// These names go out with the revenue reports below, so changing one changes the ad type that
// analytics and attribution receive.
const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial: return "INTER";
        case AdFormat::Rewarded: return "REWARDED";
        case AdFormat::Banner: return "BANNER";
        case AdFormat::Mrec: return "MREC";
        case AdFormat::AppOpen: return "APPOPEN";
    }
    return "";
}

bool IsFullScreen(AdFormat format) {
    return format == AdFormat::Interstitial || format == AdFormat::Rewarded || format == AdFormat::AppOpen;
}

// Creates the state on first use in the current engine, so reading the flags needs no manager
// instance.
AdsState& MediationManager::State() { return engine::Engine::Current().GetOrAddSubsystem<AdsState>(); }

const std::vector<std::string>& MediationManager::INTERSTITIAL_ID() { return AdsConfig::Get().Units("interstitial"); }
const std::vector<std::string>& MediationManager::REWARDED_ID() { return AdsConfig::Get().Units("rewarded"); }
std::string MediationManager::BANNER_ID() { return AdsConfig::Get().FirstUnit("banner"); }
std::string MediationManager::MREC_ID() { return AdsConfig::Get().FirstUnit("mrec"); }

void MediationManager::Awake() {
    engine::SceneObject& self = Object();
    // The components added below live on this same object, so the raw pointers kept to them depend
    // on it outliving scene loads.
    engine::SceneObject::DontDestroyOnLoad(self);
    _interAd = &self.AddComponent<Interstitials>();
    _rewardAd = &self.AddComponent<Rewarded>();
    _bannerAd = &self.AddComponent<Banner>();
    _mrecAd = &self.AddComponent<Mrec>();
    // The screens reach the interstitial format as Interstitials::Instance(): this one.
    RecordedInstance<Interstitials>() = _interAd;
    // A full-screen ad lies above every screen: the keys are the ad's, not theirs.
    if (ScreenManager* screens = Core::GetScreenManager()) screens->keysTaken = [] { return State().IsShowingAds; };
}

// Takes ownership and destroys the network held before. Handlers are attached in
// InitializeMediation, so a network swapped in after that would have none of them.
void MediationManager::UseNetwork(std::unique_ptr<AdNetwork> network) { network_ = std::move(network); }

// The formats call this too, so whoever asks first creates the house network; one given earlier
// through UseNetwork is kept.
AdNetwork& MediationManager::EnsureNetwork() {
    if (!network_) UseNetwork(std::make_unique<HouseAdNetwork>());
    return *network_;
}

void MediationManager::Update() {
    // Unscaled time, since the time scale is 0 under a full-screen ad and a network ticked with
    // scaled time would stand still behind its own ad.
    if (network_) network_->Tick(engine::Time::UnscaledDeltaTime());
    // Real time: a focus loss over a stopped game (the win popup) still counts as on screen.
    if (stateCheckScreenShot == 1) {
        // Frames that keep coming after a focus loss add up here. Two frames of 0.25 s reach 0.5,
        // which moves the state from 1 to 2 and ends the count.
        countTimeCheckScreenShot += engine::Time::UnscaledDeltaTime();
        if (countTimeCheckScreenShot >= kShortFocusLoss) stateCheckScreenShot = 2;
    }
}

void MediationManager::Init() {
    InitializeMediation();
    // Records that the start was requested; IsInitialize is the separate flag that InitAdsFormat
    // sets.
    State().IsInit = true;
}

void MediationManager::InitializeMediation() {
    const auto& inter = INTERSTITIAL_ID();
    const auto& reward = REWARDED_ID();
    // Takes up to four units from each list, joined by commas, to count them for the log line
    // below: 4 interstitial and 2 rewarded ids give 5 commas, hence 6 units.
    std::string b2b;
    for (size_t i = 0; i < 4 && i < inter.size(); ++i) b2b += (b2b.empty() ? "" : ",") + inter[i];
    for (size_t i = 0; i < 4 && i < reward.size(); ++i) b2b += (b2b.empty() ? "" : ",") + reward[i];
    KV_Utils::Log("InitializeMediation");
    std::vector<std::string> units(inter.begin(), inter.end());
    units.insert(units.end(), reward.begin(), reward.end());
    if (!BANNER_ID().empty()) units.push_back(BANNER_ID());
    AdNetwork& network = EnsureNetwork();
    AdNetworkEvents events;
    // The handlers capture nothing and look the manager up at each event, so they hold no pointer
    // that could dangle. Dispatch goes by format alone; the unit id is not used.
    events.loaded = [](AdFormat f, const std::string&) {
        MediationManager& m = Instance();
        switch (f) {
            case AdFormat::Interstitial: m.Inter().OnLoaded(); break;
            case AdFormat::Rewarded: m.Reward().OnLoaded(); break;
            case AdFormat::Banner: m.BannerAd().OnLoaded(); break;
            case AdFormat::Mrec: break;
            case AdFormat::AppOpen: AppOpenAdManager::Instance().OnAdLoaded(); break;
        }
    };
    events.loadFailed = [](AdFormat f, const std::string&, const std::string& error) {
        MediationManager& m = Instance();
        switch (f) {
            case AdFormat::Interstitial: m.Inter().OnLoadFailed(); break;
            case AdFormat::Rewarded: m.Reward().OnLoadFailed(); break;
            case AdFormat::Banner: m.BannerAd().OnLoadFailed(); break;
            case AdFormat::Mrec: break;
            case AdFormat::AppOpen: AppOpenAdManager::Instance().OnAdLoadFailed(error); break;
        }
    };
    // Showing, failing to show and closing matter for the full-screen formats only, so these
    // events are dropped for the banner and the medium rectangle.
    events.displayed = [](AdFormat f, const std::string&) {
        MediationManager& m = Instance();
        if (f == AdFormat::Interstitial) m.Inter().OnDisplayed();
        if (f == AdFormat::Rewarded) m.Reward().OnDisplayed();
        if (f == AdFormat::AppOpen) AppOpenAdManager::Instance().OnAdOpened();
    };
    events.displayFailed = [](AdFormat f, const std::string&, const std::string& error) {
        MediationManager& m = Instance();
        if (f == AdFormat::Interstitial) m.Inter().OnDisplayFailed();
        if (f == AdFormat::Rewarded) m.Reward().OnDisplayFailed();
        if (f == AdFormat::AppOpen) AppOpenAdManager::Instance().OnAdFailedToOpen(error);
    };
    events.hidden = [](AdFormat f, const std::string&) {
        MediationManager& m = Instance();
        if (f == AdFormat::Interstitial) m.Inter().OnHidden();
        if (f == AdFormat::Rewarded) m.Reward().OnHidden();
        if (f == AdFormat::AppOpen) AppOpenAdManager::Instance().OnAdClosed();
    };
    // The format is not looked at: a reward event completes whatever rewarded request is pending.
    events.rewardReceived = [](AdFormat, const std::string&) { Instance().Reward().OnRewardReceived(); };
    events.clicked = [](AdFormat f, const std::string&) {
        MediationManager& m = Instance();
        if (f == AdFormat::Banner) m.BannerAd().OnClicked();
        if (f == AdFormat::Mrec) m.MrecAd().OnClicked();
        if (f == AdFormat::AppOpen) AppOpenAdManager::Instance().OnAdClicked();
    };
    events.revenuePaid = [](const AdRevenueInfo& info) {
        // App-open impressions go to their own manager instead of OnAdRevenuePaidEvent, so each
        // impression takes one route.
        if (info.format == AdFormat::AppOpen)
            AppOpenAdManager::Instance().LogAdImpression(info);
        else
            Instance().OnAdRevenuePaidEvent(info);
    };
    // Set before Initialize, so an event raised while the network starts already finds its
    // handler.
    network.SetEvents(std::move(events));
    const bool personalised = UMPManager::Personalised();
    KV_Utils::Log(std::string("InitializeMediation: key ") + AdsConfig::Redacted(AdsConfig::Get().sdkKey) +
                  ", no b2b " + std::to_string(b2b.empty() ? 0 : std::count(b2b.begin(), b2b.end(), ',') + 1) +
                  " units, personalised " + (personalised ? "True" : "False"));
    if (engine::Trace::Enabled())
        engine::Trace::Record("ad.init", {{"network", network.Name()}, {"units", units.size()}, {"personalised", personalised}});
    // The network may answer much later. Through the handle the callback does nothing if the
    // manager is gone by then, where a plain this would dangle.
    engine::Handle<MediationManager> self(this);
    network.Initialize(units, personalised, [self] {
        if (MediationManager* m = self.Get()) m->OnSdkInitialized();
    });
}

// Initialisation comes first because the checks below read its result: Rewarded, for one, stays
// uninitialised when it has no unit id, and then no load is requested.
void MediationManager::OnSdkInitialized() {
    InitAdsFormat();
    LoadBanner();
    if (_interAd->IsInit()) _interAd->LoadInterstitial();
    if (_rewardAd->IsInit()) _rewardAd->LoadRewardedAd();
}

// Rewarded ads are set up whatever the mediation switch says; the switch holds back interstitials
// and the medium rectangle, and IsInitialize is then not set.
void MediationManager::InitAdsFormat() {
    _rewardAd->InitializeRewardedAds();
    if (KV_Data::MediationEnableAd()) {
        _interAd->InitializeInterstitialAds();
        _mrecAd->InitializeMRecAds();
        State().IsInitialize = true;
    }
}

void MediationManager::LoadBanner() { _bannerAd->InitializeBannerAds(true); }

void MediationManager::ToggleIsShowingAds(bool isShowing) {
    AdsState& state = State();
    // A repeated call must stop here. With the game at 1, the first true saves 1 and sets 0; a
    // second would save that 0, and closing the ad would leave the game frozen.
    if (isShowing == state.IsShowingAds) return;
    state.IsShowingAds = isShowing;
    state.adsStateChanged_.Emit(isShowing);
    if (isShowing) {
        state.timeScaleAfterAd = engine::Time::TimeScale();
        engine::Time::SetTimeScale(0);
    } else {
        engine::Time::SetTimeScale(state.timeScaleAfterAd);
    }
    const std::string scale = engine::NumberText(engine::Time::TimeScale());
    KV_Utils::Log("==> interstitial time scale set 1:" + scale);
    KV_Utils::Log(std::string("==> is toogle showing ads:") + (isShowing ? "True" : "False") + "    " + scale);
    BaseService::Instance().OnPauseAllSound(isShowing);
}

void MediationManager::SetGameTimeScale(float scale) {
    AdsState& state = State();
    // The stored value is applied by ToggleIsShowingAds(false): a game stopped at 0 that asks for
    // 1 under an ad stays at 0 until the close and then runs at 1.
    if (state.IsShowingAds)
        state.timeScaleAfterAd = scale;
    else
        engine::Time::SetTimeScale(scale);
}

void MediationManager::ShowInterstitials(bool isResume, std::function<void(bool)> callBack) {
    _interAd->ShowInterstitial(isResume, std::move(callBack));
}

void MediationManager::ShowRewarded(std::function<void(bool)> callBack) { _rewardAd->ShowRewarded(std::move(callBack)); }

void MediationManager::ShowBanner(bool isEnable) { _bannerAd->ShowBanner(isEnable); }

void MediationManager::ShowMrec(bool isEnable, bool needHideBanner) {
    // The banner gets the opposite state: true swaps it for the rectangle, false swaps it back.
    // Without needHideBanner it is left alone.
    if (needHideBanner) _bannerAd->ShowBanner(!isEnable);
    _mrecAd->ShowMrec(isEnable);
}

void MediationManager::HideBannerAndMrec() {
    // Mrec::Hide leaves cacheEnable as it was, which lets ResumeBannerAndMrec bring the rectangle
    // back only if it was wanted before.
    _mrecAd->Hide();
    _bannerAd->Hide();
}

void MediationManager::ResumeBannerAndMrec() {
    if (_mrecAd->cacheEnable) _mrecAd->ShowMrec(true);
    if (_bannerAd->cacheEnable) _bannerAd->ShowBanner(true);
}

void MediationManager::OnAdRevenuePaidEvent(const AdRevenueInfo& info) {
    const double revenue = info.revenue;
    LogAdImpression({"AppLovin", info.networkName, AdsConfig::Redacted(info.adUnitId), AdFormatName(info.format), revenue, "USD"});
    KV_Utils::Log(std::string("==> log ads revenue firebase:") + AdFormatName(info.format) + "    " + engine::NumberText(revenue) +
                  "    " + info.networkName + "    " + AdsConfig::Redacted(info.adUnitId));
    TraceAd("revenue", info.format, info.adUnitId, {{"revenue", revenue}, {"currency", "USD"}, {"network", info.networkName}});
    // The network type is built from the mediating network's name, so one named "demo" reports
    // "demo_mediation"; info.networkName is the network that filled the ad.
    LogAdRevenue(info.networkName, network_ ? network_->Name() + "_mediation" : "house_mediation", revenue, "USD",
                 {{"ad_unit", AdsConfig::Redacted(info.adUnitId)}, {"ad_type", AdFormatName(info.format)}, {"placement", info.placement}});
}

void MediationManager::LogAdImpression(const AdImpression& impression) { FirebaseManager::LogAdImpression(impression); }

void MediationManager::LogAdRevenue(const std::string& network, const std::string& networkType, double revenue,
                                    const std::string& currency, const std::map<std::string, std::string>& extra) {
    // This JSON copy serves the log text only; attribution receives the map itself.
    const nlohmann::json map(extra);
    SDKManager::PushAdRevenue({network, networkType, revenue, currency, extra});
    KV_Utils::Log("==> Log ads revenue: NetworkName: " + network + " - NetworkType: " + networkType + " - Revenue: " +
                  engine::NumberText(revenue) + " - Currency: " + currency + " - Dictionary: " + map.dump());
}

// The callback is taken by value because the coroutine keeps it across the wait, when the caller's
// own copy may be gone. An empty one is skipped.
engine::Routine MediationManager::DelayCallBackByRealTime(std::function<void()> callback, float seconds) {
    co_await engine::WaitRealSeconds{seconds};
    if (callback) callback();
}

bool MediationManager::Reachable() {
    const AdsState& state = State();
    return !state.isInternetReachable || state.isInternetReachable();
}

// Tells a return from the background from a return from an overlay. If frames kept running for
// kShortFocusLoss, Update has moved the state to 2 and the return is ignored. With few or no
// frames, as when the app is suspended, it is still 1 and the resume check may start.
void MediationManager::OnAppFocus(bool focused) {
    if (!focused) {
        countTimeCheckScreenShot = 0;
        stateCheckScreenShot = 1;
        return;
    }
    const int remembered = stateCheckScreenShot;
    stateCheckScreenShot = 0;
    countTimeCheckScreenShot = 0;
    AdsState& state = State();
    if (remembered == 2 || state.IsShowingAds || !Reachable()) return;
    const bool noPopup = !state.isNoInternetPopupOpen || !state.isNoInternetPopupOpen();
    KV_Utils::Log(std::string("hung:") + "True" + "   " + (state.IsShowingAds ? "True" : "False") + "   " +
                  (Reachable() ? "ReachableViaLocalAreaNetwork" : "NotReachable") + "   " + (noPopup ? "True" : "False"));
    if (!noPopup) return;
    // Stops a check still waiting from an earlier return, so quick focus changes cannot leave two
    // running.
    StopRoutine(resumeProgress);
    resumeProgress = StartRoutine(ResumeCheck());
}

// The skip flag lasts for one check: an ad click sets it, the next check shows nothing and clears
// it, and the return after that may show an ad again.
engine::Routine MediationManager::ResumeCheck() {
    if (BaseService::Instance().isLoadingDone) {
        co_await engine::WaitRealSeconds{0.5};
        AdsState& state = State();
        // Tested after the wait, so a flag set or a connection lost during that half second still
        // counts. A missing start-game preference reads as 0 and holds the ad back.
        if (!state.IsSkipResumeAds && KV_Data::GetBoolData(RemoteValues::RESUME_ADS) &&
            engine::Prefs::GetInt(ProgressStore::kStartGame, 0) != 0 && Reachable())
            AppOpenAdManager::Instance().ShowAppOpenAd(true);
    }
    State().IsSkipResumeAds = false;
    KV_Utils::Log("==>check resume set skip:False");
}

}  // namespace game
