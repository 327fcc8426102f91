/*
 * Checks the preference stores from plain reads and writes down to the bytes on disk. Tests shared
 * by the in-memory and SQLite stores come first, then the flush rules of the base class, seen
 * through a store whose commit can be made to fail. The SQLite tests that follow write a file,
 * close or kill its user, often alter the file from outside, and open it again to see what was
 * kept. Writes stay in memory until Flush commits them, so most of these tests turn on which side
 * of a flush a value was set. The last test goes through the static Prefs calls, which use the
 * current engine's store.
 */
#include "engine/core/Prefs.h"

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SqlitePrefsStore.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

using testing_support::TempDir;

// Whole files are compared through this to show that they were left untouched, so no line ends may
// be translated.
std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Replaces the whole content. The temporary stream closes at the end of the statement, so the
// bytes are there for the next open.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

/// Runs SQL on a file through a connection of its own, as another program would.
void RunSql(const std::filesystem::path& path, const char* sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT here leaves only this helper; the calling test goes on.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    // SQLite sets message only on an error, so it is tested before printing. sqlite3_free accepts
    // the null it has otherwise.
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

// ---- Behaviour every store shares, run over each kind of store ----

struct StoreKind {
    // Becomes the suffix of the test's name, for which GoogleTest allows only letters, digits and
    // underscores.
    const char* name;
    // Gets the test's own directory; a store without a file ignores it.
    std::function<std::unique_ptr<PrefsStore>(const std::filesystem::path& dir)> make;
};

// A kind added to this table runs through every PrefsStoreTest case.
const StoreKind kStoreKinds[] = {
    {"Memory", [](const std::filesystem::path&) { return std::make_unique<MemoryPrefsStore>(); }},
    {"Sqlite", [](const std::filesystem::path& dir) { return std::make_unique<SqlitePrefsStore>(dir / "prefs.db"); }},
};

class PrefsStoreTest : public testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override { store = GetParam().make(dir.path); }
    LogCapture log;
    TempDir dir;
    // Declared last so that it is destroyed first, while the directory and the log capture still
    // exist.
    std::unique_ptr<PrefsStore> store;
};

INSTANTIATE_TEST_SUITE_P(Stores, PrefsStoreTest, testing::ValuesIn(kStoreKinds),
                         [](const auto& p) { return std::string(p.param.name); });

// Without a default from the caller, an absent key reads as 0, 0.f or an empty string; HasKey
// tells that apart from a stored zero.
TEST_P(PrefsStoreTest, AbsentKeysGiveTheDefault) {
    EXPECT_FALSE(store->HasKey("CurrentLevel"));
    EXPECT_EQ(store->GetInt("CurrentLevel"), 0);
    EXPECT_EQ(store->GetInt("CurrentPlay", 2), 2);
    EXPECT_EQ(store->GetFloat("volume"), 0.f);
    EXPECT_EQ(store->GetFloat("volume", 0.5f), 0.5f);
    EXPECT_EQ(store->GetString("name"), "");
    EXPECT_EQ(store->GetString("name", "none"), "none");
}

TEST_P(PrefsStoreTest, EachKeyHoldsOneTypedValue) {
    store->SetInt("i", -7);
    store->SetFloat("f", 2.5f);
    store->SetString("s", "Burrowfig 完成!");

    // One row per key: the type it holds gives the stored value and the other two give the
    // caller's default, with no conversion between int, float and text.
    struct Read {
        const char* key;
        int asInt;
        float asFloat;
        std::string asString;
    };
    // Reading a key as another type than it holds gives the default (here 11, 1.5, "dflt").
    const Read reads[] = {
        {"i", -7, 1.5f, "dflt"},
        {"f", 11, 2.5f, "dflt"},
        {"s", 11, 1.5f, "Burrowfig 完成!"},
    };
    for (const Read& r : reads) {
        SCOPED_TRACE(r.key);
        EXPECT_TRUE(store->HasKey(r.key));
        EXPECT_EQ(store->GetInt(r.key, 11), r.asInt);
        EXPECT_EQ(store->GetFloat(r.key, 1.5f), r.asFloat);
        EXPECT_EQ(store->GetString(r.key, "dflt"), r.asString);
    }

    // A write of another type replaces the value and its type.
    store->SetString("i", "now text");
    EXPECT_EQ(store->GetInt("i", 11), 11);
    EXPECT_EQ(store->GetString("i"), "now text");
    store->SetInt("i", 3);
    EXPECT_EQ(store->GetInt("i"), 3);
}

