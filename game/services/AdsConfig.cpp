/*
 * Turns the "ads" JSON object into an AdsConfig and keeps one per engine. Get fills that record
 * from the service settings when it is still empty, and Set replaces it, so after an early Set the
 * service settings are not consulted here. The lookups answer a format that is not configured with
 * an empty list, an empty string or default settings, so callers need no check of their own.
 */
#include "game/services/AdsConfig.h"

#include <algorithm>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "game/services/ServiceSettings.h"

namespace game {

namespace {

/// The current engine's settings in use; none until first read or set.
struct AdsConfigRecord : engine::Subsystem {
    std::optional<AdsConfig> config;
};

std::optional<AdsConfig>& Current() { return engine::Engine::Current().GetOrAddSubsystem<AdsConfigRecord>().config; }

/// The "ads" object of the service settings in force (checked when they were read: a fault here
/// means settings put together in code).
AdsConfig FromServiceSettings() {
    engine::Parsed<AdsConfig> config = AdsConfig::FromJson(ServiceSettings::Get().adsJson);
    if (!config) engine::Log::Error("service settings: " + config.Error());
    // A fault yields a default AdsConfig, which has no units. Get stores that result, so the error
    // is logged once and not on every read.
    return std::move(config).ValueOr({});
}

}  // namespace

bool AdsConfig::ConsentRequired() const {
    return std::find(consentRegions.begin(), consentRegions.end(), region) != consentRegions.end();
}

const std::vector<std::string>& AdsConfig::Units(const std::string& format) const {
    // Static, because the function returns a reference: the empty list must outlive the call.
    static const std::vector<std::string> none;
    auto it = units.find(format);
    return it == units.end() ? none : it->second;
}

std::string AdsConfig::FirstUnit(const std::string& format) const {
    const auto& list = Units(format);
    return list.empty() ? std::string() : list.front();
}

HouseFormatSettings AdsConfig::House(const std::string& format) const {
    auto it = house.find(format);
    return it == house.end() ? HouseFormatSettings{} : it->second;
}

AdsConfig AdsConfig::Read(const engine::JsonReader& ads) {
    ads.RequireObject();
    AdsConfig c;
    c.sdkKey = ads.String("sdkKey", c.sdkKey);
    c.region = ads.String("region", c.region);
    c.consentRegions = ads.Strings("consentRegions");
    if (const auto units = ads.Object("units"))
        for (const auto& [format, list] : units->Members()) c.units[format] = units->Strings(format);
    if (const auto house = ads.Object("house")) {
        for (const auto& [format, h] : house->Members()) {
            h.RequireObject();
            HouseFormatSettings s;
            // Each field's default is passed as its fallback: {"fill": 0.5} alone gives fill 0.5
            // and leaves loadSeconds at 1 and showSeconds at 5.
            s.fill = h.Number("fill", s.fill, 0, 1);
            s.loadSeconds = h.Number("loadSeconds", s.loadSeconds, 0, 86400);
            s.failFirst = static_cast<int>(h.Integer("failFirst", s.failFirst, 0, 1000000));
            s.ecpm = h.Number("ecpm", s.ecpm, 0, 1e6);
            s.showSeconds = h.Number("showSeconds", s.showSeconds, 0, 86400);
            c.house[format] = s;
        }
    }
    return c;
}

engine::Parsed<AdsConfig> AdsConfig::FromJson(const nlohmann::json& ads) {
    return engine::ReadJson<AdsConfig>(ads, &AdsConfig::Read, "ads");
}

const AdsConfig& AdsConfig::Get() {
    auto& current = Current();
    if (!current) current = FromServiceSettings();
    // The reference points into the engine's record, so a later Set changes what its holder sees.
    return *current;
}

void AdsConfig::Set(AdsConfig config) { Current() = std::move(config); }

std::string AdsConfig::Redacted(std::string_view id) { return id.empty() ? "(none)" : ServiceSettings::Redacted(id); }

}  // namespace game
