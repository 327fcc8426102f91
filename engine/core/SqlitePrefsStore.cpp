#include "engine/core/SqlitePrefsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/PrivateFile.h"
#include "engine/core/TextEscape.h"

namespace engine {
namespace {

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

constexpr int kSchemaVersion = 1;
/// The table as SQLite keeps its text; with the key's index it is the whole of a store's schema.
constexpr std::string_view kPrefsTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind IN ('int', 'float', 'string')), value)";
constexpr int kSchemaEntries = 2;

std::string CreateSchema() {
    return "BEGIN; " + std::string(kPrefsTable) + "; PRAGMA user_version = " + std::to_string(kSchemaVersion) +
           "; COMMIT;";
}

/// Whether a failure comes from what the file holds (not a database, damaged, a format SQLite does
/// not know) rather than from its surroundings (a lock, permissions, the disk, memory): such a
/// file is no store we can read, while the others may pass.
bool IsUnreadable(int code) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
        case SQLITE_NOMEM:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_FULL:
        case SQLITE_AUTH:
        case SQLITE_INTERRUPT:
        case SQLITE_NOLFS: return false;
        default: return true;
    }
}

std::string Quoted(const std::filesystem::path& path) { return "\"" + EscapeText(path.string()) + "\""; }

std::string CorruptSuffix() {
    DateTime now = Clock::UtcNow();
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, ".corrupt-%04d%02d%02dT%02d%02d%02dZ", now.year, now.month, now.day, now.hour,
                  now.minute, now.second);
    return buffer;
}

bool PathTaken(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    result += std::string(suffix);
    return result;
}

/// SQLite keeps a rollback journal next to the file; it belongs to whichever file it sits beside.
constexpr const char* kSiblingSuffixes[] = {"-journal", "-wal", "-shm"};

/// Renames path (and SQLite's side files) to an unused "<name>.corrupt-<UTC time>[-N]".
bool SetAside(const std::filesystem::path& path, std::filesystem::path& aside, std::string& error) {
    const std::filesystem::path base = WithSuffix(path, CorruptSuffix());
    auto taken = [](const std::filesystem::path& candidate) {
        if (PathTaken(candidate)) return true;
        for (const char* suffix : kSiblingSuffixes)
            if (PathTaken(WithSuffix(candidate, suffix))) return true;
        return false;
    };
    aside = base;
    for (int counter = 2; taken(aside); ++counter) aside = WithSuffix(base, "-" + std::to_string(counter));

    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        error = "cannot rename it to " + Quoted(aside) + ": " + ec.message();
        return false;
    }
    for (const char* suffix : kSiblingSuffixes) {
        std::filesystem::path sibling = WithSuffix(path, suffix);
        if (!PathTaken(sibling)) continue;
        std::filesystem::rename(sibling, WithSuffix(aside, suffix), ec);
        if (ec) {
            error = "cannot move " + Quoted(sibling) + " next to it: " + ec.message();
            return false;
        }
    }
    return true;
}

}  // namespace

struct SqlitePrefsStore::Connection {
    sqlite3* db = nullptr;
    Statement begin, commit, rollback, upsert, remove, removeAll;
    std::string lastError;

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
        // Statements first: a connection with live statements does not close.
        for (Statement* statement : {&begin, &commit, &rollback, &upsert, &remove, &removeAll}) statement->reset();
        sqlite3_close(db);
    }

    Statement Prepare(const char* sql, int& code) {
        sqlite3_stmt* statement = nullptr;
        code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        if (code != SQLITE_OK) lastError = sqlite3_errmsg(db);
        return Statement(statement);
    }

    /// Runs a statement that returns no rows, then makes it ready for the next use.
    bool Run(const Statement& statement) {
        int code = sqlite3_step(statement.get());
        if (code != SQLITE_DONE && code != SQLITE_ROW) lastError = sqlite3_errmsg(db);
        sqlite3_reset(statement.get());
        sqlite3_clear_bindings(statement.get());
        return code == SQLITE_DONE || code == SQLITE_ROW;
    }
};

