/*
 * Shows and hides the medium rectangle through the ad network while it is initialised and both
 * remote switches are on. InitializeMRecAds comes first, since the other calls reach no network
 * until it has found a unit id.
 */
#include "game/services/Mrec.h"

#include "game/services/AdTrace.h"
#include "game/services/KV_Data.h"
#include "game/services/KV_Utils.h"
#include "game/services/MediationManager.h"

namespace game {

bool Mrec::Allowed() const {
    return _isInit && KV_Data::GetBoolData(RemoteValues::SHOW_MREC_MAX) && KV_Data::GetBoolData(RemoteValues::HIEN_QC);
}

void Mrec::InitializeMRecAds() {
    _mrecAdUnitId = MediationManager::MREC_ID();
    if (_mrecAdUnitId.empty()) {
        KV_Utils::Log("MrecAd key empty, Aborting", KV_LogType::Warning);
        _isInit = false;
        return;
    }
    TraceAd("load", AdFormat::Mrec, _mrecAdUnitId);
    MediationManager::Instance().EnsureNetwork().Load(AdFormat::Mrec, _mrecAdUnitId);
    _isInit = true;
    KV_Utils::Log("Initialize MRecAds");
    // Starts hidden. _isInit has to be true by now, or Allowed would turn this call away.
    ShowMrec(false);
}

void Mrec::ShowMrec(bool isEnable) {
    if (!Allowed()) return;
    cacheEnable = isEnable;
    TraceAd(isEnable ? "view.shown" : "view.hidden", AdFormat::Mrec, _mrecAdUnitId);
    MediationManager::Instance().EnsureNetwork().SetViewVisible(AdFormat::Mrec, _mrecAdUnitId, isEnable);
}

// Leaves cacheEnable alone, so Resume can show the rectangle again.
void Mrec::Hide() {
    if (Allowed()) MediationManager::Instance().EnsureNetwork().SetViewVisible(AdFormat::Mrec, _mrecAdUnitId, false);
}

void Mrec::Resume() {
    if (cacheEnable) ShowMrec(true);
}

// Keeps the next resume check from showing an app-open ad after the click.
void Mrec::OnClicked() { MediationManager::State().IsSkipResumeAds = true; }

}  // namespace game
