/*
 * Keeps three value maps apart: Fetch and Poll fill the fetched one, Activate copies it over the
 * active one, and ActiveValue searches the active map before the defaults. A delivered value stays
 * unseen until Activate runs after a Poll that succeeded. A failed fetch changes the status and
 * the error only, so the values and time of the last success remain.
 */
#include "engine/services/RemoteValueService.h"

#include <cstdio>

#include "engine/core/Clock.h"

namespace engine {

void RemoteValueService::Fetch(const std::string& url, double timeoutSeconds) {
    status_ = FetchStatus::Pending;
    unreported_ = true;
    error_.clear();
    HttpRequest request;
    request.url = url;
    request.timeoutSeconds = timeoutSeconds;
    request.headers = {"Accept: application/json"};
    if (url.empty()) {
        // Dropping the former transfer keeps its late answer from replacing this failure;
        // unreported_ stays true, so the next Poll returns true once.
        transfer_.reset();
        status_ = FetchStatus::Failure;
        error_ = "no URL set";
        return;
    }
    transfer_ = HttpTransfer::Start(std::move(request));
}

bool RemoteValueService::Poll() {
    if (!transfer_) {
        // A fetch that could not start (no URL) ends on the next poll, like any other.
        const bool ended = unreported_;
        unreported_ = false;
        return ended;
    }
    if (!transfer_->Done()) return false;
    // Copied, because the reset below may free the transfer that holds the response.
    const HttpResponse response = transfer_->Response();
    transfer_.reset();
    unreported_ = false;
    if (!response.Ok()) {
        status_ = FetchStatus::Failure;
        error_ = response.Describe();
        return true;
    }
    Parsed<Values> values = Parse(response.body);
    if (!values) {
        status_ = FetchStatus::Failure;
        error_ = values.Error();
        return true;
    }
    fetched_ = std::move(*values);
    status_ = FetchStatus::Success;
    const DateTime t = Clock::UtcNow();
    char text[24];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    fetchTime_ = text;
    return true;
}

void RemoteValueService::Activate() { active_ = fetched_; }

std::optional<nlohmann::json> RemoteValueService::ActiveValue(const std::string& name) const {
    if (auto it = active_.find(name); it != active_.end()) return it->second;
    if (auto it = defaults_.find(name); it != defaults_.end()) return it->second;
    return std::nullopt;
}

Parsed<RemoteValueService::Values> RemoteValueService::Parse(const std::string& body) {
    // With exceptions off, malformed text gives a discarded value, which the check below turns
    // into an error.
    nlohmann::json doc = nlohmann::json::parse(body, nullptr, false);
    if (doc.is_object() && doc.contains("entries") && doc["entries"].is_object()) doc = doc["entries"];
    if (doc.is_discarded() || !doc.is_object()) return ParseError{"not a JSON object of values"};
    Values values;
    // Null, array and nested object values are dropped without an error: {"a":1,"b":null} yields
    // only a, and {} is a success with no values.
    for (const auto& [name, value] : doc.items())
        if (value.is_number() || value.is_boolean() || value.is_string()) values[name] = value;
    return values;
}

}  // namespace engine
