// Writes seed files for the store fuzzer into the given directory: stores as the game writes
// them (empty, with values of every kind, after a wipe) and ones the store must repair or keep.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SqlitePrefsStore.h"

namespace {

void Sql(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_store_seeds DIR\n");
        return 2;
    }
    engine::Log::SetEcho(false);
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    { engine::SqlitePrefsStore empty(dir / "empty.sqlite"); }
    {
        engine::SqlitePrefsStore store(dir / "values.sqlite");
        store.SetInt("CurrentLevel", 12);
        store.SetInt("Win_Level", 11);
        store.SetFloat("volume", 0.5f);
        store.SetString("level", "Level_12");
        store.Flush();
    }
    {
        engine::SqlitePrefsStore store(dir / "wiped.sqlite");
        store.SetInt("a", 1);
        store.Flush();
        store.DeleteAll();
        store.SetInt("b", 2);
        store.Flush();
    }
    {
        engine::SqlitePrefsStore store(dir / "bad_rows.sqlite");
        store.SetInt("CurrentLevel", 3);
        store.Flush();
    }
    Sql(dir / "bad_rows.sqlite", "INSERT INTO prefs VALUES ('x', 'int', 'text'), ('y', 'blob', 1);");
    {
        engine::SqlitePrefsStore store(dir / "newer.sqlite");
        store.SetInt("CurrentLevel", 5);
        store.Flush();
    }
    Sql(dir / "newer.sqlite", "PRAGMA user_version = 2;");
    Sql(dir / "other_program.sqlite", "CREATE TABLE scores(player TEXT, points INT);");
    return 0;
}
