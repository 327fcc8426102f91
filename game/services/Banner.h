#pragma once
// The banner strip at the bottom of the screen. It remembers the last applied wish (`cacheEnable`)
// so that it comes back after a full-screen ad; a failed first load retries after 3 s.
#include <string>

#include "engine/core/Component.h"

namespace game {

class Banner : public engine::Component {
public:
    std::string _bannerAdUnitId;
    bool isLoad = false;
    bool cacheEnable = false;

    bool IsInit() const { return _isInit; }
    void InitializeBannerAds(bool isAdaptive);
    void ShowBanner(bool isEnable);
    void Hide();
    void Resume();
    bool GetEnable() const { return cacheEnable; }
    /// Canvas units of the strip (the house network's banner height), at the bottom of the screen.
    static float GetBannerHeight();
    /// The remote switches let a banner show ("hien_qc" and "show_banner_max").
    static bool Allowed();
    /// A banner may come: it is allowed and a banner unit is configured.
    static bool MayShow();

    void OnLoaded();
    void OnLoadFailed();
    void OnClicked();

private:
    bool _isInit = false;
};

}  // namespace game
