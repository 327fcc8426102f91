/*
 * Turns the JSON list of remote values into typed entries and keeps one copy per engine. Register
 * ties a file to the asset path; Loaded asks Resources for that asset on first use, where the
 * registered loader reads the file and passes it through Parse and ReadEntry, and later calls
 * answer from the engine's copy. One bad entry fails the whole list, so callers get a complete
 * list or a null pointer.
 */
#include "game/services/RemoteConfigData.h"

#include <fstream>
#include <iterator>

#include "engine/core/Engine.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/TextEscape.h"
#include "game/services/KV_Utils.h"

namespace game {

namespace {

/// The list as the current engine loaded it: once, whoever reads first.
struct LoadedRemoteConfig : engine::Subsystem {
    // Kept apart from config because a failed load leaves config null; the flag then stops later
    // calls from trying again.
    bool loaded = false;
    std::shared_ptr<const KV_RemoteConfig> config;
};

// The order must follow the values of DATA_TYPE, as ReadEntry casts the index found here:
// "BOOLEAN" is at 1, which is DATA_TYPE::BOOLEAN.
const std::vector<std::string> kTypeNames = {"NUMBER", "BOOLEAN", "STRING"};

RemoteConfigData ReadEntry(const engine::JsonReader& e) {
    e.RequireObject();
    RemoteConfigData entry;
    for (const char* key : {"VariableName", "Type", "DefaultValue"})
        if (!e.Has(key)) e.FailAt(key, "missing");
    entry.VariableName = e.String("VariableName", "");
    entry.Type = static_cast<DATA_TYPE>(e.Choice("Type", kTypeNames, 0));
    entry.DefaultValue = e.String("DefaultValue", "");
    switch (entry.Type) {
        case DATA_TYPE::NUMBER: {
            // A decimal integer, read by the rule every number sent as text follows.
            const std::optional<int> n = entry.DefaultValue.find_first_of(".eE") == std::string::npos
                                             ? KV_Utils::TextToInt(entry.DefaultValue)
                                             : std::nullopt;
            // "30" gives 30, while "3.5" and "1e3" contain a barred character and end here. The
            // next line reads n, so it relies on FailAt not returning.
            if (!n)
                e.FailAt("DefaultValue", "'" + engine::EscapeText(entry.DefaultValue) + "' is not a decimal integer");
            entry.defaultInt = *n;
            break;
        }
        case DATA_TYPE::BOOLEAN: entry.defaultInt = KV_Utils::StringToBool(entry.DefaultValue) ? 1 : 0; break;
        case DATA_TYPE::STRING: break;
    }
    return entry;
}

}  // namespace

// The pointer leads into Data, so it holds only while the list is alive and unchanged.
const RemoteConfigData* KV_RemoteConfig::Find(std::string_view key) const {
    for (const RemoteConfigData& entry : Data)
        if (entry.VariableName == key) return &entry;
    return nullptr;
}

engine::Parsed<KV_RemoteConfig> KV_RemoteConfig::Parse(const std::string& text) {
    // With exceptions turned off, broken text comes back as a discarded value, which the check
    // below catches.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("Data") || !doc["Data"].is_array())
        return engine::ParseError{"expected an object with a list \"Data\""};
    return engine::ReadJson<KV_RemoteConfig>(doc, [](const engine::JsonReader& root) {
        KV_RemoteConfig config;
        for (const engine::JsonReader& e : root.Member("Data").Elements()) config.Data.push_back(ReadEntry(e));
        return config;
    });
}

void KV_RemoteConfig::Register(const std::string& file) {
    // A list loaded before from another file is read again from this one.
    if (engine::Engine::HasCurrent())
        if (auto* loaded = engine::Engine::Current().GetSubsystem<LoadedRemoteConfig>()) {
            // Callers still holding the old list keep it through their shared_ptr; the next Loaded
            // call asks Resources again.
            loaded->loaded = false;
            loaded->config.reset();
        }
    // The path is captured by value, because the loader can run after Register has returned.
    engine::Resources::RegisterAsset<KV_RemoteConfig>(kPath, [file]() -> std::shared_ptr<KV_RemoteConfig> {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            engine::Log::Error(file + ": cannot read the remote value defaults");
            return nullptr;
        }
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        engine::Parsed<KV_RemoteConfig> parsed = Parse(text);
        if (!parsed) {
            engine::Log::Error(file + ": " + parsed.Error());
            return nullptr;
        }
        return std::make_shared<KV_RemoteConfig>(std::move(*parsed));
    });
}

std::shared_ptr<const KV_RemoteConfig> KV_RemoteConfig::Loaded() {
    LoadedRemoteConfig& loaded = engine::Engine::Current().GetOrAddSubsystem<LoadedRemoteConfig>();
    if (!loaded.loaded) {
        loaded.config = engine::Resources::Load<KV_RemoteConfig>(kPath);
        loaded.loaded = true;
    }
    return loaded.config;
}

}  // namespace game
