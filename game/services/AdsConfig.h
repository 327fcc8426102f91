#pragma once
// The ads layer's part of the service settings: the mediation key, the ad units of each format in
// order of preference, the device's region and the regions that ask for consent, and how the house
// network behaves per format. Unit identifiers and keys are settings, never written in code; logs
// and the trace show them only through `Redacted`.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Parsed.h"

namespace engine {
class JsonReader;
}

namespace game {

/// How the house network answers for one format.
struct HouseFormatSettings {
    double fill = 1;  ///< probability 0..1 that a request fills
    double loadSeconds = 1;  ///< real seconds a load takes
    int failFirst = 0;  ///< the first N loads of the run fail
    double ecpm = 0;  ///< USD per 1000 impressions
    double showSeconds = 5;  ///< full-screen: the countdown before the close button (rewarded: the ad's length)
};

struct AdsConfig {
    std::string sdkKey;
    std::string region;
    std::vector<std::string> consentRegions;
    /// "interstitial", "rewarded", "banner", "mrec", "appOpen".
    std::map<std::string, std::vector<std::string>> units;
    std::map<std::string, HouseFormatSettings> house;

    /// The device's region asks for the consent form.
    bool ConsentRequired() const;
    const std::vector<std::string>& Units(const std::string& format) const;
    /// The first unit of a format, or "" when it has none.
    std::string FirstUnit(const std::string& format) const;
    HouseFormatSettings House(const std::string& format) const;

    /// The "ads" object of the settings file; a fault names its field ("ads.house.banner.fill: must
    /// be from 0 to 1").
    static engine::Parsed<AdsConfig> FromJson(const nlohmann::json& ads);
    /// The same inside a parser: a fault is thrown as a JsonFault.
    static AdsConfig Read(const engine::JsonReader& ads);

    /// The current engine's settings in use: the service settings' "ads" object (read once per
    /// engine), or what `Set` put.
    static const AdsConfig& Get();
    static void Set(AdsConfig config);
    /// "hous…(18)": the first four characters and the length, for logs and the trace.
    static std::string Redacted(std::string_view id);
};

}  // namespace game
