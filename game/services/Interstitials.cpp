#include "game/services/Interstitials.h"

#include "engine/core/Time.h"
#include "game/services/KV_Utils.h"

namespace game {

void Interstitials::Update() { timeInter += engine::Time::DeltaTime(); }

void Interstitials::ShowInterstitial(bool isResume, std::function<void(bool)> callBack) {
    KV_Utils::Log(std::string("ShowInterstitial isResume: ") + (isResume ? "True" : "False") +
                  "; the ads layer has not started: no interstitial");
}

}  // namespace game
