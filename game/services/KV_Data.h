#pragma once
// Readers of the remote values: the value stored in the preferences store under the value's name
// (fetched at start-up), or the default listed in "RemoteConfig/RemoteConfigData" while nothing
// has been stored. A name the list does not hold logs a warning and reads 0, false or none.
#include <optional>
#include <string>

namespace game {

struct RemoteConfigData;

class KV_Data {
public:
    KV_Data() = delete;

    static int GetIntData(const std::string& key);
    static bool GetBoolData(const std::string& key);
    static std::optional<std::string> GetStringData(const std::string& key);

    /// "af_inters_displayed_times", default 0.
    static int AFInterDisplayedTime();
    static void SetAFInterDisplayedTime(int value);
    /// "mediation_enable_ad" == 1, default 1.
    static bool MediationEnableAd();
    static void SetMediationEnableAd(bool value);

private:
    /// The listed entry, or none after the not-found warning.
    static const RemoteConfigData* Entry(const std::string& key);
};

}  // namespace game
