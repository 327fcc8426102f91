#include "engine/core/SqlitePrefsStore.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

constexpr int kSchemaVersion = 1;
constexpr const char* kCreateSchema =
    "BEGIN;"
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind IN ('int', 'float', 'string')), value);"
    "PRAGMA user_version = 1;"
    "COMMIT;";

/// Codes that mean the file holds something other than a sound SQLite database.
bool IsUnreadable(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string Quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

std::string CorruptSuffix() {
    DateTime now = Clock::UtcNow();
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, ".corrupt-%04d%02d%02dT%02d%02d%02dZ", now.year, now.month, now.day,
                  now.hour, now.minute, now.second);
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
    std::unique_ptr<Connection> connection;  // null on failure
    std::vector<std::pair<std::string, PrefsValue>> rows;
    bool unreadable = false;  // the file exists but is not a store we can read
    std::string error;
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

}  // namespace

SqlitePrefsStore::OpenAttempt SqlitePrefsStore::TryOpen(const std::filesystem::path& path,
                                                        std::chrono::milliseconds busyTimeout) {
    OpenAttempt attempt;
    auto connection = std::make_unique<Connection>();
    Connection& c = *connection;
    // Records a failure; unreadable marks it as the file's content being at fault.
    auto fail = [&](std::string why, bool unreadable) {
        attempt.error = std::move(why);
        attempt.unreadable = unreadable;
        return std::move(attempt);
    };
    auto sqliteFail = [&](int code, bool schemaStage) {
        bool unreadable = IsUnreadable(code) || (schemaStage && (code & 0xff) == SQLITE_ERROR);
        return fail(c.lastError.empty() ? sqlite3_errstr(code) : c.lastError, unreadable);
    };

    int code = sqlite3_open_v2(path.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
        c.lastError = c.db ? sqlite3_errmsg(c.db) : sqlite3_errstr(code);
        return sqliteFail(code, false);
    }
    sqlite3_busy_timeout(c.db, static_cast<int>(busyTimeout.count()));

    // Reads every page, so a corrupt file is found now rather than by a later flush.
    Statement check = c.Prepare("PRAGMA quick_check", code);
    if (!check) return sqliteFail(code, false);
    code = sqlite3_step(check.get());
    if (code != SQLITE_ROW) {
        c.lastError = sqlite3_errmsg(c.db);
        return sqliteFail(sqlite3_reset(check.get()), false);
    }
    if (std::string verdict = ColumnText(check.get(), 0); verdict != "ok") return fail("damaged: " + verdict, true);
    check.reset();

    auto queryInt = [&](const char* sql, int& value) {
        Statement statement = c.Prepare(sql, code);
        if (!statement) return false;
        code = sqlite3_step(statement.get());
        if (code != SQLITE_ROW) {
            c.lastError = sqlite3_errmsg(c.db);
            return false;
        }
        value = sqlite3_column_int(statement.get(), 0);
        return true;
    };
    int version = 0, tables = 0;
    if (!queryInt("PRAGMA user_version", version) || !queryInt("SELECT count(*) FROM sqlite_schema", tables))
        return sqliteFail(code, false);
    // Rollback journal with a full sync at each commit: a commit that returned is on disk.
    if (sqlite3_exec(c.db, "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL", nullptr, nullptr, nullptr) !=
        SQLITE_OK) {
        c.lastError = sqlite3_errmsg(c.db);
        return sqliteFail(sqlite3_errcode(c.db), false);
    }

    if (version == 0 && tables == 0) {
        if (sqlite3_exec(c.db, kCreateSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
            c.lastError = sqlite3_errmsg(c.db);
            code = sqlite3_errcode(c.db);
            sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
            return sqliteFail(code, false);
        }
    } else if (version != kSchemaVersion) {
        return fail(version == 0 ? "an SQLite database of another program"
                                 : "an unknown store version " + std::to_string(version),
                    true);
    }

    Statement select = c.Prepare("SELECT key, kind, value FROM prefs", code);
    if (!select) return sqliteFail(code, true);
    while ((code = sqlite3_step(select.get())) == SQLITE_ROW) {
        std::pair<std::string, PrefsValue> row;
        if (!ReadRow(select.get(), row)) return fail("a row that holds no valid value", true);
        attempt.rows.push_back(std::move(row));
    }
    if (code != SQLITE_DONE) {
        c.lastError = sqlite3_errmsg(c.db);
        return sqliteFail(code, true);
    }
    select.reset();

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
        if (!target) return sqliteFail(code, true);
    }
    attempt.connection = std::move(connection);
    return attempt;
}

namespace {

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

}  // namespace

SqlitePrefsStore::SqlitePrefsStore(std::filesystem::path path, std::chrono::milliseconds busyTimeout)
    : path_(std::move(path)) {
    OpenAttempt attempt = TryOpen(path_, busyTimeout);
    if (attempt.unreadable) {
        const std::string reason = attempt.error;
        attempt = {};  // closes the file before it is moved
        std::filesystem::path aside;
        std::string error;
        if (!SetAside(path_, aside, error)) {
            Log::Error("Preferences store " + Quoted(path_) + " cannot be read (" + reason +
                       ") and was left in place: " + error + "; preferences will not be saved");
            return;
        }
        Log::Warning("Preferences store " + Quoted(path_) + " cannot be read (" + reason + "); moved it to " +
                     Quoted(aside) + " and starting with empty preferences");
        attempt = TryOpen(path_, busyTimeout);
    }
    if (!attempt.connection) {
        Log::Error("Cannot open preferences store " + Quoted(path_) + ": " + attempt.error +
                   "; preferences will not be saved");
        return;
    }
    for (auto& [key, value] : attempt.rows) Load(std::move(key), std::move(value));
    connection_ = std::move(attempt.connection);
}

SqlitePrefsStore::~SqlitePrefsStore() = default;

bool SqlitePrefsStore::Commit(const PrefsChanges& changes, std::string& error) {
    if (!connection_) {
        error = "store " + Quoted(path_) + " is not open";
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
