#pragma once
// The interstitial format as the screens see it: its pacing timer and whether it is initialised.
// Until the ads layer starts it is not initialised and shows nothing.
#include <functional>

#include "game/common/KV_Singleton.h"

namespace game {

class Interstitials : public KV_Singleton<Interstitials> {
public:
    static constexpr const char* kClassName = "Interstitials";

    /// Seconds of scaled time since the last full-screen ad closed.
    float timeInter = 0;

    /// Asks for an interstitial; `callBack` (may be empty) hears whether one was shown. Until the
    /// ads layer has started the format, the request is logged, nothing is shown and no callback
    /// comes.
    void ShowInterstitial(bool isResume, std::function<void(bool)> callBack);

protected:
    void Update() override;
};

}  // namespace game
