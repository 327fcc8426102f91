#pragma once
// The list of remote values the game knows, with their types and defaults: the data asset
// "RemoteConfig/RemoteConfigData" (assets/remoteconfig/RemoteConfigData.json).
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

enum class DATA_TYPE { NUMBER = 0, BOOLEAN = 1, STRING = 2 };

struct RemoteConfigData {
    std::string VariableName;  ///< the remote name, also the preference key
    DATA_TYPE Type = DATA_TYPE::NUMBER;
    std::string DefaultValue;  ///< decimal for NUMBER, "true"/"false" for BOOLEAN, any text for STRING
};

struct KV_RemoteConfig {
    static constexpr const char* kPath = "RemoteConfig/RemoteConfigData";

    std::vector<RemoteConfigData> Data;

    /// The first entry named `key` (exact), or none.
    const RemoteConfigData* Find(const std::string& key) const;

    /// Registers the asset at kPath from `file`; a file that cannot be read or is malformed logs
    /// its error naming the file and loads as none.
    static void Register(const std::string& file);
    /// Parses the asset's JSON; on failure returns none and sets `error` ("<what>: <why>").
    static std::optional<KV_RemoteConfig> Parse(const std::string& text, std::string& error);
};

}  // namespace game
