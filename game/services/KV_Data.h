#pragma once
// Readers of the remote values: the value stored in the preferences store under the value's name
// (fetched at start-up), or the default listed in "RemoteConfig/RemoteConfigData" while nothing
// has been stored. The values are the entries of RemoteValues; one the list does not hold logs a
// warning and reads 0 or false.
#include "game/services/RemoteValues.h"

namespace game {

class KV_Data {
public:
    KV_Data() = delete;

    static int GetIntData(RemoteInt value);
    static bool GetBoolData(RemoteBool value);

    /// "af_inters_displayed_times", default 0.
    static int AFInterDisplayedTime();
    static void SetAFInterDisplayedTime(int value);
    /// "mediation_enable_ad" == 1, default 1.
    static bool MediationEnableAd();
    static void SetMediationEnableAd(bool value);

private:
    /// The listed entry, or none after the not-found warning.
    static const RemoteConfigData* Entry(const char* name);
};

}  // namespace game