TEST_P(PrefsStoreTest, DeleteKeyAndDeleteAll) {
    store->SetInt("Music_Burrowfig", 1);
    store->SetInt("Sound_Burrowfig", 0);
    store->SetString("name", "x");
    store->DeleteKey("Music_Burrowfig");
    // Deleting a key that was never set is no error and, as the check at the end shows, logs
    // nothing.
    store->DeleteKey("never set");
    EXPECT_FALSE(store->HasKey("Music_Burrowfig"));
    EXPECT_EQ(store->GetInt("Music_Burrowfig", 1), 1);
    EXPECT_TRUE(store->HasKey("Sound_Burrowfig"));

    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("Sound_Burrowfig"));
    EXPECT_FALSE(store->HasKey("name"));
    // A write after DeleteAll counts as new and must not be swept away by the wipe still waiting
    // for the flush.
    store->SetInt("CurrentLevel", 4);
    EXPECT_EQ(store->GetInt("CurrentLevel"), 4);
    EXPECT_TRUE(store->Flush());
    EXPECT_FALSE(store->HasPendingChanges());
    EXPECT_EQ(store->GetInt("CurrentLevel"), 4);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_P(PrefsStoreTest, KeysAndValuesAreDataNotCode) {
    // Quotes, semicolons, parameter marks and LIKE wildcards all have a meaning in SQL, so a key
    // pasted into a statement would break it or hit other rows.
    const std::string keys[] = {"x'); DROP TABLE prefs;--", "\"quoted\" key", "semi;colon", "", "?1", "%_*"};
    for (const std::string& key : keys) store->SetString(key, key + " = '); DELETE FROM prefs;--");
    // An ordinary neighbour, which would be lost if one of the texts above ran as a statement.
    store->SetInt("CurrentLevel", 9);
    ASSERT_TRUE(store->Flush());
    for (const std::string& key : keys) EXPECT_EQ(store->GetString(key), key + " = '); DELETE FROM prefs;--");
    EXPECT_EQ(store->GetInt("CurrentLevel"), 9);
}

// ---- The flush contract of the base store, seen through a store whose storage can fail ----

class ScriptedStore final : public PrefsStore {
public:
    // Works once: Commit resets it, so the flush after a failed one succeeds.
    bool failNext = false;
    std::vector<PrefsChanges> commits;  // every change set offered, failed or not

protected:
    // Stands in for real storage. Returning false with a text in error is how a store reports a
    // failure; the base class does the logging and keeps the changes.
    bool Commit(const PrefsChanges& changes, std::string& error) override {
        commits.push_back(changes);
        if (!failNext) return true;
        failNext = false;
        error = "disk full";
        return false;
    }
};

TEST(PrefsFlushTest, SendsOnlyChangesSinceTheLastFlush) {
    ScriptedStore store;
    EXPECT_TRUE(store.Flush());
    EXPECT_TRUE(store.commits.empty()) << "nothing to write, no commit";

    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.SetInt("a", 3);
    ASSERT_TRUE(store.Flush());
    store.DeleteKey("b");
    store.SetFloat("c", 0.25f);
    ASSERT_TRUE(store.Flush());
    store.DeleteAll();
    store.SetString("d", "after wipe");
    ASSERT_TRUE(store.Flush());

    ASSERT_EQ(store.commits.size(), 3u);
    using Writes = std::vector<std::pair<std::string, PrefsValue>>;
    EXPECT_FALSE(store.commits[0].deleteAll);
    // Only the last value of a key is sent, so "a" goes out once as 3 and not as 1 first. The
    // writes come sorted by key.
    EXPECT_EQ(store.commits[0].writes, (Writes{{"a", 3}, {"b", 2}}));
    // The second commit holds only what changed after the first: "b" as a deletion and "c" as a
    // write, with "a" left out.
    EXPECT_EQ(store.commits[1].deletions, std::vector<std::string>{"b"});
    EXPECT_EQ(store.commits[1].writes, (Writes{{"c", 0.25f}}));
    EXPECT_TRUE(store.commits[2].deleteAll);
    // The wipe covers every earlier key, so none is listed singly. "d" was set afterwards and is
    // written after the wipe.
    EXPECT_TRUE(store.commits[2].deletions.empty());
    EXPECT_EQ(store.commits[2].writes, (Writes{{"d", std::string("after wipe")}}));
}

TEST(PrefsFlushTest, FailedFlushKeepsEverythingForTheNextOne) {
    LogCapture log;
    ScriptedStore store;
    store.SetInt("CurrentLevel", 5);
    ASSERT_TRUE(store.Flush());
    store.DeleteAll();
    store.SetInt("Win_Level", 4);
    // The change set that fails holds a wipe and one write, so the retry has to bring back both.
    store.failNext = true;

    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(store.HasPendingChanges());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Preferences not saved: disk full; the changes are kept for the next save"));
    store.SetInt("LastPlay", 3);

    EXPECT_TRUE(store.Flush());
    // Three commits were offered: the first save, the failed one and the retry.
    ASSERT_EQ(store.commits.size(), 3u);
    const PrefsChanges& retry = store.commits[2];
    EXPECT_TRUE(retry.deleteAll);
    // The write made after the failure joins the kept one in a single change set, sorted by key,
    // and deleteAll still stands.
    EXPECT_EQ(retry.writes, (std::vector<std::pair<std::string, PrefsValue>>{{"LastPlay", 3}, {"Win_Level", 4}}));
    EXPECT_FALSE(store.HasPendingChanges());
}

// ---- The SQLite store on disk ----

