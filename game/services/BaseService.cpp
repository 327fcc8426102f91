#include "game/services/BaseService.h"

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "game/services/Interstitials.h"
#include "game/services/KV_Data.h"
#include "game/services/KV_Utils.h"

namespace game {

using engine::Log;

engine::Signal<const std::string&> BaseService::noticeRequested;

void BaseService::Awake() {
    // The loading scene's handshake (isLoadingDone) is read by the ads layer for the whole run.
    engine::SceneObject::DontDestroyOnLoad(Object());
}

void BaseService::SetCallBackLoadingDone(std::function<void()> callBack) {
    Log::Info("base service set callback loading done");
    loadSceneImmediatelyCallBack = std::move(callBack);
}

void BaseService::OnLoadingDone() {
    Log::Info("base service on loading done");
    Log::Info(loadSceneImmediatelyCallBack ? "base service loading done callback: set" : "base service loading done callback: none");
    if (loadSceneImmediatelyCallBack) loadSceneImmediatelyCallBack();
}

void BaseService::OnNotifyNoAds() {
    if (notifyNoAdsCallBack) notifyNoAdsCallBack();
    noticeRequested.Emit(kNoAdsNotice);
}

void BaseService::OnPauseAllSound(bool isPause) {
    if (pauseAllSoundCallBack) pauseAllSoundCallBack(isPause);
}

namespace {
void TraceAdRequest(const char* format, nlohmann::json fields = nlohmann::json::object()) {
    if (!engine::Trace::Enabled()) return;
    fields["format"] = format;
    engine::Trace::Record("ad.request", std::move(fields));
}
}  // namespace

void BaseService::ShowInterstitials(bool isResume, std::function<void(bool)> callBack) {
    TraceAdRequest("interstitial", {{"resume", isResume}});
    Interstitials::Instance().ShowInterstitial(isResume, std::move(callBack));
}

void BaseService::ShowRewarded(std::function<void(bool)> callBack) {
    TraceAdRequest("rewarded");
    // The rewarded format answers once the ads layer has started it; before that no callback comes.
    KV_Utils::Log("ShowRewarded: the ads layer has not started: no rewarded ad");
}

void BaseService::ShowBanner(bool isEnable) {
    if (!KV_Data::GetBoolData("show_banner_max")) return;
    TraceAdRequest("banner", {{"show", isEnable}});
    KV_Utils::Log(std::string("ShowBanner ") + (isEnable ? "True" : "False") + ": the ads layer has not started: no banner");
}

bool BaseService::OnCheckShowRatePopup(int level) {
    if (!KV_Data::GetBoolData("rating_popup")) return false;
    if (engine::Prefs::GetInt(kShowRate, 0) != 0) return false;
    if (level < KV_Data::GetIntData("rating_location")) return false;
    engine::Prefs::SetInt(kShowRate, 1);
    return true;
}

void BaseService::OnRate() {
    // Coming back from the store shows no resume ad: that belongs to the ads layer.
    if (requestReviewCallBack) {
        requestReviewCallBack();
        return;
    }
    KV_Utils::Log("OnRate: the review flow is not available on this device");
}

engine::Routine BaseService::DelayCallBackByTime(std::function<void()> callback, float seconds) {
    co_await engine::WaitSeconds{seconds};
    if (callback) callback();
}

}  // namespace game