struct SqlitePrefsStore::OpenAttempt {
    std::unique_ptr<Connection> connection;  // null unless the file is a sound store open for writing
    std::vector<std::pair<std::string, PrefsValue>> rows;  // every readable row
    std::string fault;  // why the file is not a sound store of ours; empty when it is
    int droppedRows = 0;  // rows that hold no valid value
    int newerVersion = 0;  // the store version of a newer game, 0 when the version is ours
    std::string error;  // why the file could not be opened at all
};

namespace {

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

/// Reads one row of the prefs table; false when it does not hold a value of its kind.
bool ReadRow(sqlite3_stmt* row, std::pair<std::string, PrefsValue>& out) {
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT) return false;
    out.first = ColumnText(row, 0);
    const std::string kind = ColumnText(row, 1);
    const int type = sqlite3_column_type(row, 2);
    if (kind == "int" && type == SQLITE_INTEGER) {
        sqlite3_int64 value = sqlite3_column_int64(row, 2);
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return false;
        out.second = static_cast<int>(value);
    } else if (kind == "float" && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
        out.second = static_cast<float>(sqlite3_column_double(row, 2));
    } else if (kind == "float" && type == SQLITE_NULL) {
        out.second = std::numeric_limits<float>::quiet_NaN();  // SQLite stores NaN as NULL
    } else if (kind == "string" && type == SQLITE_TEXT) {
        out.second = ColumnText(row, 2);
    } else {
        return false;
    }
    return true;
}

std::string Plural(int count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

/// Why a file at path (or a new one) could not be written, or empty when it can.
std::string WhyReadOnly(const std::filesystem::path& path, bool exists) {
    std::filesystem::path dir = path.parent_path();
    if (dir.empty()) dir = ".";
    // Only a lack of permission makes the store read-only; a missing directory is an error.
    auto denied = [] { return errno == EACCES || errno == EROFS || errno == EPERM; };
    if (::access(dir.c_str(), W_OK) != 0 && denied()) return "its directory " + Quoted(dir) + " cannot be written";
    if (exists && ::access(path.c_str(), W_OK) != 0 && denied()) return "the file cannot be written";
    return {};
}

}  // namespace

