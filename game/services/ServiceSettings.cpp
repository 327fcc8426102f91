/*
 * Turns a JSON settings file into ServiceSettings and keeps the result with the current engine.
 * Load tries its candidate files in order and hands each text to Parse, which starts from the
 * built-in defaults and overrides them with the keys present. The first file that parses is used
 * whole; nothing is merged between files. Get loads on first use unless Set has already put
 * settings in place.
 */
#include "game/services/ServiceSettings.h"

#include "game/common/AssetFolders.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/OutsideFile.h"
#include "engine/core/TextEscape.h"
#include "engine/services/HttpClient.h"
#include "game/services/AdsConfig.h"

namespace game {

namespace {

using json = nlohmann::json;

/// A name that stays in the directory it is joined to: not empty, no folder, not "." or "..".
bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

/// The current engine's settings in force; none until first read or set.
struct ServiceSettingsRecord : engine::Subsystem {
    std::optional<ServiceSettings> settings;
};

// Returns the optional itself, so that Get can tell settings not yet loaded from settings that
// merely equal the defaults, and Set can write in place.
std::optional<ServiceSettings>& Current() {
    return engine::Engine::Current().GetOrAddSubsystem<ServiceSettingsRecord>().settings;
}

}  // namespace

engine::Parsed<ServiceSettings> ServiceSettings::Parse(const std::string& text) {
    // The null callback and false turn exceptions off: a syntax error yields a discarded value,
    // tested next. Valid JSON that is not an object, such as [], is refused as well.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return engine::ParseError{"not a JSON object"};
    return engine::ReadJson<ServiceSettings>(doc, [](const engine::JsonReader& root) {
        ServiceSettings s;
        if (const auto r = root.Object("remoteValues")) {
            // The field's present value is passed as the fallback, so the defaults are written
            // only once, in the struct. The same pattern holds for the keys below.
            s.remoteValues.url = r->String("url", s.remoteValues.url);
            s.remoteValues.timeoutSeconds = r->Number("timeoutSeconds", s.remoteValues.timeoutSeconds, 0.1, 600);
        }
        if (const auto r = root.Object("analytics")) {
            AnalyticsSettings& a = s.analytics;
            a.collectorUrl = r->String("collectorUrl", a.collectorUrl);
            a.exportFile = r->String("exportFile", a.exportFile);
            if (!IsPlainFileName(a.exportFile))
                r->FailAt("exportFile", "must be a file name in the data directory, without a folder");
            a.batchSize = static_cast<int>(r->Integer("batchSize", a.batchSize, 1, 100000));
            a.timeoutSeconds = r->Number("timeoutSeconds", a.timeoutSeconds, 0.1, 600);
            a.retryBaseSeconds = r->Number("retryBaseSeconds", a.retryBaseSeconds, 0.01, 86400);
            a.retryMaxSeconds = r->Number("retryMaxSeconds", a.retryMaxSeconds, 0.01, 86400);
        }
        if (const auto r = root.Object("attribution")) {
            s.attribution.hostPrefix = r->String("hostPrefix", s.attribution.hostPrefix);
            s.attribution.hostName = r->String("hostName", s.attribution.hostName);
        }
        if (const auto r = root.Object("ads")) {
            // Checked here, so that a fault in the ads layer's part refuses the file as any other.
            AdsConfig::Read(*r);
            s.adsJson = r->Value();
        }
        // Kept as written, without the check that "ads" gets above.
        if (const auto r = root.Object("store")) s.storeJson = r->Value();
        return s;
    });
}

ServiceSettings ServiceSettings::Load(const std::string& shippedFile, const std::string& dataDirectory) {
    struct Candidate {
        std::filesystem::path file;
        bool named;  // by $BURROWFIG_SERVICES: missing it is worth a message
    };
    std::vector<Candidate> candidates;
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("BURROWFIG_SERVICES"); env && *env) candidates.push_back({env, true});
    // Without this test an empty directory would give the relative path "services.json", looked up
    // in the working directory. Get passes an empty one.
    if (!dataDirectory.empty()) candidates.push_back({std::filesystem::path(dataDirectory) / "services.json", false});
    candidates.push_back({shippedFile, false});
    for (const auto& [file, named] : candidates) {
        const engine::OutsideFileText read = engine::ReadOutsideFile(file, kMaxFileBytes);
        // An absent optional file is normal and skipped silently. An absent file named by the
        // environment goes on to the error log, and the next candidate is still tried.
        if (read.failure == engine::OutsideFileText::Failure::Missing && !named) continue;
        std::string error;
        if (!read.Ok()) {
            error = "cannot read the settings: " + read.error;
        } else {
            engine::Parsed<ServiceSettings> parsed = Parse(read.text);
            if (parsed) return std::move(*parsed);
            error = parsed.Error();
        }
        engine::Log::Error(engine::EscapeText(file.string()) + ": " + error);
    }
    engine::Log::Warning("no readable service settings: the services run with their built-in defaults");
    return {};
}

const ServiceSettings& ServiceSettings::Get() {
    auto& current = Current();
    // Load returns defaults when no file is usable, and those are stored too, so the files are
    // tried once per engine and not at every call. A later Set overwrites this same object, so
    // references from Get then show the new values.
    if (!current) current = Load((AssetFolders::Assets() / "services" / "ServiceSettings.json").string(), "");
    return *current;
}

void ServiceSettings::Set(ServiceSettings settings) { Current() = std::move(settings); }

std::string ServiceSettings::Redacted(std::string_view id) {
    if (id.empty()) return "(none)";
    // Tested before the shortening below, since the first four characters of a URL would show only
    // its scheme.
    if (id.find("://") != std::string_view::npos) return engine::RedactedUrl(id);
    return std::string(id.substr(0, 4)) + "…(" + std::to_string(id.size()) + ")";
}

}  // namespace game
