#pragma once
// Remote values fetched over HTTP(S) or from a file:// URL: a JSON object of name → value (number,
// bool or text), or the same object under "entries". A fetch runs off the frame thread; `Poll`,
// called once a frame, finishes it. Activation makes the last fetched values the active ones; a
// name no fetch delivered reads its in-service default, or nothing.
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/Parsed.h"
#include "engine/services/HttpClient.h"

namespace engine {

enum class FetchStatus { None, Success, Failure, Pending };

class RemoteValueService {
public:
    using Values = std::map<std::string, nlohmann::json>;

    void SetDefaults(Values defaults) { defaults_ = std::move(defaults); }
    /// Starts fetching `url` (replacing a fetch under way). An empty URL fails at once.
    void Fetch(const std::string& url, double timeoutSeconds);
    /// Finishes a fetch whose transfer is done; true on the frame it finished (then see
    /// LastFetchStatus and LastError).
    bool Poll();
    bool Fetching() const { return transfer_ != nullptr; }

    FetchStatus LastFetchStatus() const { return status_; }
    /// Why the last fetch failed ("no URL set", "HTTP 503", "not a JSON object", a transfer error).
    const std::string& LastError() const { return error_; }
    /// The device clock's UTC time of the last successful fetch, "YYYY-MM-DD hh:mm:ss".
    const std::string& LastFetchTime() const { return fetchTime_; }
    /// How many values the last successful fetch delivered.
    size_t FetchedCount() const { return fetched_.size(); }

    /// The fetched values become the active ones.
    void Activate();
    /// The active value of `name`, else its in-service default, else none.
    std::optional<nlohmann::json> ActiveValue(const std::string& name) const;

    /// Parses a fetch body; an error when it is not an object of values.
    static Parsed<Values> Parse(const std::string& body);

private:
    std::shared_ptr<HttpTransfer> transfer_;
    FetchStatus status_ = FetchStatus::None;
    std::string error_;
    std::string fetchTime_;
    bool unreported_ = false;  // a fetch has ended (or failed to start) and Poll has not said so
    Values fetched_, active_, defaults_;
};

}  // namespace engine
