#pragma once
// App-open ads: one over the loading scene at start-up (when the remote values allow it) and one
// when the player comes back to the app (the resume ad). It holds one loaded ad, valid for 4 hours
// from its load, reloads after every show or failure, and at start-up releases the loading scene
// when the ad closes, fails to load or is not wanted.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Routine.h"
#include "game/common/KV_Singleton.h"
#include "game/services/AdNetwork.h"
#include "game/services/FirebaseManager.h"

namespace game {

class AppOpenAdManager : public KV_Singleton<AppOpenAdManager> {
public:
    static constexpr const char* kClassName = "AppOpenAdManager";
    static constexpr std::int64_t kValidSeconds = 4 * 60 * 60;

    bool _isDisplayed = false;
    bool _isForeground = true;
    /// Device-clock seconds until which the held ad may be shown.
    std::int64_t _expireTime = INT64_MIN;

    bool IsAdAvailable() const;
    bool IsAdTimeValid() const;
    bool HoldsAd() const { return !_heldUnit.empty(); }

    void Init(bool isLoadAOA);
    void LoadAppOpenAd(bool isResume);
    void ShowAppOpenAd(bool isResume);
    void LogAdImpression(const AdRevenueInfo& info);

    // The network's answers for app-open ads.
    void OnAdLoaded();
    void OnAdLoadFailed(const std::string& error);
    void OnAdOpened();
    void OnAdClosed();
    void OnAdFailedToOpen(const std::string& error);
    void OnAdClicked();

protected:
    void Awake() override;
    void OnAppPause(bool paused) override;

private:
    std::string UnitId() const;

    std::string _heldUnit;
    std::string _loadingUnit;
    bool _loadingForResume = false;
    bool _sdkStarted = false;
};

}  // namespace game
