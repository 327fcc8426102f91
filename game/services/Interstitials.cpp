/*
 * Keeps one interstitial loading or ready and decides when it may be shown. Handlers for the
 * network's answers drive a cycle: a failed load moves on to the next unit or waits, and a closed
 * ad starts again from the first unit. ShowInterstitial stores the caller's callback, and
 * InvokeCallBack answers it once and clears it. InitializeInterstitialAds must have found a unit
 * id before anything can be shown or the interval clock runs.
 */
#include "game/services/Interstitials.h"

#include <algorithm>

#include "engine/core/NumberText.h"
#include "engine/core/Time.h"
#include "game/services/AdTrace.h"
#include "game/services/KV_Config.h"
#include "game/services/KV_Data.h"
#include "game/services/KV_Utils.h"
#include "game/services/MediationManager.h"
#include "game/services/SDKManager.h"

namespace game {

void Interstitials::Update() {
    if (_isInit) timeInter += engine::Time::DeltaTime();
}

std::string Interstitials::GetAdsID() const {
    const auto& ids = MediationManager::INTERSTITIAL_ID();
    // An index outside the list, as with an empty list, gives an empty id, which makes
    // initialisation stop.
    return indexAds < static_cast<int>(ids.size()) ? ids[indexAds] : std::string();
}

void Interstitials::NextAdsID() {
    indexAds += 1;
    // With three units the index goes 0, 1, 2 and back to 0, and only that wrap raises countFail.
    // With a single unit every call wraps.
    if (indexAds >= static_cast<int>(MediationManager::INTERSTITIAL_ID().size())) {
        indexAds = 0;
        countFail = std::min(countFail + 1, kMaxCountFail);
    }
    _adUnitId = GetAdsID();
}

// Called when an ad has closed. A successful load alone does not clear the back-off count.
void Interstitials::ResetAdsID() {
    indexAds = 0;
    countFail = 0;
    _adUnitId = GetAdsID();
}

bool Interstitials::IsReady() const {
    const AdNetwork* network = MediationManager::Instance().Network();
    // Looks at the current unit only, and a network that does not exist yet counts as not ready.
    return network && network->IsReady(_adUnitId);
}

void Interstitials::InitializeInterstitialAds() {
    _adUnitId = GetAdsID();
    if (_adUnitId.empty()) {
        KV_Utils::Log("InterstitialAds key empty, Aborting", KV_LogType::Warning);
        _isInit = false;
        return;
    }
    KV_Utils::Log("Initialize InterstitialAds");
    _isInit = true;
}

void Interstitials::LoadInterstitial() {
    KV_Utils::Log("==> interstitial: load");
    TraceAd("load", AdFormat::Interstitial, _adUnitId);
    MediationManager::Instance().EnsureNetwork().Load(AdFormat::Interstitial, _adUnitId);
}

void Interstitials::ShowInterstitial(bool isResume, std::function<void(bool)> callBack) {
    // Stored before the checks, so each early exit below can answer the caller with false.
    _callBack = std::move(callBack);
    if (!KV_Data::GetBoolData(RemoteValues::HIEN_QC) || !_isInit) {
        if (auto cb = std::exchange(_callBack, nullptr)) cb(false);
        return;
    }
    const int interval = KV_Data::GetIntData(RemoteValues::ADS_INTERVAL);
    // A show on resume skips the interval but still needs the master switch, initialisation and a
    // ready ad.
    if (!isResume) {
        KV_Utils::Log("==> Interstitial check time:" + std::to_string(interval) + "     " +
                      engine::NumberText(timeInter));
        // With an interval of 30 and 12.5 s elapsed, the show is refused with 17.5 s left; at
        // exactly 30 it goes ahead.
        if (timeInter < interval) {
            KV_Utils::Log("Interstitial threshold not reacherd " + engine::NumberText(interval - timeInter) +
                          " sec left");
            InvokeCallBack(false);
            return;
        }
    }
    // Sent once the pacing checks have passed, whether or not an ad is ready.
    SDKManager::PushAFEvent(KV_Config::AF_INTER_ELIGIBLE);
    if (IsReady()) {
        TraceAd("show", AdFormat::Interstitial, _adUnitId, {{"resume", isResume}});
        // Both flags are set before Show because a network may answer from inside that call, as
        // HouseAdNetwork does. Set afterwards, they would undo the reset made by a display
        // failure.
        MediationManager::ToggleIsShowingAds(true);
        isShow = true;
        MediationManager::Instance().EnsureNetwork().Show(AdFormat::Interstitial, _adUnitId);
        return;
    }
    InvokeCallBack(false);
    KV_Utils::Log("Interstitial Ad not ready");
}

void Interstitials::InvokeCallBack(bool success) {
    // Emptied before the call, so a callback that starts another show can store its own without
    // losing it.
    auto cb = std::exchange(_callBack, nullptr);
    isShow = false;
    if (cb) cb(success);
    KV_Utils::Log(std::string("==> interstitial invoke:") + (success ? "True" : "False"));
}

void Interstitials::OnLoaded() {
    SDKManager::PushAFEvent(KV_Config::AF_INTER_API_CALLED);
    KV_Utils::Log("==> interstitial: load success");
    TraceAd("loaded", AdFormat::Interstitial, _adUnitId);
}

void Interstitials::OnLoadFailed() {
    TraceAd("load.failed", AdFormat::Interstitial, _adUnitId);
    NextAdsID();
    // A non-zero index means there are units left in this pass, so the next is tried at once.
    // Index 0 means the whole list has failed.
    if (indexAds != 0) {
        LoadInterstitial();
    } else {
        // NextAdsID has already raised countFail, so the first failed pass waits 2 s, the second 4
        // s, and from the sixth on 64 s.
        const float wait = static_cast<float>(1 << countFail);
        TraceAd("backoff", AdFormat::Interstitial, _adUnitId, {{"seconds", wait}});
        // The wait can outlast this object, so the routine checks a handle instead of capturing
        // this.
        engine::Handle<Interstitials> self(this);
        StartRoutine(MediationManager::DelayCallBackByRealTime(
            [self] {
                if (Interstitials* i = self.Get()) i->LoadInterstitial();
            },
            wait));
    }
    KV_Utils::Log("==> interstitial: load fail");
}

void Interstitials::OnDisplayed() {
    SDKManager::PushAFEvent(KV_Config::AF_INTER_DISPLAYED);
    // The count is kept in the preferences, so it runs across sessions. Displays 1 to 20 each send
    // their own numbered event, and later ones only the general event above.
    KV_Data::SetAFInterDisplayedTime(KV_Data::AFInterDisplayedTime() + 1);
    const int n = KV_Data::AFInterDisplayedTime();
    KV_Utils::Log("ads inters displayed count " + std::to_string(n));
    if (n <= 20) SDKManager::PushAFEvent("af_inters_displayed_" + std::to_string(n) + "_times");
}

void Interstitials::OnDisplayFailed() {
    TraceAd("show.failed", AdFormat::Interstitial, _adUnitId);
    NextAdsID();
    // Reloads without a wait, even when the unit list has just wrapped. timeInter is left alone,
    // so a failed display does not start a new interval.
    LoadInterstitial();
    InvokeCallBack(false);
    MediationManager::ToggleIsShowingAds(false);
    KV_Utils::Log("==> interstitial faild to display");
}

void Interstitials::OnHidden() {
    TraceAd("closed", AdFormat::Interstitial, _adUnitId);
    // Going back to the first unit must come before the load, which uses the current id.
    ResetAdsID();
    LoadInterstitial();
    InvokeCallBack(true);
    timeInter = 0;
    MediationManager::ToggleIsShowingAds(false);
    KV_Utils::Log("==> interstitial hide");
}

}  // namespace game