class SqlitePrefsTest : public testing::Test {
protected:
    Engine engine;  // the clock a test fixes is its own
    LogCapture log;
    TempDir dir;
    // Built from dir, so it must stay declared after it.
    std::filesystem::path file = dir.path / "prefs.db";
};

TEST_F(SqlitePrefsTest, FlushedValuesSurviveReopenAndUnflushedOnesDoNot) {
    {
        SqlitePrefsStore store(file);
        ASSERT_TRUE(store.IsOpen());
        store.SetInt("CurrentLevel", 12);
        store.SetFloat("volume", 0.75f);
        // SQLite turns a NaN bound as a number into NULL, so this value does not come back by
        // itself the way 0.75 does.
        store.SetFloat("nan", std::nanf(""));
        store.SetString("player", "tester");
        store.SetInt("gone", 1);
        ASSERT_TRUE(store.Flush());
        store.DeleteKey("gone");
        store.SetInt("CurrentLevel", 13);
        ASSERT_TRUE(store.Flush());
        // Set after the last flush. Closing the store at the end of the block must not save it, so
        // 13 is what the file keeps.
        store.SetInt("CurrentLevel", 99);
        store.SetInt("unsaved", 1);
    }
    SqlitePrefsStore store(file);
    EXPECT_EQ(store.GetInt("CurrentLevel"), 13);
    EXPECT_EQ(store.GetFloat("volume"), 0.75f);
    // NaN is unequal even to itself, hence isnan. A lost value would show as the default of 1.
    EXPECT_TRUE(std::isnan(store.GetFloat("nan", 1.f)));
    EXPECT_EQ(store.GetString("player"), "tester");
    EXPECT_FALSE(store.HasKey("gone"));
    EXPECT_FALSE(store.HasKey("unsaved"));
    EXPECT_EQ(store.GetInt("player", -1), -1) << "types survive the file";
    EXPECT_FALSE(store.HasPendingChanges());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SqlitePrefsTest, DeleteAllReachesTheFile) {
    {
        SqlitePrefsStore store(file);
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        ASSERT_TRUE(store.Flush());
        // "a" and "b" are already rows in the file, so the wipe must remove them there and not
        // just forget them in memory.
        store.DeleteAll();
        store.SetInt("c", 3);
        ASSERT_TRUE(store.Flush());
    }
    SqlitePrefsStore store(file);
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_EQ(store.GetInt("c"), 3);
}

TEST_F(SqlitePrefsTest, SqlTextInKeysRoundTripsThroughTheFile) {
    const std::string key = "x'); DROP TABLE prefs;--";
    {
        SqlitePrefsStore store(file);
        store.SetString(key, "'); DELETE FROM prefs;--");
        store.SetInt("CurrentLevel", 2);
        ASSERT_TRUE(store.Flush());
        // "x" is only the beginning of the stored key. A deletion must match the whole key, so the
        // row stays.
        store.DeleteKey("x");
        ASSERT_TRUE(store.Flush());
    }
    SqlitePrefsStore store(file);
    EXPECT_EQ(store.GetString(key), "'); DELETE FROM prefs;--");
    EXPECT_EQ(store.GetInt("CurrentLevel"), 2);
    EXPECT_TRUE(log.Lines().empty());
}

/// Reads one byte from fd; false on end of file.
bool WaitForByte(int fd) {
    char byte;
    // Blocks until the child writes. End of file comes only when every write end is closed, so the
    // parent must close its own copy first or it would wait forever on a child that has died.
    return ::read(fd, &byte, 1) == 1;
}