SqlitePrefsStore::OpenAttempt SqlitePrefsStore::TryOpen(const std::filesystem::path& path,
                                                        std::chrono::milliseconds busyTimeout, bool readOnly,
                                                        StoreDurability durability) {
    OpenAttempt attempt;
    auto connection = std::make_unique<Connection>();
    Connection& c = *connection;
    auto fail = [&](std::string why) {
        attempt.error = std::move(why);
        return std::move(attempt);
    };
    auto faulty = [&](std::string why) {
        attempt.fault = std::move(why);
        return std::move(attempt);
    };
    auto message = [&](int code) { return c.lastError.empty() ? std::string(sqlite3_errstr(code)) : c.lastError; };
    // A failure that the file's content causes makes it faulty; anything else (a lock, I/O) fails.
    auto failOrFaulty = [&](int code) { return IsUnreadable(code) ? faulty(message(code)) : fail(message(code)); };

    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    int code = sqlite3_open_v2(path.c_str(), &c.db, flags, nullptr);
    if (code != SQLITE_OK) {
        c.lastError = c.db ? sqlite3_errmsg(c.db) : sqlite3_errstr(code);
        return failOrFaulty(code);
    }
    sqlite3_busy_timeout(c.db, static_cast<int>(busyTimeout.count()));

    // Reads every page and checks each index against its table, so a damaged file is found now
    // rather than by a later flush (an index out of step with the rows would send writes astray).
    Statement check = c.Prepare("PRAGMA integrity_check(1)", code);
    if (!check) return failOrFaulty(code);
    code = sqlite3_step(check.get());
    if (code != SQLITE_ROW) {
        c.lastError = sqlite3_errmsg(c.db);
        return failOrFaulty(sqlite3_reset(check.get()));
    }
    if (std::string verdict = ColumnText(check.get(), 0); verdict != "ok") attempt.fault = "damaged: " + verdict;
    check.reset();
    // A header that asks for a newer writer opens read-only although the file may be written:
    // every flush would then fail, so the file is no store we can keep.
    if (attempt.fault.empty() && !readOnly && sqlite3_db_readonly(c.db, "main") == 1)
        attempt.fault = "its header allows this game only to read it";

    auto queryInt = [&](const char* sql, int& value) {
        Statement statement = c.Prepare(sql, code);
        if (!statement) return false;
        code = sqlite3_step(statement.get());
        if (code != SQLITE_ROW) {
            c.lastError = sqlite3_errmsg(c.db);
            code = sqlite3_reset(statement.get());
            return false;
        }
        value = sqlite3_column_int(statement.get(), 0);
        return true;
    };
    int version = 0, tables = 0;
    if (!queryInt("PRAGMA user_version", version) || !queryInt("SELECT count(*) FROM sqlite_schema", tables))
        return failOrFaulty(code);
    if (version == 0 && tables == 0) {
        if (readOnly) return attempt;  // an empty file: nothing stored
    } else if (version == 0) {
        // Another program's database, or a store written by hand without its version: set aside
        // either way, keeping what a prefs table of our form holds.
        if (attempt.fault.empty()) attempt.fault = "no store version (user_version 0)";
    } else if (version > kSchemaVersion) {
        attempt.newerVersion = version;
    } else if (version != kSchemaVersion) {
        if (attempt.fault.empty()) attempt.fault = "an unknown store version " + std::to_string(version);
    } else if (attempt.fault.empty()) {
        // Our version must come with exactly our table: another constraint, trigger or index could
        // refuse every write.
        Statement table = c.Prepare("SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", code);
        if (!table) return failOrFaulty(code);
        code = sqlite3_step(table.get());
        if (code != SQLITE_ROW && code != SQLITE_DONE) {
            c.lastError = sqlite3_errmsg(c.db);
            return failOrFaulty(sqlite3_reset(table.get()));
        }
        if (code != SQLITE_ROW || ColumnText(table.get(), 0) != kPrefsTable || tables != kSchemaEntries)
            attempt.fault = "a store of another layout";
    }
    const bool writable = !readOnly && attempt.fault.empty() && attempt.newerVersion == 0;
    // Rollback journal with a full sync at each commit: a commit that returned is on disk. A
    // scratch store is thrown away at exit and is not synced.
    const char* journal = durability == StoreDurability::Synced
                              ? "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL"
                              : "PRAGMA journal_mode = DELETE; PRAGMA synchronous = OFF";
    if (writable && sqlite3_exec(c.db, journal, nullptr, nullptr, nullptr) != SQLITE_OK) {
        c.lastError = sqlite3_errmsg(c.db);
        return failOrFaulty(sqlite3_errcode(c.db));
    }
    if (writable && tables == 0 && sqlite3_exec(c.db, CreateSchema().c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        c.lastError = sqlite3_errmsg(c.db);
        code = sqlite3_errcode(c.db);
        sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
        return failOrFaulty(code);
    }

    // Every row that holds a valid value is kept, up to the first page that cannot be read.
    Statement select = c.Prepare("SELECT key, kind, value FROM prefs", code);
    if (!select) {
        if (attempt.newerVersion) return attempt;  // a newer layout: nothing we can read
        if (version == 0) return faulty("an SQLite database of another program");
        return faulty(attempt.fault.empty() ? "no preferences table: " + message(code) : attempt.fault);
    }
    while ((code = sqlite3_step(select.get())) == SQLITE_ROW) {
        std::pair<std::string, PrefsValue> row;
        if (ReadRow(select.get(), row)) attempt.rows.push_back(std::move(row));
        else ++attempt.droppedRows;
    }
    if (code != SQLITE_DONE) {
        c.lastError = sqlite3_errmsg(c.db);
        code = sqlite3_reset(select.get());
        if (!IsUnreadable(code)) return fail(message(code));
        if (attempt.fault.empty()) attempt.fault = "damaged: " + message(code);
    }
    select.reset();
    if (attempt.fault.empty() && attempt.droppedRows > 0)
        attempt.fault = Plural(attempt.droppedRows, "row that holds", "rows that hold") + " no valid value";
    if (!writable || !attempt.fault.empty()) return attempt;

    struct {
        Statement& target;
        const char* sql;
    } statements[] = {
        {c.begin, "BEGIN IMMEDIATE"},
        {c.commit, "COMMIT"},
        {c.rollback, "ROLLBACK"},
        {c.upsert,
         "INSERT INTO prefs(key, kind, value) VALUES (?1, ?2, ?3)"
         " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
        {c.remove, "DELETE FROM prefs WHERE key = ?1"},
        {c.removeAll, "DELETE FROM prefs"},
    };
    for (auto& [target, sql] : statements) {
        target = c.Prepare(sql, code);
        if (!target) return failOrFaulty(code);
    }
    attempt.connection = std::move(connection);
    return attempt;
}

namespace {

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

}  // namespace

SqlitePrefsStore::SqlitePrefsStore(std::filesystem::path path, std::chrono::milliseconds busyTimeout,
                                   StoreDurability durability)
    : path_(std::move(path)), durability_(durability) {
    Open(busyTimeout);
}

void SqlitePrefsStore::StayInMemory(std::string reason) {
    connection_.reset();
    notSaved_ = std::move(reason);
}

void SqlitePrefsStore::Open(std::chrono::milliseconds busyTimeout) {
    const std::string name = "Preferences store " + Quoted(path_);
    if (std::string why = WhyNotFollowed(path_); !why.empty()) {
        Log::Error(name + " " + why + "; it is not opened and preferences will not be saved");
        return StayInMemory("it " + why);
    }
    // SQLite writes its journal beside the file without asking: a link there must not lead out.
    const std::filesystem::path journal = WithSuffix(path_, "-journal");
    if (std::string why = WhyNotFollowed(journal); !why.empty()) {
        Log::Error(name + ": its journal " + Quoted(journal) + " " + why +
                   "; it is not opened and preferences will not be saved");
        return StayInMemory("its journal " + why);
    }
    // A link that stays in the directory is followed; the file it names is created when missing.
    std::error_code ec;
    const std::filesystem::path file = LinkTarget(path_, ec);
    const bool exists = PathTaken(file);
    const std::string readOnly = WhyReadOnly(file, exists);
    std::string error;
    // A store an older version left readable by others becomes the player's only (a file that is
    // not ours to change keeps its mode).
    if (std::string ignored; readOnly.empty() && exists) MakePrivate(file, ignored);
    if (readOnly.empty() && !CreatePrivateFile(file, error)) {
        Log::Error("Cannot open preferences store " + Quoted(path_) + ": " + error + "; preferences will not be saved");
        return StayInMemory(error);
    }
    if (!readOnly.empty() && !exists) {
        Log::Warning(name + " cannot be created (" + readOnly + "); preferences will not be saved");
        return StayInMemory(readOnly);
    }

    OpenAttempt attempt = TryOpen(path_, busyTimeout, !readOnly.empty(), durability_);
    if (!attempt.error.empty()) {
        Log::Error("Cannot open preferences store " + Quoted(path_) + ": " + attempt.error +
                   "; preferences will not be saved");
        return StayInMemory(attempt.error);
    }
    std::vector<std::pair<std::string, PrefsValue>> rows = std::move(attempt.rows);
    const std::string kept =
        rows.empty() ? "starting with empty preferences"
                     : "kept the " + Plural(static_cast<int>(rows.size()), "readable value", "readable values");
    if (attempt.newerVersion) {
        for (auto& [key, value] : rows) Load(std::move(key), std::move(value));
        const std::string why = "it was written by a newer version of the game (store version " +
                                std::to_string(attempt.newerVersion) + ")";
        Log::Warning(name + " was written by a newer version of the game (store version " +
                     std::to_string(attempt.newerVersion) + "); opened it read-only, preferences will not be saved");
        return StayInMemory(why);
    }
    if (!readOnly.empty()) {
        for (auto& [key, value] : rows) Load(std::move(key), std::move(value));
        if (!attempt.fault.empty())
            Log::Warning(name + " cannot be read in full (" + attempt.fault + "), " + kept + "; it is read-only (" +
                         readOnly + "), preferences will not be saved");
        else
            Log::Warning(name + " is read-only (" + readOnly +
                         "): playing with the stored progress, progress will not be saved");
        return StayInMemory("it is read-only: " + readOnly);
    }
    if (!attempt.fault.empty()) {
        const std::string fault = attempt.fault;
        attempt = {};  // closes the file before it is moved
        std::filesystem::path aside;
        if (!SetAside(path_, aside, error)) {
            for (auto& [key, value] : rows) Load(std::move(key), std::move(value));
            Log::Error(name + " cannot be read (" + fault + ") and was left in place: " + error +
                       "; preferences will not be saved");
            return StayInMemory("it cannot be read and could not be moved aside: " + error);
        }
        Log::Warning(name + " cannot be read (" + fault + "); moved it to " + Quoted(aside) + " and " + kept);
        if (!CreatePrivateFile(path_, error)) attempt.error = error;
        else attempt = TryOpen(path_, busyTimeout, false, durability_);
        if (!attempt.connection) {
            for (auto& [key, value] : rows) Load(std::move(key), std::move(value));
            const std::string why = attempt.error.empty() ? attempt.fault : attempt.error;
            Log::Error("Cannot open preferences store " + Quoted(path_) + ": " + why +
                       "; preferences will not be saved");
            return StayInMemory(why);
        }
        // The kept values go into the fresh file with the next flush, made at once.
        connection_ = std::move(attempt.connection);
        for (auto& [key, value] : rows) Set(key, std::move(value));
        Flush();
        return;
    }
    for (auto& [key, value] : rows) Load(std::move(key), std::move(value));
    connection_ = std::move(attempt.connection);
}

SqlitePrefsStore::~SqlitePrefsStore() = default;

bool SqlitePrefsStore::Commit(const PrefsChanges& changes, std::string& error) {
    if (!connection_) {
        error = "store " + Quoted(path_) +
                (notSaved_.empty() ? std::string(" is not open") : " is not written: " + notSaved_);
        return false;
    }
    Connection& c = *connection_;
    auto fail = [&](const char* what) {
        error = "cannot " + std::string(what) + " in " + Quoted(path_) + ": " + c.lastError;
        if (!sqlite3_get_autocommit(c.db)) c.Run(c.rollback);
        return false;
    };

    if (!c.Run(c.begin)) return fail("start a transaction");
    if (changes.deleteAll && !c.Run(c.removeAll)) return fail("delete all preferences");
    for (const std::string& key : changes.deletions) {
        BindText(c.remove.get(), 1, key);
        if (!c.Run(c.remove)) return fail("delete a preference");
    }
    for (const auto& [key, value] : changes.writes) {
        sqlite3_stmt* upsert = c.upsert.get();
        BindText(upsert, 1, key);
        if (const int* i = std::get_if<int>(&value)) {
            BindText(upsert, 2, "int");
            sqlite3_bind_int64(upsert, 3, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            BindText(upsert, 2, "float");
            sqlite3_bind_double(upsert, 3, *f);
        } else {
            BindText(upsert, 2, "string");
            BindText(upsert, 3, std::get<std::string>(value));
        }
        if (!c.Run(c.upsert)) return fail("write a preference");
    }
    if (!c.Run(c.commit)) return fail("commit");
    return true;
}

}  // namespace engine
