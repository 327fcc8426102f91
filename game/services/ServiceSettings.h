#pragma once
// The outside services' settings: where remote values and the event collector live, the ad unit
// identifiers and SDK key, the device's region and how the house-ad network behaves. One JSON
// file; the shipped default is assets/services/ServiceSettings.json, replaced whole by
// "services.json" in the data directory or by the file named in $BURROWFIG_SERVICES.
// Identifiers and keys are never logged in full: log `Redacted(id)`.
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct RemoteValueSettings {
    std::string url;  ///< http://, https:// or file://; empty: the listed defaults hold
    double timeoutSeconds = 10;
};

struct AnalyticsSettings {
    std::string collectorUrl;                 ///< empty: events are exported to the file only
    std::string exportFile = "events.jsonl";  ///< relative to the data directory
    int batchSize = 200;                      ///< events per upload
    double timeoutSeconds = 15;
    double retryBaseSeconds = 2;  ///< first back-off after a failed upload, doubling per failure
    double retryMaxSeconds = 300;
};

struct AttributionSettings {
    std::string hostPrefix;
    std::string hostName;
};

/// How the house-ad network answers requests of one format.
struct HouseFormatSettings {
    double fill = 1;         ///< probability, 0 to 1, that a load fills
    double loadSeconds = 1;  ///< real seconds a load takes
    int failFirst = 0;       ///< the first loads of a run that fail
    double ecpm = 0;         ///< USD per 1000 impressions
};

struct AdSettings {
    std::string sdkKey;
    std::string region;
    std::vector<std::string> consentRegions;
    /// Ad unit identifiers per format: "interstitial", "rewarded", "banner", "mrec", "appOpen".
    std::map<std::string, std::vector<std::string>> units;
    std::map<std::string, HouseFormatSettings> house;

    /// The device's region asks for the consent form.
    bool ConsentRequired() const;
};

struct ServiceSettings {
    RemoteValueSettings remoteValues;
    AnalyticsSettings analytics;
    AttributionSettings attribution;
    AdSettings ads;
    nlohmann::json adsJson = nlohmann::json::object();  ///< the "ads" object as written

    /// Parses a settings file's text; on failure returns none and sets `error` ("<where>: <why>").
    /// Missing keys keep their defaults.
    static std::optional<ServiceSettings> Parse(const std::string& text, std::string& error);
    /// The first readable of: $BURROWFIG_SERVICES, dataDirectory/services.json, shippedFile. A file
    /// that exists but cannot be parsed logs "<file>: <where>: <why>" and the next one is tried.
    static ServiceSettings Load(const std::string& shippedFile, const std::string& dataDirectory);

    /// The settings in force (loaded at start-up; defaults until then).
    static const ServiceSettings& Get();
    static void Set(ServiceSettings settings);

    /// A form of an identifier, key or URL safe to log: its first four characters and its length
    /// ("hous…(18)"); a URL keeps only its scheme and host.
    static std::string Redacted(std::string_view id);
};

}  // namespace game