/// Kills a forked child with SIGKILL and reaps it; true when it died of that signal.
bool KillChild(pid_t child) {
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that had already exited by itself does not count as killed, so an early failure in
    // it is noticed.
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

TEST_F(SqlitePrefsTest, FlushedValueSurvivesSigkillUnflushedDoesNot) {
    // The pipe puts the two processes in order: the child's byte says that its flush is done and
    // the kill may come.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        // Opened after the fork, because an SQLite connection must not be carried over into a
        // child process.
        SqlitePrefsStore store(file);
        store.SetInt("CurrentLevel", 42);
        store.SetString("flushed", "yes");
        // _exit leaves without running the test program's own cleanup in the child. The pipe then
        // closes with no byte sent, which the parent sees as a failure.
        if (!store.Flush()) ::_exit(1);
        store.SetInt("CurrentLevel", 43);
        store.SetInt("unflushed", 1);
        (void)!::write(ready[1], "r", 1);
        // Keeps the store alive until the kill, so its destructor never runs and 43 exists only in
        // the child's memory.
        for (;;) ::pause();
    }
    ::close(ready[1]);
    ASSERT_TRUE(WaitForByte(ready[0])) << "child failed before it was ready";
    ::close(ready[0]);
    ASSERT_TRUE(KillChild(child));

    // The child has been reaped by now, so its locks on the file are gone.
    SqlitePrefsStore store(file);
    EXPECT_EQ(store.GetInt("CurrentLevel"), 42);
    EXPECT_EQ(store.GetString("flushed"), "yes");
    EXPECT_FALSE(store.HasKey("unflushed"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SqlitePrefsTest, KillDuringFlushesLeavesOneWholeFlush) {
    // The child writes the same round number to every key and flushes, over and over; wherever the
    // kill lands, the file must hold one complete round.
    constexpr int kKeys = 50;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        SqlitePrefsStore store(file);
        // Every round overwrites all 50 keys and flushes them together, so a file with two
        // different numbers would mean that a flush was saved in part.
        for (int round = 1;; ++round) {
            for (int k = 0; k < kKeys; ++k) store.SetInt("key" + std::to_string(k), round);
            if (!store.Flush()) ::_exit(1);
            // Reported once, after three full flushes. The child keeps going, so the kill falls at
            // an arbitrary point of a later round.
            if (round == 3) (void)!::write(ready[1], "r", 1);
        }
    }
    ::close(ready[1]);
    ASSERT_TRUE(WaitForByte(ready[0])) << "child failed before it was ready";
    ::close(ready[0]);
    ASSERT_TRUE(KillChild(child));

    SqlitePrefsStore store(file);
    // Which round survives is a matter of timing, so key0 sets the number that all other keys must
    // share.
    const int round = store.GetInt("key0");
    EXPECT_GE(round, 3);
    for (int k = 0; k < kKeys; ++k) EXPECT_EQ(store.GetInt("key" + std::to_string(k)), round) << k;
    EXPECT_TRUE(log.Lines().empty()) << "the file opens cleanly after the kill";
}

/// A store of 400 rows "key<i>" = "value <i> ...", each about 100 bytes, over a dozen pages.
void WriteManyRows(const std::filesystem::path& path) {
    SqlitePrefsStore store(path);
    for (int i = 0; i < 400; ++i)
        store.SetString("key" + std::to_string(i), "value " + std::to_string(i) + " " + std::string(90, 'v'));
    ASSERT_TRUE(store.Flush());
}

// One way a file can be unusable as it stands: make writes it, and the two lists say what opening
// it must rescue and what must be missing.
struct BadFile {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    std::vector<std::pair<std::string, PrefsValue>> kept;  // readable values that must survive
    std::vector<std::string> dropped;                      // keys that must be gone
};

const BadFile kBadFiles[] = {
    {"RandomBytes",
     [](const std::filesystem::path& path) {
         // A fixed seed gives the same bytes in every run, so a failure can be repeated.
         std::mt19937 bytes(7);
         std::string garbage(6000, '\0');
         for (char& c : garbage) c = static_cast<char>(bytes());
         WriteBytes(path, garbage);
     },
     {},
     {}},
    {"OtherProgramsDatabase",
     [](const std::filesystem::path& path) { RunSql(path, "CREATE TABLE scores(player TEXT, points INT);"); },
     {},
     {}},
    {"OurVersionWithoutTheTable",
     [](const std::filesystem::path& path) { RunSql(path, "CREATE TABLE other(x); PRAGMA user_version = 1;"); },
     {},
     {}},
    {"ValuesOfWrongKind",
     [](const std::filesystem::path& path) {
         // Each bad row fails in its own way: 'seven' is text marked as int, 99999999999 does not
         // fit a 32-bit int, and 'blob' is not a kind the store knows. The good rows between them
         // must still be kept.
         RunSql(path,
                "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT, value); PRAGMA user_version = 1;"
                "INSERT INTO prefs VALUES ('Music_Burrowfig', 'int', 0), ('CurrentLevel', 'int', 'seven'),"
                " ('Win_Level', 'int', 9), ('LastPlay', 'int', 99999999999), ('name', 'blob', 'x'),"
                " ('volume', 'float', 0.5), (7, 'int', 1);");
     },
     {{"Music_Burrowfig", 0}, {"Win_Level", 9}, {"volume", 0.5f}},
     {"CurrentLevel", "LastPlay", "name"}},
    {"TruncatedStore",
     [](const std::filesystem::path& path) {
         WriteManyRows(path);
         // Half of the pages are gone. Only the last row written is named as lost; nothing is
         // promised about the others.
         std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
     },
     {},
     {"key399"}},
    // Found by the store's fuzzer: our version's table with a constraint that refuses every write.
    {"ConstraintThatRefusesWrites",
     [](const std::filesystem::path& path) {
         // The CHECK accepts 'string' and 'float' but not 'int', so the row can be read while the
         // int that the test saves later would be refused.
         RunSql(path,
                "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL,"
                " kind TEXT NOT NULL CHECK (kind IN ('str', 'float', 'string')), value);"
                "PRAGMA user_version = 1; INSERT INTO prefs VALUES ('name', 'string', 'kept');");
     },
     {{"name", std::string("kept")}},
     {}},
    {"TriggerThatRefusesWrites",
     [](const std::filesystem::path& path) {
         WriteManyRows(path);
         // Added after the rows, since it would have stopped them too. Reading still works, but
         // each insert aborts.
         RunSql(path, "CREATE TRIGGER no_writes BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END;");
     },
     {{"key0", "value 0 " + std::string(90, 'v')}, {"key399", "value 399 " + std::string(90, 'v')}},
     {}},
    // Found by the store's fuzzer: a header naming a schema format SQLite does not know.
    {"UnknownSchemaFormat",
     [](const std::filesystem::path& path) {
         WriteManyRows(path);
         std::string bytes = ReadBytes(path);
         // Bytes 44 to 47 of an SQLite header hold the schema format number. The length is passed
         // because the literal contains a zero byte, at which it would otherwise end.
         bytes.replace(44, 4, std::string("\x70\x0f\x00\xa9", 4));
         WriteBytes(path, bytes);
     },
     {},
     {"key0"}},
    // Found by the store's fuzzer: a header whose write version asks for a newer SQLite. The file
    // opens and reads, but only read-only, so every flush would fail.
    {"HeaderAsksForANewerWriter",
     [](const std::filesystem::path& path) {
         WriteManyRows(path);
         std::string bytes = ReadBytes(path);
         bytes[18] = '\x03';  // file format write version
         WriteBytes(path, bytes);
     },
     {{"key0", "value 0 " + std::string(90, 'v')}, {"key399", "value 399 " + std::string(90, 'v')}},
     {}},
    // A page in the middle of the rows' table overwritten: the file still opens, only the integrity
    // check finds the damage. The rows before the page are read; the scan stops at it.
    {"DamagedMiddlePage",
     [](const std::filesystem::path& path) {
         WriteManyRows(path);
         std::string bytes = ReadBytes(path);
         const std::size_t at = bytes.find("value 200 ");
         ASSERT_NE(at, std::string::npos);
         const std::size_t page = 4096;
         // Dividing and multiplying again rounds down to the start of the page: an offset of 10000
         // gives 10000 / 4096 * 4096 = 8192, so bytes 8192 to 12287 are overwritten.
         std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(at / page * page), page, '\xFF');
         WriteBytes(path, bytes);
     },
     {{"key0", "value 0 " + std::string(90, 'v')}},
     {"key200", "key399"}},
};

