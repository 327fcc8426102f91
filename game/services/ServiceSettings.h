#pragma once
// The outside services' settings: where remote values and the event collector live, the ad unit
// identifiers and SDK key, the device's region and how the house-ad network behaves (the "ads"
// object, which the ads layer parses). One JSON file; the shipped default is assets/services/ServiceSettings.json, replaced whole by
// "services.json" in the data directory or by the file named in $BURROWFIG_SERVICES.
// Identifiers and keys are never logged in full: log `Redacted(id)`.
#include <cstddef>
#include <nlohmann/json.hpp>

#include "engine/core/Parsed.h"
#include <optional>
#include <string>
#include <string_view>

namespace game {

struct RemoteValueSettings {
    std::string url;  ///< http://, https:// or file://; empty: the listed defaults hold
    double timeoutSeconds = 10;
};

struct AnalyticsSettings {
    std::string collectorUrl;  ///< empty: events are exported to the file only
    std::string exportFile = "events.jsonl";  ///< relative to the data directory
    int batchSize = 200;  ///< events per upload
    double timeoutSeconds = 15;
    double retryBaseSeconds = 2;  ///< first back-off after a failed upload, doubling per failure
    double retryMaxSeconds = 300;
};

struct AttributionSettings {
    std::string hostPrefix;
    std::string hostName;
};

struct ServiceSettings {
    /// A settings file larger than this is refused unread.
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

    RemoteValueSettings remoteValues;
    AnalyticsSettings analytics;
    AttributionSettings attribution;
    /// The "ads" object as written (the mediation key, ad units, region, house-ad network): the ads
    /// layer reads its own part from here.
    nlohmann::json adsJson = nlohmann::json::object();
    /// The "store" object as written (the store page the review falls back to): read by the
    /// device layer's StoreSettings.
    nlohmann::json storeJson = nlohmann::json::object();

    /// Parses a settings file's text, the "ads" object checked as the ads layer reads it; the error
    /// reads "<where>: <why>". Missing keys keep their defaults.
    static engine::Parsed<ServiceSettings> Parse(const std::string& text);
    /// The first readable of: $BURROWFIG_SERVICES, dataDirectory/services.json, shippedFile. A file
    /// that exists but cannot be read (not a regular file, over kMaxFileBytes) or parsed logs
    /// "<file>: <where>: <why>" and the next one is tried.
    static ServiceSettings Load(const std::string& shippedFile, const std::string& dataDirectory);

    /// The current engine's settings in force: what Set put (the start-up loads them from the data
    /// directory), else the shipped file (or $BURROWFIG_SERVICES), loaded on its first use.
    static const ServiceSettings& Get();
    static void Set(ServiceSettings settings);

    /// A form of an identifier, key or URL safe to log: its first four characters and its length
    /// ("hous…(18)"); a URL keeps only its scheme and host.
    static std::string Redacted(std::string_view id);
};

}  // namespace game
