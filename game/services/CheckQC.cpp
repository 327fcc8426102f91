/*
 * Starts the ads layer in a fixed order, driven by one signal from FirebaseManager. Awake makes
 * the object survive scene loads, records it as the instance, writes the first-launch switch and
 * subscribes to the fetch result. The first result, good or bad, moves on to the consent step,
 * whose completion callback starts mediation and then the app-open decision.
 */
#include "game/services/CheckQC.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/common/KV_Singleton.h"
#include "game/services/FirebaseManager.h"
#include "game/services/KV_Data.h"
#include "game/services/MediationManager.h"
#include "game/services/UMPManager.h"

namespace game {

CheckQC* CheckQC::Instance() { return RecordedInstance<CheckQC>().Get(); }

CheckQC& CheckQC::Ensure() {
    if (CheckQC* live = Instance()) return *live;
    return engine::SceneObject::Create("CheckQC").AddComponent<CheckQC>();
}

void CheckQC::Awake() {
    engine::SceneObject::DontDestroyOnLoad(Object());
    RecordedInstance<CheckQC>() = this;
    engine::Log::Info("AOA start");
    // The key is set together with the default, so later launches skip this block and a 0 stored
    // since then is not turned back into 1.
    if (!CheckUniqueKey(kRemoteCheckQC)) {
        engine::Prefs::SetInt("hien_qc", _isEnableQC ? 1 : 0);
        SetUniqueKey(kRemoteCheckQC);
    }
    engine::Handle<CheckQC> self(this);
    // The handler goes through a handle, so a result that arrives after this component is gone
    // does nothing.
    fetchedConnection_ = FirebaseManager::OnRemoteConfigFetched().Connect([self](bool isSuccess) {
        if (CheckQC* c = self.Get()) c->OnRemoteConfigFetched(isSuccess);
    });
}

void CheckQC::OnRemoteConfigFetched(bool isSuccess) {
    // A failed first fetch emits false, and the second fetch can still emit true in the same
    // launch; the flag and the dropped connection keep consent from being started twice.
    if (fetched_) return;
    fetched_ = true;
    fetchedConnection_ = {};
    engine::Log::Info(std::string("Check QC Receive firebase result ") + (isSuccess ? "True" : "False"));
    CheckQCState();
}

void CheckQC::CheckQCState() {
    engine::Log::Info("===>AOA start ump");
    UMPManager* ump = UMPManager::Instance();
    if (!ump) ump = &Object().AddComponent<UMPManager>();
    ump->InitUMP(
        [] {
            MediationManager::Instance().Init();
            FirebaseManager::Instance().CheckAOARemoteConfig();
        },
        [] { MediationManager::SetGameTimeScale(0); }, [] { MediationManager::SetGameTimeScale(1); });
}

bool CheckQC::CheckCondition() const { return !_isAndroidPlatform || KV_Data::GetBoolData(RemoteValues::HIEN_QC); }

bool CheckQC::CheckUniqueKey(const std::string& eventName) { return engine::Prefs::GetInt(eventName, 0) == 1; }

void CheckQC::SetUniqueKey(const std::string& eventName) { engine::Prefs::SetInt(eventName, 1); }

}  // namespace game
