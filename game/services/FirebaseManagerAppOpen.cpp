// The app-open decision of the start-up: whether this launch shows an app-open ad over the loading
// scene, and otherwise letting the loading scene finish.
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "game/services/AppOpenAdManager.h"
#include "game/services/BaseService.h"
#include "game/services/FirebaseManager.h"
#include "game/services/KV_Data.h"
#include "game/services/MediationManager.h"

namespace game {

// Called from the consent callback, right after mediation has been initialised. With SHOW_OPEN_ADS
// on it returns without calling OnLoadingDone; the other two paths initialise the app-open manager
// and then call it.
void FirebaseManager::CheckAOARemoteConfig() {
    const AdsState& state = MediationManager::State();
    engine::Log::Info(std::string("==> check AOA remote config, mediation init ") + (state.IsInit ? "True" : "False"));
    const int n = engine::Prefs::GetInt("IS_NEW_USER_DF", 0);
    engine::Log::Info("===>check new user:" + std::to_string(n));
    AppOpenAdManager& aoa = AppOpenAdManager::Instance();
    if (n == 0) {
        // Marked before the decision, so the first-open switch matters in one launch only. With
        // that switch off and SHOW_OPEN_ADS on, the first launch (n = 0) ends the loading at once,
        // and the next (n = 1) goes on to Init(true).
        engine::Prefs::SetInt("IS_NEW_USER_DF", 1);
        if (!KV_Data::GetBoolData(RemoteValues::SHOW_OPEN_ADS_FIRST_OPEN)) {
            aoa.Init(KV_Data::GetBoolData(RemoteValues::RESUME_ADS));
            engine::Log::Info("==> AOA open first");
            BaseService::Instance().OnLoadingDone();
            return;
        }
    }
    if (KV_Data::GetBoolData(RemoteValues::SHOW_OPEN_ADS)) {
        aoa.Init(true);
        return;
    }
    engine::Log::Info("==> AOA show open false");
    aoa.Init(KV_Data::GetBoolData(RemoteValues::RESUME_ADS));
    BaseService::Instance().OnLoadingDone();
}

}  // namespace game
