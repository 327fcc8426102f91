#include "game/device/StoreSettings.h"

#include <cctype>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"

namespace game {
namespace {

struct StoreSettingsInForce : engine::Subsystem {
    std::optional<StoreSettings> settings;
};
std::optional<StoreSettings>& Current() {
    return engine::Engine::Current().GetOrAddSubsystem<StoreSettingsInForce>().settings;
}

std::string PercentEncode(const std::string& text) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    // Unsigned, because a negative char would break both isalnum and the table index. A space
    // (0x20) becomes "%20", the byte 0xC3 becomes "%C3".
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

}  // namespace

std::string StoreSettings::StorePageUrl() const { return detailsUrl + "?id=" + PercentEncode(packageId); }

StoreSettings StoreSettings::From(const ServiceSettings& services) {
    StoreSettings settings;
    const nlohmann::json& store = services.storeJson;
    // Each field on its own: a bad one keeps its default and the other is still read.
    for (auto [key, field] : {std::pair{"detailsUrl", &settings.detailsUrl}, std::pair{"packageId", &settings.packageId}}) {
        // Named copies: the web compiler's lambdas cannot capture structured bindings.
        const std::string_view name = key;
        std::string& target = *field;
        engine::Parsed<std::string> value = engine::ReadJson<std::string>(
            store, [&](const engine::JsonReader& r) { return r.Has(name) ? r.RequiredString(name) : target; }, "store");
        if (value) target = std::move(*value);
        else engine::Log::Warning("service settings: " + value.Error() + "; the default holds");
    }
    // Only web links leave the game: anything else would hand an arbitrary scheme to the system.
    if (settings.detailsUrl.rfind("https://", 0) != 0 && settings.detailsUrl.rfind("http://", 0) != 0) {
        engine::Log::Warning("service settings: store.detailsUrl: not an http(s) link; the default holds");
        settings.detailsUrl = StoreSettings{}.detailsUrl;
    }
    return settings;
}

const StoreSettings& StoreSettings::Get() {
    // Later changes to the service settings are not picked up, since the filled value is returned
    // from then on.
    if (!Current()) Current() = From(ServiceSettings::Get());
    return *Current();
}

}  // namespace game