// Adds a parameter to the plain fixture, so these tests share its file, log and engine.
class SqliteBadFileTest : public SqlitePrefsTest, public testing::WithParamInterface<BadFile> {};

INSTANTIATE_TEST_SUITE_P(Files, SqliteBadFileTest, testing::ValuesIn(kBadFiles),
                         [](const auto& p) { return std::string(p.param.name); });

// Reads each kept value by the type its variant holds. It runs on the repaired store and again
// after a reopen, so both must agree.
void ExpectValues(const PrefsStore& store, const BadFile& c) {
    for (const auto& [key, value] : c.kept) {
        SCOPED_TRACE(key);
        if (const int* i = std::get_if<int>(&value)) {
            EXPECT_EQ(store.GetInt(key, -1), *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            EXPECT_EQ(store.GetFloat(key, -1.f), *f);
        } else {
            EXPECT_EQ(store.GetString(key), std::get<std::string>(value));
        }
    }
    for (const std::string& key : c.dropped) EXPECT_FALSE(store.HasKey(key)) << key;
}

TEST_P(SqliteBadFileTest, IsSetAsideAndItsReadableValuesKept) {
    GetParam().make(file);
    // Taken before the store opens the file, to be compared later with the copy set aside.
    const std::string original = ReadBytes(file);
    // The set-aside name carries the time, so the clock is fixed to make that name known in
    // advance.
    Clock::SetSource([] { return Clock::TimePoint(std::chrono::seconds(1767323045)); });  // 2026-01-02 03:04:05 UTC
    const auto aside = dir.path / "prefs.db.corrupt-20260102T030405Z";
    // Some makers open a store themselves; from here on, only lines about the repair are counted.
    log.Clear();
    {
        // The whole repair happens in the constructor: move the old file aside, start a fresh one,
        // save the readable values into it and log one warning.
        SqlitePrefsStore store(file);

        EXPECT_TRUE(store.IsOpen());
        ExpectValues(store, GetParam());
        EXPECT_FALSE(store.HasPendingChanges()) << "the kept values are in the fresh file already";
        ASSERT_TRUE(std::filesystem::exists(aside));
        // The old file is kept byte for byte, so whatever the store could not read can still be
        // recovered by hand.
        EXPECT_EQ(ReadBytes(aside), original);
        const std::vector<LogLine> lines = log.Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, LogLevel::Warning);
        EXPECT_NE(lines[0].text.find("\"" + file.string() + "\""), std::string::npos) << lines[0].text;
        EXPECT_NE(lines[0].text.find("\"" + aside.string() + "\""), std::string::npos) << lines[0].text;

        // An int written and flushed shows that the fresh file took over no constraint, trigger or
        // read-only header from the old one.
        store.SetInt("Sound_Burrowfig", 0);
        ASSERT_TRUE(store.Flush());
    }
    SqlitePrefsStore reopened(file);
    EXPECT_EQ(reopened.GetInt("Sound_Burrowfig", 1), 0);
    ExpectValues(reopened, GetParam());
    // Still the one line from the first opening, so the second found nothing to repair.
    EXPECT_EQ(log.Lines().size(), 1u) << "the fresh file opens cleanly";
}

