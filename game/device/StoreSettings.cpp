#include "game/device/StoreSettings.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace game {
namespace {

std::optional<StoreSettings>& Current() {
    static std::optional<StoreSettings> settings;
    return settings;
}

std::string PercentEncode(const std::string& text) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::filesystem::path SettingsFile() {
    if (const char* env = std::getenv("BURROWFIG_SERVICES"); env && *env) return env;
    return std::filesystem::path(BURROWFIG_ASSETS_DIR) / "services" / "ServiceSettings.json";
}

}  // namespace

std::string StoreSettings::StorePageUrl() const { return detailsUrl + "?id=" + PercentEncode(packageId); }

StoreSettings StoreSettings::Read(const std::filesystem::path& file) {
    StoreSettings settings;
    std::ifstream in(file);
    if (!in) return settings;  // no file: the defaults are the settings
    const nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
    if (!root.is_object()) {
        engine::Log::Warning(file.string() + ": not a JSON object; the store page settings keep their defaults");
        return settings;
    }
    const auto store = root.find("store");
    if (store == root.end()) return settings;
    if (!store->is_object()) {
        engine::Log::Warning(file.string() + ": store: not an object; the store page settings keep their defaults");
        return settings;
    }
    for (auto [key, field] : {std::pair{"detailsUrl", &settings.detailsUrl}, std::pair{"packageId", &settings.packageId}}) {
        const auto value = store->find(key);
        if (value == store->end()) continue;
        if (value->is_string() && !value->get<std::string>().empty())
            *field = value->get<std::string>();
        else
            engine::Log::Warning(file.string() + ": store." + key + ": not a non-empty string; the default holds");
    }
    // Only web links leave the game: anything else would hand an arbitrary scheme to the system.
    if (settings.detailsUrl.rfind("https://", 0) != 0 && settings.detailsUrl.rfind("http://", 0) != 0) {
        engine::Log::Warning(file.string() + ": store.detailsUrl: not an http(s) link; the default holds");
        settings.detailsUrl = StoreSettings{}.detailsUrl;
    }
    return settings;
}

const StoreSettings& StoreSettings::Get() {
    if (!Current()) Current() = Read(SettingsFile());
    return *Current();
}

void StoreSettings::Set(StoreSettings settings) { Current() = std::move(settings); }

}  // namespace game
