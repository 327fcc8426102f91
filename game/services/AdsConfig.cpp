#include "game/services/AdsConfig.h"

#include <algorithm>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/services/ServiceSettings.h"

namespace game {

namespace {

/// The current engine's settings in use; none until first read or set.
struct AdsConfigRecord : engine::Subsystem {
    std::optional<AdsConfig> config;
};

std::optional<AdsConfig>& Current() { return engine::Engine::Current().GetOrAddSubsystem<AdsConfigRecord>().config; }

/// The "ads" object of the service settings in force.
AdsConfig FromServiceSettings() {
    std::string error;
    AdsConfig config = AdsConfig::FromJson(ServiceSettings::Get().adsJson, error);
    if (!error.empty()) engine::Log::Error("service settings: ads." + error);
    return config;
}

}  // namespace

bool AdsConfig::ConsentRequired() const {
    return std::find(consentRegions.begin(), consentRegions.end(), region) != consentRegions.end();
}

const std::vector<std::string>& AdsConfig::Units(const std::string& format) const {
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

AdsConfig AdsConfig::FromJson(const nlohmann::json& ads, std::string& error) {
    AdsConfig c;
    error.clear();
    if (!ads.is_object()) {
        error = "expected an object";
        return c;
    }
    auto text = [&](const char* key, std::string& out) {
        if (!ads.contains(key)) return;
        if (ads[key].is_string()) out = ads[key].get<std::string>();
        else if (error.empty()) error = std::string(key) + ": expected a text";
    };
    text("sdkKey", c.sdkKey);
    text("region", c.region);
    auto texts = [&](const nlohmann::json& list, const std::string& where, std::vector<std::string>& out) {
        if (!list.is_array()) {
            if (error.empty()) error = where + ": expected a list of texts";
            return;
        }
        for (const auto& item : list) {
            if (item.is_string()) out.push_back(item.get<std::string>());
            else if (error.empty()) error = where + ": expected a list of texts";
        }
    };
    if (ads.contains("consentRegions")) texts(ads["consentRegions"], "consentRegions", c.consentRegions);
    if (ads.contains("units") && ads["units"].is_object())
        for (const auto& [format, list] : ads["units"].items()) texts(list, "units." + format, c.units[format]);
    if (ads.contains("house") && ads["house"].is_object()) {
        for (const auto& entry : ads["house"].items()) {
            // Named copies: the web compiler's lambdas cannot capture structured bindings.
            const std::string format = entry.key();
            const nlohmann::json& h = entry.value();
            HouseFormatSettings s;
            auto number = [&](const char* key, double& out) {
                if (!h.contains(key)) return;
                if (h[key].is_number()) out = h[key].get<double>();
                else if (error.empty()) error = "house." + format + "." + key + ": expected a number";
            };
            double failFirst = s.failFirst;
            number("fill", s.fill);
            number("loadSeconds", s.loadSeconds);
            number("failFirst", failFirst);
            number("ecpm", s.ecpm);
            number("showSeconds", s.showSeconds);
            s.failFirst = static_cast<int>(failFirst);
            s.fill = std::clamp(s.fill, 0.0, 1.0);
            s.loadSeconds = std::max(0.0, s.loadSeconds);
            c.house[format] = s;
        }
    }
    return c;
}

const AdsConfig& AdsConfig::Get() {
    auto& current = Current();
    if (!current) current = FromServiceSettings();
    return *current;
}

void AdsConfig::Set(AdsConfig config) { Current() = std::move(config); }

std::string AdsConfig::Redacted(std::string_view id) { return id.empty() ? "(none)" : ServiceSettings::Redacted(id); }

}  // namespace game