TEST_F(SqlitePrefsTest, IndexOutOfStepWithTheRowsIsFoundBeforeAWriteGoesAstray) {
    // Found by the store's fuzzer: a row's key changed in the table but not in the key index. A
    // write of that key then went through the index to the wrong row and was lost.
    {
        SqlitePrefsStore store(file);
        store.SetInt("CurrentLevel", 7);
        store.SetInt("Win_Level", 6);
        ASSERT_TRUE(store.Flush());
    }
    std::string bytes = ReadBytes(file);
    // A table record stores its columns back to back, so the key is followed directly by "int". An
    // index entry has a row number after the key instead, so this search finds the table's copy.
    const std::size_t row = bytes.find("CurrentLevelint");  // the table's record: key, then kind
    ASSERT_NE(row, std::string::npos);
    // Replaces the 'n' and gives "CurreXtLevel". The length stays the same, so the record can
    // still be read, but the index keeps the old key.
    bytes[row + 5] = 'X';
    WriteBytes(file, bytes);
    log.Clear();
    {
        SqlitePrefsStore store(file);
        ASSERT_TRUE(store.IsOpen());
        EXPECT_EQ(store.GetInt("CurreXtLevel"), 7) << "the row is readable and kept";
        EXPECT_EQ(store.GetInt("Win_Level"), 6);
        ASSERT_EQ(log.Lines().size(), 1u);
        // The differing key is noticed while opening, before any write could go through the index.
        EXPECT_NE(log.Lines()[0].text.find("cannot be read (damaged: "), std::string::npos) << log.Lines()[0].text;
        // The rescued row now has another name, so this is a new key and must live beside it in
        // the fresh file.
        store.SetInt("CurrentLevel", 42);
        ASSERT_TRUE(store.Flush());
    }
    SqlitePrefsStore reopened(file);
    EXPECT_EQ(reopened.GetInt("CurrentLevel"), 42);
    EXPECT_EQ(reopened.GetInt("Win_Level"), 6);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(SqlitePrefsTest, StoreOfANewerVersionIsReadAndNeverWritten) {
    {
        SqlitePrefsStore store(file);
        store.SetInt("CurrentLevel", 31);
        store.SetString("name", "kept");
        ASSERT_TRUE(store.Flush());
    }
    // Imitates a file from a later game: a higher store version and a table this one does not
    // know, with the prefs rows unchanged.
    RunSql(file, "PRAGMA user_version = 7; CREATE TABLE achievements(id TEXT);");
    const std::string original = ReadBytes(file);
    {
        SqlitePrefsStore store(file);
        // IsOpen is false although the values can be read: it tells whether the store can save,
        // not whether it found anything.
        EXPECT_FALSE(store.IsOpen());
        EXPECT_EQ(store.GetInt("CurrentLevel"), 31);
        EXPECT_EQ(store.GetString("name"), "kept");
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
        EXPECT_NE(log.Lines()[0].text.find("newer version of the game (store version 7); opened it read-only"),
                  std::string::npos)
            << log.Lines()[0].text;
        // The new value can only live in memory; the flush fails and FlushError gives the reason.
        store.SetInt("CurrentLevel", 32);
        EXPECT_FALSE(store.Flush());
        EXPECT_NE(store.FlushError().find("newer version"), std::string::npos) << store.FlushError();
    }
    EXPECT_EQ(ReadBytes(file), original);
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    // The file must be alone in its directory: no set-aside copy, no fresh file, no journal left
    // behind.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path))
        EXPECT_EQ(entry.path(), file) << "nothing set aside or created";
}

TEST_F(SqlitePrefsTest, FilesAreCreatedForTheOwnerOnly) {
    // With no umask, the permissions of a new file are exactly those its creator asked for; a
    // strict umask would hide a mode that is too open.
    const mode_t previous = ::umask(0);
    {
        SqlitePrefsStore store(file);
        store.SetInt("CurrentLevel", 2);
        ASSERT_TRUE(store.Flush());
    }
    // Created here with open permissions, so the owner-only mode checked below must come from the
    // fresh file that replaces it.
    WriteBytes(dir.path / "broken.db", "not a database");
    { SqlitePrefsStore repaired(dir.path / "broken.db"); }
    ASSERT_TRUE(Log::OpenFile(dir.path / "burrowfig.log"));
    Log::CloseFile();
    ::umask(previous);
    for (const auto& path : {file, dir.path / "broken.db", dir.path / "burrowfig.log"}) {
        SCOPED_TRACE(path.string());
        // The match is exact: read and write for the owner, nothing for group or others (0600).
        EXPECT_EQ(std::filesystem::status(path).permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
}

/// Runs check in a child process that cannot write where permissions forbid it: under root the
/// child gives up root's power over file modes by becoming the unprivileged "nobody" (65534) user,
/// who is first given the directory. Passes when check returns true.
void InUnprivilegedChild(const std::filesystem::path& dir, const std::function<bool()>& check) {
    constexpr uid_t kNobody = 65534;
    // Root may write regardless of file modes, so the directory's permissions would have no effect
    // on it.
    const bool root = ::geteuid() == 0;
    if (root) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
            // lchown changes a symbolic link itself and not the file it points to.
            ASSERT_EQ(::lchown(entry.path().c_str(), kNobody, kNobody), 0);
        }
        ASSERT_EQ(::chown(dir.c_str(), kNobody, kNobody), 0);
    }
    // Mode 0500 lets the owner list and enter the directory but not create files in it, and SQLite
    // needs to create a journal there to save.
    ASSERT_EQ(::chmod(dir.c_str(), 0500), 0);
    // The statement runs in a child process, so the dropped privileges never reach the test
    // itself. The group is changed first, since after setuid the process may no longer do so. Exit
    // code 3 means that the change of user failed, 1 that check returned false.
    EXPECT_EXIT(
        {
            if (root && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) std::_Exit(3);
            std::_Exit(check() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    ::chmod(dir.c_str(), 0700);
}

TEST_F(SqlitePrefsTest, ReadOnlyDirectoryGivesTheStoredValuesAndSavesNothing) {
    {
        SqlitePrefsStore store(file);
        store.SetInt("CurrentLevel", 17);
        ASSERT_TRUE(store.Flush());
    }
    const std::string original = ReadBytes(file);
    const std::filesystem::path data = dir.path;
    InUnprivilegedChild(data, [&] {
        LogCapture childLog;
        SqlitePrefsStore store(data / "prefs.db");
        // Must be readable afterwards in this store, though it cannot be saved.
        store.SetInt("CurrentLevel", 18);
        const bool flushed = store.Flush();
        const std::vector<LogLine> lines = childLog.Lines();
        const bool warned = !lines.empty() && lines[0].level == LogLevel::Warning &&
                            lines[0].text.find("is read-only (its directory") != std::string::npos &&
                            lines[0].text.find("playing with the stored progress, progress will not be saved") !=
                                std::string::npos;
        // The child's result is only an exit code, so the line it saw goes to stderr, which
        // GoogleTest prints when the death test fails.
        if (!warned) std::fprintf(stderr, "first line: %s\n", lines.empty() ? "none" : lines[0].text.c_str());
        return warned && !flushed && store.GetInt("CurrentLevel") == 18 &&
               store.FlushError().find("read-only") != std::string::npos;
    });
    // A second process with a new store sees 17 again, so the 18 never reached the file.
    InUnprivilegedChild(data, [&] {
        LogCapture quiet;
        return SqlitePrefsStore(data / "prefs.db").GetInt("CurrentLevel") == 17;
    });
    EXPECT_EQ(ReadBytes(file), original);
}

TEST_F(SqlitePrefsTest, SymbolicLinkLeavingTheDirectoryIsNotFollowed) {
    const TempDir outside;
    const auto target = outside.path / "elsewhere.db";
    { SqlitePrefsStore elsewhere(target); }
    // The target is a proper store, so a refusal below can only be due to the link.
    const std::string original = ReadBytes(target);
    std::filesystem::create_symlink(target, file);
    log.Clear();
    {
        SqlitePrefsStore store(file);
        EXPECT_FALSE(store.IsOpen());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_NE(log.Lines()[0].text.find("symbolic link that leads out of its directory"), std::string::npos);
        store.SetInt("CurrentLevel", 5);
        // The refused store still takes values in memory, but saving must fail and leave the
        // target as it was.
        EXPECT_FALSE(store.Flush());
    }
    EXPECT_EQ(ReadBytes(target), original);
    // The link itself is also left in place, not replaced by a fresh file.
    EXPECT_TRUE(std::filesystem::is_symlink(file));

    // Nor is its journal's, which SQLite would write through.
    std::filesystem::remove(file);
    // SQLite names its rollback journal after the database file with "-journal" added, so a link
    // of that name could lead a write elsewhere even when the database path is an ordinary one.
    const auto journal = std::filesystem::path(file.string() + "-journal");
    std::filesystem::create_symlink(target, journal);
    log.Clear();
    {
        SqlitePrefsStore store(file);
        EXPECT_FALSE(store.IsOpen());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].text.find("journal"), std::string::npos) << log.Lines()[0].text;
        store.SetInt("CurrentLevel", 5);
        EXPECT_FALSE(store.Flush());
    }
    EXPECT_EQ(ReadBytes(target), original);
    std::filesystem::remove(journal);

    // A link to a file in the same directory is followed.
    std::filesystem::remove(file);
    // A relative target is resolved from the link's own directory, so this one stays inside.
    std::filesystem::create_symlink("real.db", file);
    log.Clear();
    {
        SqlitePrefsStore store(file);
        EXPECT_TRUE(store.IsOpen()) << (log.Lines().empty() ? "" : log.Lines()[0].text);
        store.SetInt("CurrentLevel", 6);
        EXPECT_TRUE(store.Flush());
    }
    // Reading real.db directly shows that the save went through the link to its target.
    EXPECT_EQ(SqlitePrefsStore(dir.path / "real.db").GetInt("CurrentLevel"), 6);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SqlitePrefsTest, SetAsideNeverOverwritesAnEarlierOne) {
    // Both earlier files carry the same second in their names, so only the number at the end can
    // tell the new one apart.
    Clock::SetSource([] { return Clock::TimePoint(std::chrono::seconds(1767323045)); });
    const std::string base = (dir.path / "prefs.db.corrupt-20260102T030405Z").string();
    WriteBytes(base, "first");
    WriteBytes(base + "-2", "second");
    WriteBytes(file, "third, not a database at all");
    { SqlitePrefsStore store(file); }

    EXPECT_EQ(ReadBytes(base), "first");
    EXPECT_EQ(ReadBytes(base + "-2"), "second");
    // The plain name and "-2" are taken, so the count goes on to "-3".
    EXPECT_EQ(ReadBytes(base + "-3"), "third, not a database at all");
}

TEST_F(SqlitePrefsTest, LockedFileFailsTheFlushWhichLaterSucceeds) {
    SqlitePrefsStore store(file, 0ms);
    store.SetInt("CurrentLevel", 1);
    ASSERT_TRUE(store.Flush());

    // Another connection in the middle of a read keeps the store from committing.
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &reader), SQLITE_OK);
    // The SELECT takes a shared lock, and the open transaction holds it until COMMIT. SQLite needs
    // the file to itself to finish a commit.
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM prefs;", nullptr, nullptr, nullptr), SQLITE_OK);
    store.SetInt("CurrentLevel", 2);
    store.SetString("Win_Level", "x");
    EXPECT_FALSE(store.Flush());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(store.HasPendingChanges());
    // The store answers from memory, so the failed save does not take back what was set.
    EXPECT_EQ(store.GetInt("CurrentLevel"), 2);
    {
        // A second reader can share the file with the first, and it still finds the last committed
        // value.
        SqlitePrefsStore other(file);
        EXPECT_EQ(other.GetInt("CurrentLevel"), 1) << "a failed flush writes nothing";
    }
    sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(reader);

    // No value is set again: the changes kept from the failed flush are what this one writes.
    EXPECT_TRUE(store.Flush());
    SqlitePrefsStore reopened(file);
    EXPECT_EQ(reopened.GetInt("CurrentLevel"), 2);
    EXPECT_EQ(reopened.GetString("Win_Level"), "x");
}

