#pragma once
// The ads layer's core: starts the ad network once consent allows, holds the units of every format,
// initialises the four formats when the network is ready, and owns the full-screen state that
// freezes the game (time scale 0 while an interstitial, rewarded or app-open ad shows, then back to
// what the game had). It reports every impression's revenue to analytics (which queues it until it
// is ready) and to attribution, and decides the resume ad when the player comes back to the app.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "game/common/KV_Singleton.h"
#include "game/services/AdNetwork.h"
#include "game/services/FirebaseManager.h"

namespace game {

class Interstitials;
class Rewarded;
class Banner;
class Mrec;

/// The ads layer's state for the whole run (one per engine).
class AdsState : public engine::Subsystem {
public:
    bool IsShowingAds = false;
    bool IsSkipResumeAds = false;
    bool IsInit = false;
    bool IsInitialize = false;
    bool IsInitBanner = false;
    /// The game's time scale to restore when the full-screen ad closes.
    float timeScaleAfterAd = 1;
    /// Hears true as a full-screen ad comes up, false as it goes.
    const engine::SignalSink<bool> onAdsStateChange{adsStateChanged_};
    /// Whether the internet is reachable, and whether the no-internet popup is open; the device
    /// layer connects its watch here (unset: reachable, no popup).
    std::function<bool()> isInternetReachable;
    std::function<bool()> isNoInternetPopupOpen;

private:
    friend class MediationManager;
    engine::Signal<bool> adsStateChanged_;
};

class MediationManager : public KV_Singleton<MediationManager> {
public:
    static constexpr const char* kClassName = "MediationManager";
    /// Seconds of running frames after a focus loss from which it counts as a system overlay.
    static constexpr float kShortFocusLoss = 0.5f;

    bool _isDebug = false;

    static AdsState& State();

    /// The settings' unit lists ("interstitial", "rewarded") and single units ("banner", "mrec").
    static const std::vector<std::string>& INTERSTITIAL_ID();
    static const std::vector<std::string>& REWARDED_ID();
    static std::string BANNER_ID();
    static std::string MREC_ID();

    /// The network to use instead of the house network (tests); only before `Init`.
    void UseNetwork(std::unique_ptr<AdNetwork> network);
    /// The network in use (the house network once `Init` made it), or null before.
    AdNetwork* Network() const { return network_.get(); }
    /// The network in use, made when missing.
    AdNetwork& EnsureNetwork();

    Interstitials& Inter() const { return *_interAd; }
    Rewarded& Reward() const { return *_rewardAd; }
    Banner& BannerAd() const { return *_bannerAd; }
    Mrec& MrecAd() const { return *_mrecAd; }

    /// Starts the network; once it is ready, the formats. Called once, after consent.
    void Init();
    void InitAdsFormat();
    /// Enters or leaves the full-screen-ad state: the time scale goes to 0 and back to what the
    /// game had before (or set meanwhile through `SetGameTimeScale`).
    static void ToggleIsShowingAds(bool isShowing);
    /// How the game changes its time scale: while a full-screen ad shows, the change waits for its
    /// close (a scene started under the ad does not unfreeze it).
    static void SetGameTimeScale(float scale);

    void ShowInterstitials(bool isResume, std::function<void(bool)> callBack);
    void ShowRewarded(std::function<void(bool)> callBack);
    void ShowBanner(bool isEnable);
    void ShowMrec(bool isEnable, bool needHideBanner);
    void HideBannerAndMrec();
    void ResumeBannerAndMrec();
    void LoadBanner();

    void OnAdRevenuePaidEvent(const AdRevenueInfo& info);
    /// To analytics, which sends it when ready and queues it in order before.
    void LogAdImpression(const AdImpression& impression);
    void LogAdRevenue(const std::string& network, const std::string& networkType, double revenue,
                      const std::string& currency, const std::map<std::string, std::string>& extra);

    /// Calls `callback` once after `seconds` of real time (it runs on while the game is frozen).
    static engine::Routine DelayCallBackByRealTime(std::function<void()> callback, float seconds);

    int stateCheckScreenShot = 0;
    float countTimeCheckScreenShot = 0;
    engine::RoutineHandle resumeProgress;

protected:
    void Awake() override;
    void Update() override;
    void OnAppFocus(bool focused) override;

private:
    void InitializeMediation();
    void OnSdkInitialized();
    void OnNetworkEvent(AdFormat format, const std::function<void()>& inter, const std::function<void()>& reward);
    engine::Routine ResumeCheck();
    static bool Reachable();

    Interstitials* _interAd = nullptr;
    Rewarded* _rewardAd = nullptr;
    Banner* _bannerAd = nullptr;
    Mrec* _mrecAd = nullptr;
    std::unique_ptr<AdNetwork> network_;
};

}  // namespace game
