#pragma once
// Full-screen ads that grant a reward (skipping a level) only when watched to the end. Units rotate
// and back off as for interstitials; the caller is told exactly once per show.
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace game {

class Rewarded : public engine::Component {
public:
    std::string _adUnitId;
    int indexAds = 0;
    int countFail = 0;
    bool isShow = false;

    bool IsInit() const { return _isInit; }
    void InitializeRewardedAds();
    void LoadRewardedAd();
    /// `callBack` hears true at the reward, false when no ad could be shown or it closed early; not
    /// at all before initialisation.
    void ShowRewarded(std::function<void(bool)> callBack);
    void InvokeCallBack(bool success);
    std::string GetAdsID() const;
    void NextAdsID();
    void ResetAdsID();

    void OnLoaded();
    void OnLoadFailed();
    void OnDisplayed();
    void OnDisplayFailed();
    void OnRewardReceived();
    void OnHidden();

private:
    std::function<void(bool)> _callBack;
    bool _isInit = false;
};

}  // namespace game
