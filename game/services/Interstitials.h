#pragma once
// Full-screen ads between levels. Loads rotate through the configured units on failure and back
// off in real time (2, 4, ... 64 s) after a whole pass fails; a show is paced by the remote value
// "ads_interval" (seconds of running game time since the last full-screen ad closed) and obeys the
// master switch "hien_qc".
#include <functional>
#include <string>

#include "game/common/KV_Singleton.h"

namespace game {

class Interstitials : public KV_Singleton<Interstitials> {
public:
    static constexpr const char* kClassName = "Interstitials";
    static constexpr int kMaxCountFail = 6;

    std::string _adUnitId;
    int indexAds = 0;
    /// Whole passes of failures through the unit list, capped at 6: the back-off is 2^countFail s.
    int countFail = 0;
    /// Seconds of scaled time since the last full-screen ad closed (or since initialisation).
    float timeInter = 0;
    bool isShow = false;

    bool IsInit() const { return _isInit; }
    void InitializeInterstitialAds();
    void LoadInterstitial();
    /// `callBack` (may be empty) hears true when an interstitial was shown and closed, false when
    /// none was shown.
    void ShowInterstitial(bool isResume, std::function<void(bool)> callBack);
    void InvokeCallBack(bool success);
    std::string GetAdsID() const;
    void NextAdsID();
    void ResetAdsID();
    /// The ad network's answer is ready for the current unit.
    bool IsReady() const;

    void OnLoaded();
    void OnLoadFailed();
    void OnDisplayed();
    void OnDisplayFailed();
    void OnHidden();

protected:
    void Update() override;

private:
    std::function<void(bool)> _callBack;
    bool _isInit = false;
};

}  // namespace game
