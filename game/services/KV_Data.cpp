#include "game/services/KV_Data.h"

#include "engine/core/Prefs.h"
#include "engine/core/Resources.h"
#include "game/services/KV_Config.h"
#include "game/services/KV_Utils.h"
#include "game/services/RemoteConfigData.h"

namespace game {

const RemoteConfigData* KV_Data::Entry(const std::string& key) {
    const auto config = engine::Resources::Load<KV_RemoteConfig>(KV_RemoteConfig::kPath);
    const RemoteConfigData* entry = config ? config->Find(key) : nullptr;
    if (!entry) KV_Utils::Log("Fetching Remote Config Data Key " + key + " not found!", KV_LogType::Warning);
    return entry;
}

int KV_Data::GetIntData(const std::string& key) {
    const RemoteConfigData* entry = Entry(key);
    if (!entry) return 0;
    return engine::Prefs::GetInt(entry->VariableName, KV_Utils::TextToInt(entry->DefaultValue).value_or(0));
}

bool KV_Data::GetBoolData(const std::string& key) {
    const RemoteConfigData* entry = Entry(key);
    if (!entry) return false;
    return engine::Prefs::GetInt(entry->VariableName, KV_Utils::StringToBool(entry->DefaultValue) ? 1 : 0) == 1;
}

std::optional<std::string> KV_Data::GetStringData(const std::string& key) {
    const RemoteConfigData* entry = Entry(key);
    if (!entry) return std::nullopt;
    return engine::Prefs::GetString(entry->VariableName, entry->DefaultValue);
}

int KV_Data::AFInterDisplayedTime() { return engine::Prefs::GetInt(KV_Config::AF_INTER_DISPLAYED_TIMES, 0); }
void KV_Data::SetAFInterDisplayedTime(int value) { engine::Prefs::SetInt(KV_Config::AF_INTER_DISPLAYED_TIMES, value); }
bool KV_Data::MediationEnableAd() { return engine::Prefs::GetInt(KV_Config::MEDIATION_ENABLE_AD, 1) == 1; }
void KV_Data::SetMediationEnableAd(bool value) { engine::Prefs::SetInt(KV_Config::MEDIATION_ENABLE_AD, value ? 1 : 0); }

}  // namespace game
