#pragma once
// The one door through which the screens reach the ads and app services: interstitial, rewarded,
// banner and medium-rectangle requests, the store review, the rating check, the loading scene's
// start-up handshake, the "No Ads Available" notice and a delayed callback. Until the ads layer
// has started (after the remote values and consent), no ad is shown and no rewarded callback comes.
// The facade lives for the whole run, so the loading-done flag holds for the whole launch.
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "game/common/KV_Singleton.h"

namespace game {

/// The notices asked for, for the whole run (one per engine): no object needs to exist to ask.
class ServiceNotices : public engine::Subsystem {
public:
    const engine::SignalSink<const std::string&> requested{requested_};

private:
    friend class BaseService;
    engine::Signal<const std::string&> requested_;
};

class BaseService : public KV_Singleton<BaseService> {
public:
    static constexpr const char* kClassName = "BaseService";
    static constexpr const char* kShowRate = "show_rate";
    static constexpr const char* kNoAdsNotice = "No Ads Available";

    bool isLoadingDone = false;
    bool isShowLoadingScreen = false;
    std::function<void()> loadSceneImmediatelyCallBack;
    std::function<void()> notifyNoAdsCallBack;
    std::function<void(bool)> pauseAllSoundCallBack;
    std::function<void()> requestReviewCallBack;

    /// Where a transient notice is shown: the scene's notification banner connects here (it sits
    /// above this layer).
    static engine::SignalSink<const std::string&> NoticeRequested();
    /// Asks for `text` as a transient notice (the device layer's notices come this way too).
    static void RequestNotice(const std::string& text);

    void SetLoadingDone(bool isDone) { isLoadingDone = isDone; }
    bool GetLoadingDone() const { return isLoadingDone; }
    void SetShowLoadingScreen(bool isShow) { isShowLoadingScreen = isShow; }
    bool GetShowLoadingScreen() const { return isShowLoadingScreen; }
    /// Replaces the loading scene's callback.
    void SetCallBackLoadingDone(std::function<void()> callBack);
    /// The ads layer's start-up work is done: calls the loading scene's callback, if any (maybe
    /// more than once a launch).
    void OnLoadingDone();

    void SetCallBackNotifyNoAds(std::function<void()> callBack) { notifyNoAdsCallBack = std::move(callBack); }
    /// The extra callback, if any, then the notice "No Ads Available".
    void OnNotifyNoAds();
    void SetCallBackPauseAllSound(std::function<void(bool)> callBack) { pauseAllSoundCallBack = std::move(callBack); }
    void OnPauseAllSound(bool isPause);

    void ShowInterstitials(bool isResume, std::function<void(bool)> callBack);
    /// `callBack` hears true when the reward was earned, false otherwise; before the ads layer has
    /// started it is not called at all.
    void ShowRewarded(std::function<void(bool)> callBack);
    /// Only when the remote switch "show_banner_max" is on.
    void ShowBanner(bool isEnable);
    void ShowMrec(bool isEnable, bool needHideBanner);
    /// Starts the loading-overlay-then-interstitial sequence when it is due (see the .cpp); false
    /// when not.
    bool CheckShowLoadingInter(int currentLevel, std::function<void()> callBackShow, float timeDelayShowDone,
                               std::function<void()> callBackLoadingDone, bool isResume);

    /// True once per installation, from the remote level "rating_location" on, while the remote
    /// switch "rating_popup" is on.
    bool OnCheckShowRatePopup(int level);
    /// The store's review flow, set by whoever starts the device services (they sit above this layer).
    void SetCallBackRequestReview(std::function<void()> callBack) { requestReviewCallBack = std::move(callBack); }
    /// The player chose to rate: the store's review flow.
    void OnRate();

    /// Calls `callback` once after `seconds` of scaled time; run it on the caller's component.
    static engine::Routine DelayCallBackByTime(std::function<void()> callback, float seconds);

protected:
    void Awake() override;
};

}  // namespace game
