/*
 * Loads and shows rewarded ads and tells the caller through a callback whether the reward was
 * earned. Failed loads walk through the configured units, with a longer wait after each full
 * round, and a closed ad starts over at the first unit. isShow is true from the show request until
 * the reward, a failure or the close, which is how OnHidden tells an unrewarded close from a
 * rewarded one.
 */
#include "game/services/Rewarded.h"

#include <algorithm>

#include "game/services/AdTrace.h"
#include "game/services/BaseService.h"
#include "game/services/Interstitials.h"
#include "game/services/KV_Config.h"
#include "game/services/KV_Data.h"
#include "game/services/KV_Utils.h"
#include "game/services/MediationManager.h"
#include "game/services/SDKManager.h"

namespace game {

std::string Rewarded::GetAdsID() const {
    const auto& ids = MediationManager::REWARDED_ID();
    return indexAds < static_cast<int>(ids.size()) ? ids[indexAds] : std::string();
}

void Rewarded::NextAdsID() {
    indexAds += 1;
    // With two units the index goes 0, 1, 0, and the return to 0 adds one failed round to
    // countFail, up to the cap.
    if (indexAds >= static_cast<int>(MediationManager::REWARDED_ID().size())) {
        indexAds = 0;
        countFail = std::min(countFail + 1, Interstitials::kMaxCountFail);
    }
    _adUnitId = GetAdsID();
}

void Rewarded::ResetAdsID() {
    indexAds = 0;
    countFail = 0;
    _adUnitId = GetAdsID();
}

void Rewarded::InitializeRewardedAds() {
    _adUnitId = GetAdsID();
    if (_adUnitId.empty()) {
        KV_Utils::Log("RewardedAds key empty, Aborting", KV_LogType::Warning);
        _isInit = false;
        return;
    }
    KV_Utils::Log("Initialize RewardedAds");
    _isInit = true;
}

void Rewarded::LoadRewardedAd() {
    TraceAd("load", AdFormat::Rewarded, _adUnitId);
    MediationManager::Instance().EnsureNetwork().Load(AdFormat::Rewarded, _adUnitId);
}

void Rewarded::ShowRewarded(std::function<void(bool)> callBack) {
    if (!_isInit) return;
    _callBack = std::move(callBack);
    SDKManager::PushAFEvent(KV_Config::AF_REWARD_ELIGIBLE);
    AdNetwork& network = MediationManager::Instance().EnsureNetwork();
    if (network.IsReady(_adUnitId) && KV_Data::GetBoolData(RemoteValues::HIEN_QC)) {
        TraceAd("show", AdFormat::Rewarded, _adUnitId);
        // The flag and the frozen state come before Show, so a network that reports back from
        // within Show finds them in place.
        isShow = true;
        MediationManager::ToggleIsShowingAds(true);
        network.Show(AdFormat::Rewarded, _adUnitId);
        return;
    }
    KV_Utils::Log("Rewarded Ad not ready");
    BaseService::Instance().OnNotifyNoAds();
    InvokeCallBack(false);
    isShow = false;
}

void Rewarded::InvokeCallBack(bool success) {
    // The member is emptied before the call, so a callback runs at most once and may itself
    // request another ad.
    if (auto cb = std::exchange(_callBack, nullptr)) cb(success);
}

void Rewarded::OnLoaded() {
    SDKManager::PushAFEvent(KV_Config::AF_REWARD_API_CALLED);
    TraceAd("loaded", AdFormat::Rewarded, _adUnitId);
}

void Rewarded::OnLoadFailed() {
    TraceAd("load.failed", AdFormat::Rewarded, _adUnitId);
    NextAdsID();
    if (indexAds != 0) {
        LoadRewardedAd();
        return;
    }
    // The first full failed round makes countFail 1 and the wait 2 seconds, then 4, then 8, until
    // the cap. With a single unit each failure is a full round.
    const float wait = static_cast<float>(1 << countFail);
    TraceAd("backoff", AdFormat::Rewarded, _adUnitId, {{"seconds", wait}});
    engine::Handle<Rewarded> self(this);
    StartRoutine(MediationManager::DelayCallBackByRealTime(
        [self] {
            if (Rewarded* r = self.Get()) r->LoadRewardedAd();
        },
        wait));
}

void Rewarded::OnDisplayed() { SDKManager::PushAFEvent(KV_Config::AF_REWARD_DISPLAYED); }

void Rewarded::OnDisplayFailed() {
    TraceAd("show.failed", AdFormat::Rewarded, _adUnitId);
    NextAdsID();
    LoadRewardedAd();
    InvokeCallBack(false);
    isShow = false;
    MediationManager::ToggleIsShowingAds(false);
}

void Rewarded::OnRewardReceived() {
    KV_Utils::Log("On Reward Received");
    TraceAd("reward", AdFormat::Rewarded, _adUnitId);
    InvokeCallBack(true);
    isShow = false;
}

void Rewarded::OnHidden() {
    KV_Utils::Log(std::string("==> reward hide:") + (isShow ? "True" : "False"));
    TraceAd("closed", AdFormat::Rewarded, _adUnitId, {{"rewarded", !isShow}});
    MediationManager::Instance().Inter().timeInter = 0;
    ResetAdsID();
    LoadRewardedAd();
    MediationManager::ToggleIsShowingAds(false);
    // Still true means no reward arrived, so the caller hears false. After a reward it is already
    // false and the callback is spent.
    if (isShow) {
        isShow = false;
        InvokeCallBack(false);
    }
}

}  // namespace game
