#include "game/services/BaseService.h"

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "game/progress/ProgressStore.h"
#include "game/services/Interstitials.h"
#include "game/services/KV_Config.h"
#include "game/services/MediationManager.h"
#include "game/services/KV_Data.h"
#include "game/services/KV_Utils.h"

namespace game {

using engine::Log;

engine::SignalSink<const std::string&> BaseService::NoticeRequested() {
    return engine::Engine::Current().GetOrAddSubsystem<ServiceNotices>().requested;
}

void BaseService::RequestNotice(const std::string& text) {
    engine::Engine::Current().GetOrAddSubsystem<ServiceNotices>().requested_.Emit(text);
}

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
    Log::Info(loadSceneImmediatelyCallBack ? "base service loading done callback: set"
                                           : "base service loading done callback: none");
    if (loadSceneImmediatelyCallBack) loadSceneImmediatelyCallBack();
}

void BaseService::OnNotifyNoAds() {
    if (notifyNoAdsCallBack) notifyNoAdsCallBack();
    RequestNotice(kNoAdsNotice);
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
    MediationManager::Instance().ShowInterstitials(isResume, std::move(callBack));
}

void BaseService::ShowRewarded(std::function<void(bool)> callBack) {
    TraceAdRequest("rewarded");
    MediationManager::Instance().ShowRewarded(std::move(callBack));
}

void BaseService::ShowBanner(bool isEnable) {
    if (!KV_Data::GetBoolData(RemoteValues::SHOW_BANNER_MAX)) return;
    TraceAdRequest("banner", {{"show", isEnable}});
    MediationManager::Instance().ShowBanner(isEnable);
}

void BaseService::ShowMrec(bool isEnable, bool needHideBanner) {
    TraceAdRequest("mrec", {{"show", isEnable}});
    MediationManager::Instance().ShowMrec(isEnable, needHideBanner);
}

// Returns false, doing nothing, when the interstitial format is not initialised or loading is not
// done; when the gameplay screen was never opened; unless isResume, on levels up to
// "level_show_inter" or before "ads_interval" seconds have passed; or when no interstitial is
// ready. Otherwise hides banner and medium rectangle, calls callBackShow at once, shows the
// interstitial timeDelayShowDone seconds later and brings banner and rectangle back 0.5 s of
// scaled time after that (the clock stands still while the ad shows, so: after its close).
bool BaseService::CheckShowLoadingInter(int currentLevel, std::function<void()> callBackShow, float timeDelayShowDone,
                                        std::function<void()> callBackLoadingDone, bool isResume) {
    MediationManager& mediation = MediationManager::Instance();
    Interstitials& inter = mediation.Inter();
    if (!inter.IsInit() || !isLoadingDone) return false;
    if (engine::Prefs::GetInt(ProgressStore::kStartGame, 0) == 0) return false;
    const int interval = KV_Data::GetIntData(RemoteValues::ADS_INTERVAL);
    if (!isResume && KV_Data::GetIntData(RemoteValues::LEVEL_SHOW_INTER) >= currentLevel) return false;
    if (!isResume && inter.timeInter < interval) return false;
    if (!inter.IsReady()) return false;
    mediation.HideBannerAndMrec();
    if (callBackShow) callBackShow();
    engine::Handle<BaseService> self(this);
    StartRoutine(DelayCallBackByTime(
        [self, isResume, done = std::move(callBackLoadingDone)] {
            BaseService* service = self.Get();
            if (!service) return;
            MediationManager::Instance().Inter().ShowInterstitial(isResume, [done](bool) {
                if (done) done();
            });
            service->StartRoutine(
                DelayCallBackByTime([] { MediationManager::Instance().ResumeBannerAndMrec(); }, 0.5f));
        },
        timeDelayShowDone));
    return true;
}

bool BaseService::OnCheckShowRatePopup(int level) {
    if (!KV_Data::GetBoolData(RemoteValues::RATING_POPUP)) return false;
    if (engine::Prefs::GetInt(kShowRate, 0) != 0) return false;
    if (level < KV_Data::GetIntData(RemoteValues::RATING_LOCATION)) return false;
    engine::Prefs::SetInt(kShowRate, 1);
    return true;
}

void BaseService::OnRate() {
    // Coming back from the store shows no resume ad.
    MediationManager::State().IsSkipResumeAds = true;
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
