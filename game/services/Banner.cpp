/*
 * Requests the banner unit and switches its strip on and off through the ad network.
 * InitializeBannerAds must succeed first, since ShowBanner and Hide do nothing without it. Hide
 * leaves cacheEnable alone, so Resume can bring the strip back after a full-screen ad, whereas
 * ShowBanner(false) also clears the wish and makes Resume do nothing.
 */
#include "game/services/Banner.h"

#include "game/services/AdTrace.h"
#include "game/services/BaseService.h"
#include "game/services/HouseAdNetwork.h"
#include "game/services/KV_Data.h"
#include "game/services/KV_Utils.h"
#include "game/services/MediationManager.h"

namespace game {

void Banner::InitializeBannerAds(bool isAdaptive) {
    _bannerAdUnitId = MediationManager::BANNER_ID();
    isLoad = true;
    KV_Utils::Log("==> banner initialize:" + AdsConfig::Redacted(_bannerAdUnitId));
    if (_bannerAdUnitId.empty()) {
        KV_Utils::Log("BannerAds key empty, Aborting", KV_LogType::Warning);
        _isInit = false;
        return;
    }
    (void)isAdaptive;  // the house strip always spans the screen's width
    TraceAd("load", AdFormat::Banner, _bannerAdUnitId);
    MediationManager::Instance().EnsureNetwork().Load(AdFormat::Banner, _bannerAdUnitId);
    KV_Utils::Log("Initialize BannerAds");
    _isInit = true;
    MediationManager::State().IsInitBanner = true;
}

void Banner::ShowBanner(bool isEnable) {
    bool wish = isEnable;
    // A refused wish becomes a hide and not an early return, so a strip already on screen goes
    // away once a switch is off.
    if (!Allowed()) wish = false;
    if (!_isInit) return;
    KV_Utils::Log(std::string("==> banner is enable:") + (wish ? "True" : "False"));
    cacheEnable = wish;
    TraceAd(wish ? "view.shown" : "view.hidden", AdFormat::Banner, _bannerAdUnitId);
    MediationManager::Instance().EnsureNetwork().SetViewVisible(AdFormat::Banner, _bannerAdUnitId, wish);
}

void Banner::Hide() {
    if (_isInit) MediationManager::Instance().EnsureNetwork().SetViewVisible(AdFormat::Banner, _bannerAdUnitId, false);
}

void Banner::Resume() {
    // Going through ShowBanner checks the remote switches again before the strip returns.
    if (cacheEnable) ShowBanner(true);
}

float Banner::GetBannerHeight() { return HouseAdNetwork::kBannerHeight; }

bool Banner::MayShow() { return Allowed() && !MediationManager::BANNER_ID().empty(); }

bool Banner::Allowed() {
    return KV_Data::GetBoolData(RemoteValues::HIEN_QC) && KV_Data::GetBoolData(RemoteValues::SHOW_BANNER_MAX);
}

void Banner::OnLoaded() {
    isLoad = false;
    TraceAd("loaded", AdFormat::Banner, _bannerAdUnitId);
}

void Banner::OnLoadFailed() {
    TraceAd("load.failed", AdFormat::Banner, _bannerAdUnitId);
    // isLoad is true only from the request to its first answer, so failures after that start no
    // retry.
    if (!isLoad) return;
    isLoad = false;
    // The callback captures nothing and reaches the banner through the manager, so it does not
    // depend on this object.
    StartRoutine(BaseService::DelayCallBackByTime([] { MediationManager::Instance().LoadBanner(); }, 3));
}

void Banner::OnClicked() {
    // Set so that returning from the ad's page does not bring up a resume ad.
    MediationManager::State().IsSkipResumeAds = true;
    KV_Utils::Log("==> banner: click banner");
}

}  // namespace game
