/*
 * Keeps events in two SQLite tables: `outbox` holds one row per event, `meta` the install id and
 * the launch count. Open readies the file and hands the connection to an EventOutbox, whose Setup
 * creates the tables and settles the install id and session that later events carry. An event then
 * passes through Append, Read, MarkExported and Remove, its `exported` flag telling the two
 * waiting states apart. AnalyticsEvent's conversions turn a row into its export or upload form,
 * and an export line back into an event.
 */
#include "engine/services/EventOutbox.h"

#include <sqlite3.h>

#include <charconv>
#include <filesystem>
#include <random>

#include "engine/core/Log.h"
#include "engine/core/PrivateFile.h"
#include "engine/core/TextEscape.h"

namespace engine {

namespace {

/// A prepared statement that finalizes itself.
class Statement {
public:
    // A failed prepare leaves `stmt_` null, which the bool operator reports. Binding, stepping or
    // finalizing a null statement only returns a code, so callers may bind first and test once
    // afterwards.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return stmt_ != nullptr; }
    sqlite3_stmt* operator*() const { return stmt_; }
    // SQLITE_TRANSIENT makes SQLite copy the text at once, so a temporary such as `params.dump()`
    // may be passed. Parameters count from 1, columns in ColumnText from 0.
    void Text(int i, const std::string& s) {
        sqlite3_bind_text(stmt_, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    void Int(int i, std::int64_t v) { sqlite3_bind_int64(stmt_, i, v); }
    std::string ColumnText(int i) const {
        // SQLite owns this text and may free it at the next step or finalize, hence the copy. An
        // SQL NULL reads as an empty string.
        const unsigned char* t = sqlite3_column_text(stmt_, i);
        return t ? reinterpret_cast<const char*>(t) : "";
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Sixteen random bytes become 32 lowercase hex digits, high half first: 167 gives 'a' (167 >> 4 =
// 10), then '7' (167 & 15).
std::string NewInstallId() {
    std::random_device device;
    std::uniform_int_distribution<unsigned> byte(0, 255);
    static const char* hex = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 16; ++i) {
        const unsigned b = byte(device);
        id += hex[b >> 4];
        id += hex[b & 15];
    }
    return id;
}

}  // namespace

nlohmann::ordered_json AnalyticsEvent::ToJson() const {
    return {{"event_id", id}, {"install_id", installId}, {"session", session}, {"time", time}, {"service", service},
            {"name", name},   {"params", params}};
}

nlohmann::ordered_json AnalyticsEvent::ToUploadJson() const {
    // "YYYY-MM-DD hh:mm:ss.mmm": the seconds, then the milliseconds (0 when the time has none).
    const std::string seconds = time.substr(0, time.find('.'));
    int milliseconds = 0;
    if (seconds.size() < time.size()) {
        // Padding before cutting keeps the place value: ".25" becomes "25000", then "250", so 250
        // ms and not 25. Digits past the third are dropped, not rounded.
        const std::string fraction = (time.substr(seconds.size() + 1) + "000").substr(0, 3);
        std::from_chars(fraction.data(), fraction.data() + fraction.size(), milliseconds);
    }
    return {{"event_id", id},          {"install_id", installId}, {"session", session}, {"time", seconds},
            {"time_ms", milliseconds}, {"service", service},      {"name", name},       {"params", params.dump()}};
}

std::optional<AnalyticsEvent> AnalyticsEvent::FromJson(const nlohmann::json& line) {
    if (!line.is_object()) return std::nullopt;
    // `contains` must come first: `line` is const, and operator[] on a const object requires the
    // key to exist.
    auto has = [&](const char* key, auto check) { return line.contains(key) && check(line[key]); };
    const auto isInt = [](const nlohmann::json& v) { return v.is_number_integer(); };
    const auto isText = [](const nlohmann::json& v) { return v.is_string(); };
    if (!has("event_id", isInt) || !has("install_id", isText) || !has("session", isInt) || !has("time", isText) ||
        !has("service", isText) || !has("name", isText) ||
        !has("params", [](const nlohmann::json& v) { return v.is_object(); }))
        return std::nullopt;
    AnalyticsEvent e;
    e.id = line["event_id"].get<std::int64_t>();
    e.installId = line["install_id"].get<std::string>();
    e.session = line["session"].get<std::int64_t>();
    e.time = line["time"].get<std::string>();
    e.service = line["service"].get<std::string>();
    e.name = line["name"].get<std::string>();
    e.params = line["params"];
    // ToJson writes no such member; an event read from an export line has by definition been
    // exported.
    e.exported = true;
    return e;
}

std::unique_ptr<EventOutbox> EventOutbox::Open(const std::string& file, std::string& error, Mode mode,
                                               StoreDurability durability) {
    std::string opened = file;
    if (file != ":memory:") {
        // In the data directory: never through a link that leads out of it, readable by the player
        // only (SQLite gives its journal files the mode of the database).
        for (const char* suffix : {"", "-wal", "-shm"}) {
            if (std::string why = WhyNotFollowed(file + suffix); !why.empty()) {
                error = EscapeText(file + suffix) + ": cannot open the event outbox: it " + why;
                return nullptr;
            }
        }
        std::error_code ec;
        // SQLite is given the path LinkTarget returns, since SQLITE_OPEN_NOFOLLOW refuses one
        // containing a symbolic link. Messages and `file_` keep the caller's name.
        opened = LinkTarget(file, ec).string();
        if (mode == Mode::Record && !CreatePrivateFile(opened, error)) {
            error = EscapeText(file) + ": cannot open the event outbox: " + error;
            return nullptr;
        }
        if (mode == Mode::Record && !MakePrivate(opened, error)) {
            error = EscapeText(file) + ": " + error;
            return nullptr;
        }
    }
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW | (mode == Mode::Record ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(opened.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and must be closed,
        // in that order. It is null only when memory ran out.
        error = file + ": cannot open the event outbox: " + (db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return nullptr;
    }
    // From here the outbox owns `db`: when Setup fails, its destructor closes the connection.
    std::unique_ptr<EventOutbox> outbox(new EventOutbox(db, file));
    if (!outbox->Setup(error, mode, durability)) {
        error = file + ": " + error;
        return nullptr;
    }
    return outbox;
}

// sqlite3_close refuses while a statement is unfinalized; each Statement here is local to a
// method, so none outlives its call.
EventOutbox::~EventOutbox() { sqlite3_close(db_); }

bool EventOutbox::Exec(const char* sql, std::string* error) const {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    if (error) *error = message ? message : "unknown error";
    sqlite3_free(message);
    return false;
}

bool EventOutbox::Setup(std::string& error, Mode mode, StoreDurability durability) {
    // Waits up to two seconds for another connection's lock before a call fails as busy.
    sqlite3_busy_timeout(db_, 2000);
    // WAL without a sync per commit: a committed event survives the process crashing or being
    // killed (the system holds the write), and a commit costs no disk flush on the frame thread.
    // A power cut may lose the last events since the latest checkpoint. A scratch outbox, thrown
    // away at exit, is never synced (set before the switch to WAL, which syncs otherwise).
    const char* journal = durability == StoreDurability::Synced ? "PRAGMA synchronous=NORMAL; PRAGMA journal_mode=WAL;"
                                                                : "PRAGMA synchronous=OFF; PRAGMA journal_mode=WAL;";
    if (!Exec(journal, &error)) return false;
    // AUTOINCREMENT keeps ids from returning after removal: once events 1 to 3 are delivered and
    // deleted, the next is 4, where a plain key would restart at 1 and look like a repeat to the
    // collector.
    if (!Exec("CREATE TABLE IF NOT EXISTS outbox("
              " event_id INTEGER PRIMARY KEY AUTOINCREMENT, time TEXT NOT NULL, session INTEGER NOT NULL,"
              " service TEXT NOT NULL, name TEXT NOT NULL, params TEXT NOT NULL, exported INTEGER NOT NULL DEFAULT 0);"
              "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);",
              &error))
        return false;
    // Takes the write lock before reading, so two processes opening the same file cannot both read
    // session 4 and both become session 5.
    if (!Exec("BEGIN IMMEDIATE", &error)) return false;
    {
        Statement get(db_, "SELECT value FROM meta WHERE key = ?");
        get.Text(1, "install_id");
        if (sqlite3_step(*get) == SQLITE_ROW) installId_ = get.ColumnText(0);
    }
    {
        Statement get(db_, "SELECT value FROM meta WHERE key = 'sessions'");
        if (sqlite3_step(*get) == SQLITE_ROW) {
            const std::string text = get.ColumnText(0);
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), session_);
            // The whole text must be a non-negative number: "12x" stops early and is refused, as
            // is an empty value. A missing row is no error and leaves 0, so the first launch
            // becomes session 1.
            if (ec != std::errc() || end != text.data() + text.size() || session_ < 0) {
                error = "the session count '" + EscapeText(text) + "' is no number";
                Exec("ROLLBACK");
                return false;
            }
        }
    }
    // Inspect changes neither row: Session() then gives the latest recorded launch, and the
    // install id stays empty if none was stored.
    if (mode == Mode::Inspect) return Exec("COMMIT", &error);
    if (installId_.empty()) installId_ = NewInstallId();
    ++session_;
    Statement put(db_, "INSERT OR REPLACE INTO meta(key, value) VALUES ('install_id', ?), ('sessions', ?)");
    put.Text(1, installId_);
    put.Text(2, std::to_string(session_));
    if (sqlite3_step(*put) != SQLITE_DONE || !Exec("COMMIT", &error)) {
        // A failed step leaves `error` unset, so the text comes from the connection, before
        // ROLLBACK replaces it.
        if (error.empty()) error = sqlite3_errmsg(db_);
        Exec("ROLLBACK");
        return false;
    }
    return true;
}

std::int64_t EventOutbox::Append(const std::string& service, const std::string& name, const nlohmann::json& params,
                                 const std::string& time) {
    ++requests_;
    // One statement in autocommit mode is its own transaction: durable once sqlite3_step returns.
    Statement insert(db_, "INSERT INTO outbox(time, session, service, name, params) VALUES (?, ?, ?, ?, ?)");
    insert.Text(1, time);
    insert.Int(2, session_);
    insert.Text(3, service);
    insert.Text(4, name);
    insert.Text(5, params.dump());
    if (!insert || sqlite3_step(*insert) != SQLITE_DONE) {
        Log::Error(file_ + ": cannot store the event " + name + ": " + sqlite3_errmsg(db_));
        return 0;
    }
    // `event_id` is the table's rowid, so this is the new event's id. Ids start at 1, leaving 0
    // free to mean failure.
    return sqlite3_last_insert_rowid(db_);
}

// Both kinds come in id order, so the last element's id is the bound to hand to MarkExported. A
// negative `limit` means no limit to SQLite.
std::vector<AnalyticsEvent> EventOutbox::Read(bool exported, int limit) const {
    ++requests_;
    Statement select(db_,
                     "SELECT event_id, session, time, service, name, params, exported FROM outbox"
                     " WHERE exported = ? ORDER BY event_id LIMIT ?");
    select.Int(1, exported ? 1 : 0);
    select.Int(2, limit);
    std::vector<AnalyticsEvent> events;
    while (select && sqlite3_step(*select) == SQLITE_ROW) {
        AnalyticsEvent e;
        e.id = sqlite3_column_int64(*select, 0);
        e.installId = installId_;
        e.session = sqlite3_column_int64(*select, 1);
        e.time = select.ColumnText(2);
        e.service = select.ColumnText(3);
        e.name = select.ColumnText(4);
        // Parsing without exceptions yields a discarded value for bad text; it becomes an empty
        // object, so one damaged row cannot block the events behind it.
        e.params = nlohmann::json::parse(select.ColumnText(5), nullptr, false);
        if (!e.params.is_object()) e.params = nlohmann::json::object();
        e.exported = sqlite3_column_int(*select, 6) != 0;
        events.push_back(std::move(e));
    }
    return events;
}

// Call it only after every waiting event up to `upToId` is in the export file, as the range covers
// them all. Matching no row still counts as success.
bool EventOutbox::MarkExported(std::int64_t upToId) {
    ++requests_;
    Statement update(db_, "UPDATE outbox SET exported = 1 WHERE event_id <= ? AND exported = 0");
    update.Int(1, upToId);
    if (update && sqlite3_step(*update) == SQLITE_DONE) return true;
    Log::Error(file_ + ": cannot mark events as exported: " + sqlite3_errmsg(db_));
    return false;
}

// Deletes by id without looking at `exported`; the caller decides what counts as delivered. An id
// already gone is no error, while a failed delete rolls back the whole batch.
bool EventOutbox::Remove(const std::vector<std::int64_t>& ids) {
    ++requests_;
    if (ids.empty()) return true;
    std::string error;
    if (!Exec("BEGIN IMMEDIATE", &error)) {
        Log::Error(file_ + ": cannot remove delivered events: " + error);
        return false;
    }
    Statement remove(db_, "DELETE FROM outbox WHERE event_id = ?");
    for (std::int64_t id : ids) {
        remove.Int(1, id);
        if (sqlite3_step(*remove) != SQLITE_DONE) {
            Log::Error(file_ + ": cannot remove delivered events: " + sqlite3_errmsg(db_));
            Exec("ROLLBACK");
            return false;
        }
        // A stepped statement refuses new bindings until it is reset; without this the next id
        // would not be bound.
        sqlite3_reset(*remove);
    }
    return Exec("COMMIT", &error);
}

// Counts exported and unexported events alike; a failed query also gives 0.
std::int64_t EventOutbox::Count() const {
    ++requests_;
    Statement count(db_, "SELECT COUNT(*) FROM outbox");
    return count && sqlite3_step(*count) == SQLITE_ROW ? sqlite3_column_int64(*count, 0) : 0;
}

}  // namespace engine
