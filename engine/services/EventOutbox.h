#pragma once
// The durable outbox of analytics events: an SQLite file in the data directory. Each event is one
// committed transaction before Append returns, so a crash or a kill of the process loses no event
// that was recorded; an event leaves the outbox only through Remove, once it has been delivered.
// Main thread only.
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DataDirectory.h"

struct sqlite3;

namespace engine {

/// One event as stored, exported and uploaded.
struct AnalyticsEvent {
    std::int64_t id = 0;  ///< increasing on this installation, never reused
    std::string installId;  ///< random, made when the outbox is first created
    std::int64_t session = 0;  ///< the launch that recorded it, counting from 1
    std::string time;  ///< UTC, "YYYY-MM-DD hh:mm:ss.mmm"
    std::string service;  ///< "analytics", "attribution", "attribution_revenue", "game_analytics"
    std::string name;
    nlohmann::json params = nlohmann::json::object();
    bool exported = false;  ///< already written to the JSON-lines file

    /// One JSON line's object: event_id, install_id, session, time, service, name, params.
    nlohmann::ordered_json ToJson() const;
    /// The same event as a row of the collector's table (JSONEachRow): `time` in whole seconds
    /// ("YYYY-MM-DD hh:mm:ss") with its milliseconds apart in `time_ms`, and `params` as JSON
    /// text, the forms every ClickHouse version reads into DateTime, UInt16 and String columns.
    nlohmann::ordered_json ToUploadJson() const;
    /// The inverse of ToJson; none when a member is missing or has the wrong type.
    static std::optional<AnalyticsEvent> FromJson(const nlohmann::json& line);
};

class EventOutbox {
public:
    enum class Mode {
        Record,  ///< create the file if needed and start a new session (the game)
        Inspect  ///< an existing outbox, read as it is (tools); a missing file is an error
    };
    /// Opens the outbox at `file` (":memory:" for one that lives with the process). On failure
    /// returns none and sets `error`, naming the file. A scratch outbox is never synced to disk.
    static std::unique_ptr<EventOutbox> Open(const std::string& file, std::string& error, Mode mode = Mode::Record,
                                             StoreDurability durability = StoreDurability::Synced);
    ~EventOutbox();
    EventOutbox(const EventOutbox&) = delete;
    EventOutbox& operator=(const EventOutbox&) = delete;

    /// Stores the event in its own transaction; returns its id, or 0 (error logged) when it could
    /// not be stored.
    std::int64_t Append(const std::string& service, const std::string& name, const nlohmann::json& params,
                        const std::string& time);
    /// Events oldest first: those not yet exported, or only those exported (and not removed).
    std::vector<AnalyticsEvent> Read(bool exported, int limit) const;
    /// Marks every event up to and including `id` as exported.
    bool MarkExported(std::int64_t upToId);
    /// Removes delivered events, all in one transaction.
    bool Remove(const std::vector<std::int64_t>& ids);
    std::int64_t Count() const;
    /// How many of the calls above reached the outbox since it was opened (what a frame asks it).
    std::int64_t Requests() const { return requests_; }

    const std::string& InstallId() const { return installId_; }
    std::int64_t Session() const { return session_; }
    const std::string& File() const { return file_; }

private:
    EventOutbox(sqlite3* db, std::string file) : db_(db), file_(std::move(file)) {}
    bool Exec(const char* sql, std::string* error = nullptr) const;
    bool Setup(std::string& error, Mode mode, StoreDurability durability);

    sqlite3* db_;
    std::string file_;
    std::string installId_;
    std::int64_t session_ = 0;
    mutable std::int64_t requests_ = 0;
};

}  // namespace engine
