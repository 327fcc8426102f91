#include "game/services/RemoteConfigData.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/TextEscape.h"
#include "game/services/KV_Utils.h"

namespace game {

const RemoteConfigData* KV_RemoteConfig::Find(const std::string& key) const {
    for (const RemoteConfigData& entry : Data)
        if (entry.VariableName == key) return &entry;
    return nullptr;
}

std::optional<KV_RemoteConfig> KV_RemoteConfig::Parse(const std::string& text, std::string& error) {
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("Data") || !doc["Data"].is_array()) {
        error = "expected an object with a list \"Data\"";
        return std::nullopt;
    }
    KV_RemoteConfig config;
    for (size_t i = 0; i < doc["Data"].size(); ++i) {
        const nlohmann::json& e = doc["Data"][i];
        const std::string where = "Data[" + std::to_string(i) + "]";
        if (!e.is_object() || !e.contains("VariableName") || !e["VariableName"].is_string() || !e.contains("Type") ||
            !e["Type"].is_string() || !e.contains("DefaultValue") || !e["DefaultValue"].is_string()) {
            error = where + ": needs the texts VariableName, Type and DefaultValue";
            return std::nullopt;
        }
        RemoteConfigData entry;
        entry.VariableName = e["VariableName"].get<std::string>();
        const std::string type = e["Type"].get<std::string>();
        if (type == "NUMBER")
            entry.Type = DATA_TYPE::NUMBER;
        else if (type == "BOOLEAN")
            entry.Type = DATA_TYPE::BOOLEAN;
        else if (type == "STRING")
            entry.Type = DATA_TYPE::STRING;
        else {
            error = where + ".Type: '" + type + "' is not NUMBER, BOOLEAN or STRING";
            return std::nullopt;
        }
        entry.DefaultValue = e["DefaultValue"].get<std::string>();
        // A decimal integer, read by the rule every number sent as text follows.
        if (entry.Type == DATA_TYPE::NUMBER && (!KV_Utils::TextToNumber(entry.DefaultValue) ||
                                                entry.DefaultValue.find_first_of(".eE") != std::string::npos)) {
            error = where + ".DefaultValue: '" + engine::EscapeText(entry.DefaultValue) + "' is not a decimal integer";
            return std::nullopt;
        }
        config.Data.push_back(std::move(entry));
    }
    return config;
}

void KV_RemoteConfig::Register(const std::string& file) {
    engine::Resources::RegisterAsset<KV_RemoteConfig>(kPath, [file]() -> std::shared_ptr<KV_RemoteConfig> {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            engine::Log::Error(file + ": cannot read the remote value defaults");
            return nullptr;
        }
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::string error;
        std::optional<KV_RemoteConfig> parsed = Parse(text, error);
        if (!parsed) {
            engine::Log::Error(file + ": " + error);
            return nullptr;
        }
        return std::make_shared<KV_RemoteConfig>(std::move(*parsed));
    });
}

}  // namespace game
