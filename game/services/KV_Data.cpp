/*
 * Reads remote values from the preferences, using the remote config list for each value's storage
 * key and default. The ad counter and the mediation switch skip that list and go straight to the
 * preferences.
 */
#include "game/services/KV_Data.h"

#include "engine/core/Prefs.h"
#include "game/services/KV_Config.h"
#include "game/services/KV_Utils.h"

namespace game {

const RemoteConfigData* KV_Data::Entry(const char* name) {
    const auto config = KV_RemoteConfig::Loaded();
    const RemoteConfigData* entry = config ? config->Find(name) : nullptr;
    // A config that is not loaded and a name that is not listed end the same way: a warning and a
    // null result.
    if (!entry)
        KV_Utils::Log(std::string("Fetching Remote Config Data Key ") + name + " not found!", KV_LogType::Warning);
    return entry;
}

int KV_Data::GetIntData(RemoteInt value) {
    const RemoteConfigData* entry = Entry(value.name);
    // Without a list entry the result is 0, even if the preferences hold a number under that name.
    return entry ? engine::Prefs::GetInt(entry->VariableName, entry->defaultInt) : 0;
}

bool KV_Data::GetBoolData(RemoteBool value) {
    const RemoteConfigData* entry = Entry(value.name);
    // Only 1 counts as true; a stored 2 reads as false.
    return entry && engine::Prefs::GetInt(entry->VariableName, entry->defaultInt) == 1;
}

int KV_Data::AFInterDisplayedTime() { return engine::Prefs::GetInt(KV_Config::AF_INTER_DISPLAYED_TIMES, 0); }
void KV_Data::SetAFInterDisplayedTime(int value) { engine::Prefs::SetInt(KV_Config::AF_INTER_DISPLAYED_TIMES, value); }
bool KV_Data::MediationEnableAd() { return engine::Prefs::GetInt(RemoteValues::MEDIATION_ENABLE_AD.name, 1) == 1; }
void KV_Data::SetMediationEnableAd(bool value) {
    engine::Prefs::SetInt(RemoteValues::MEDIATION_ENABLE_AD.name, value ? 1 : 0);
}

}  // namespace game
