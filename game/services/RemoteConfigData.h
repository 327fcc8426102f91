#pragma once
// The list of remote values the game knows, with their types and defaults: the data asset
// "RemoteConfig/RemoteConfigData" (assets/remoteconfig/RemoteConfigData.json).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Parsed.h"

namespace game {

enum class DATA_TYPE { NUMBER = 0, BOOLEAN = 1, STRING = 2 };

struct RemoteConfigData {
    std::string VariableName;  ///< the remote name, also the preference key
    DATA_TYPE Type = DATA_TYPE::NUMBER;
    std::string DefaultValue;  ///< decimal for NUMBER, "true"/"false" for BOOLEAN, any text for STRING
    /// DefaultValue as the int stored for it, read once with the list: the NUMBER, or 1 or 0 for a
    /// BOOLEAN (0 for a STRING).
    int defaultInt = 0;
};

struct KV_RemoteConfig {
    static constexpr const char* kPath = "RemoteConfig/RemoteConfigData";

    std::vector<RemoteConfigData> Data;

    /// The first entry named `key` (exact), or none.
    const RemoteConfigData* Find(std::string_view key) const;

    /// Registers the asset at kPath from `file`; a file that cannot be read or is malformed logs
    /// its error naming the file and loads as none.
    static void Register(const std::string& file);
    /// The current engine's list, loaded from kPath on the first call (none when it is missing).
    static std::shared_ptr<const KV_RemoteConfig> Loaded();
    /// Parses the asset's JSON; the error reads "<field>: <why>".
    static engine::Parsed<KV_RemoteConfig> Parse(const std::string& text);
};

}  // namespace game
