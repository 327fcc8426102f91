#include "game/services/ServiceSettings.h"

#include "game/common/AssetFolders.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/OutsideFile.h"
#include "engine/core/TextEscape.h"
#include "engine/services/HttpClient.h"

namespace game {

namespace {

using json = nlohmann::json;

/// Reads the members of one object of the file, naming the first that has the wrong type.
class Reader {
public:
    Reader(const json& object, std::string where, std::string& error) : o_(object), where_(std::move(where)), error_(error) {}

    bool Ok() const { return error_.empty(); }

    void Text(const char* key, std::string& out) {
        if (const json* v = Member(key)) {
            if (v->is_string()) out = v->get<std::string>();
            else Fail(key, "expected a text");
        }
    }
    void Number(const char* key, double& out, double min, double max) {
        if (const json* v = Member(key)) {
            if (!v->is_number()) return Fail(key, "expected a number");
            const double d = v->get<double>();
            if (d < min || d > max) return Fail(key, "must be from " + Format(min) + " to " + Format(max));
            out = d;
        }
    }
    void Integer(const char* key, int& out, int min, int max) {
        if (const json* v = Member(key)) {
            if (!v->is_number_integer()) return Fail(key, "expected a whole number");
            const long long n = v->get<long long>();
            if (n < min || n > max) return Fail(key, "must be from " + std::to_string(min) + " to " + std::to_string(max));
            out = static_cast<int>(n);
        }
    }
    /// The member object `key`, or null (absent, or an error set).
    const json* Object(const char* key) {
        const json* v = Member(key);
        if (v && !v->is_object()) {
            Fail(key, "expected an object");
            return nullptr;
        }
        return v;
    }
    std::string Where(const std::string& key) const { return where_.empty() ? key : where_ + "." + key; }

private:
    const json* Member(const char* key) {
        if (!Ok()) return nullptr;
        auto it = o_.find(key);
        return it == o_.end() ? nullptr : &*it;
    }
    void Fail(const char* key, const std::string& why) { error_ = Where(key) + ": " + why; }
    static std::string Format(double d) {
        std::string s = std::to_string(d);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }

    const json& o_;
    std::string where_;
    std::string& error_;
};

/// A name that stays in the directory it is joined to: not empty, no folder, not "." or "..".
bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

/// The current engine's settings in force; none until first read or set.
struct ServiceSettingsRecord : engine::Subsystem {
    std::optional<ServiceSettings> settings;
};

std::optional<ServiceSettings>& Current() {
    return engine::Engine::Current().GetOrAddSubsystem<ServiceSettingsRecord>().settings;
}

}  // namespace

std::optional<ServiceSettings> ServiceSettings::Parse(const std::string& text, std::string& error) {
    error.clear();
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    ServiceSettings s;
    Reader root(doc, "", error);
    if (const json* o = root.Object("remoteValues")) {
        Reader r(*o, "remoteValues", error);
        r.Text("url", s.remoteValues.url);
        r.Number("timeoutSeconds", s.remoteValues.timeoutSeconds, 0.1, 600);
    }
    if (const json* o = root.Object("analytics")) {
        Reader r(*o, "analytics", error);
        r.Text("collectorUrl", s.analytics.collectorUrl);
        r.Text("exportFile", s.analytics.exportFile);
        if (r.Ok() && !IsPlainFileName(s.analytics.exportFile))
            error = "analytics.exportFile: must be a file name in the data directory, without a folder";
        r.Integer("batchSize", s.analytics.batchSize, 1, 100000);
        r.Number("timeoutSeconds", s.analytics.timeoutSeconds, 0.1, 600);
        r.Number("retryBaseSeconds", s.analytics.retryBaseSeconds, 0.01, 86400);
        r.Number("retryMaxSeconds", s.analytics.retryMaxSeconds, 0.01, 86400);
    }
    if (const json* o = root.Object("attribution")) {
        Reader r(*o, "attribution", error);
        r.Text("hostPrefix", s.attribution.hostPrefix);
        r.Text("hostName", s.attribution.hostName);
    }
    if (const json* o = root.Object("ads")) s.adsJson = *o;
    if (const json* o = root.Object("store")) s.storeJson = *o;
    if (!error.empty()) return std::nullopt;
    return s;
}

ServiceSettings ServiceSettings::Load(const std::string& shippedFile, const std::string& dataDirectory) {
    struct Candidate {
        std::filesystem::path file;
        bool named;  // by $BURROWFIG_SERVICES: missing it is worth a message
    };
    std::vector<Candidate> candidates;
    if (const char* env = std::getenv("BURROWFIG_SERVICES"); env && *env) candidates.push_back({env, true});
    if (!dataDirectory.empty()) candidates.push_back({std::filesystem::path(dataDirectory) / "services.json", false});
    candidates.push_back({shippedFile, false});
    for (const auto& [file, named] : candidates) {
        const engine::OutsideFileText read = engine::ReadOutsideFile(file, kMaxFileBytes);
        if (read.failure == engine::OutsideFileText::Failure::Missing && !named) continue;
        std::string error;
        if (!read.Ok()) error = "cannot read the settings: " + read.error;
        else if (std::optional<ServiceSettings> parsed = Parse(read.text, error)) return std::move(*parsed);
        engine::Log::Error(engine::EscapeText(file.string()) + ": " + error);
    }
    engine::Log::Warning("no readable service settings: the services run with their built-in defaults");
    return {};
}

const ServiceSettings& ServiceSettings::Get() {
    auto& current = Current();
    if (!current) current = Load((AssetFolders::Assets() / "services" / "ServiceSettings.json").string(), "");
    return *current;
}

void ServiceSettings::Set(ServiceSettings settings) { Current() = std::move(settings); }

std::string ServiceSettings::Redacted(std::string_view id) {
    if (id.empty()) return "(none)";
    if (id.find("://") != std::string_view::npos) return engine::RedactedUrl(id);
    return std::string(id.substr(0, 4)) + "…(" + std::to_string(id.size()) + ")";
}

}  // namespace game