TEST_F(SqlitePrefsTest, UnopenablePathKeepsValuesInMemoryAndTouchesNothing) {
    // The parent directory is absent, so the file can be neither opened nor created.
    const auto missing = dir.path / "no such dir" / "prefs.db";
    SqlitePrefsStore store(missing);
    EXPECT_FALSE(store.IsOpen());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.Lines()[0].text.find(missing.string()), std::string::npos);

    store.SetInt("CurrentLevel", 6);
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(store.GetInt("CurrentLevel"), 6);
    EXPECT_TRUE(store.HasPendingChanges());
    // The store must not create the missing directory on its own.
    EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));
}

// ---- The facade ----

TEST(PrefsFacadeTest, ForwardsToTheInstalledStoreAndSavesIt) {
    LogCapture log;
    TempDir dir;
    Engine engine;

    // Nothing has been installed yet, so this goes to the store a new engine starts with, where
    // Save succeeds without a file.
    Prefs::SetInt("in memory", 1);
    EXPECT_EQ(Prefs::GetInt("in memory"), 1);
    EXPECT_TRUE(Prefs::Save());

    // Install hands the previous store back to the caller, who now owns it with its values still
    // inside.
    std::unique_ptr<PrefsStore> memory = Prefs::Install(std::make_unique<SqlitePrefsStore>(dir.path / "prefs.db"));
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(memory->GetInt("in memory"), 1);
    // Values are not carried over from the old store to the new one.
    EXPECT_FALSE(Prefs::HasKey("in memory"));
    Prefs::SetInt("Vibrate_Burrowfig", 0);
    Prefs::SetFloat("f", 1.25f);
    Prefs::SetString("s", "text");
    Prefs::DeleteKey("f");
    EXPECT_EQ(Prefs::GetInt("Vibrate_Burrowfig", 1), 0);
    // "f" was set and deleted before any save, so the default comes back here and the file never
    // shows the key.
    EXPECT_EQ(Prefs::GetFloat("f", 9.f), 9.f);
    EXPECT_EQ(Prefs::GetString("s"), "text");
    EXPECT_TRUE(Prefs::Save());

    {
        // Each engine has a store of its own; the outer one's is current again afterwards.
        Engine other;
        EXPECT_FALSE(Prefs::HasKey("s"));
        Prefs::SetString("s", "other");
    }
    EXPECT_EQ(Prefs::GetString("s"), "text");

    // Opened while the installed store still has the file open; Save has already committed, so a
    // second connection sees the values.
    SqlitePrefsStore reopened(dir.path / "prefs.db");
    EXPECT_EQ(reopened.GetInt("Vibrate_Burrowfig", 1), 0);
    EXPECT_EQ(reopened.GetString("s"), "text");
    EXPECT_FALSE(reopened.HasKey("f"));
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace engine
