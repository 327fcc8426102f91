// What a player's machine may put where the game reads or writes a file: a directory, a FIFO, a
// link to /dev/zero or a 200 MB file where a level, a settings file or a file:// value is read; a
// link out of the data directory, or a setting naming a path outside it, where events are
// written. Each ends at once in a message naming the file, and nothing outside the data directory
// is written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/common/AssetFolders.h"
#include "engine/core/Prefs.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/HttpClient.h"
#include "game/assets/LevelFile.h"
#include "game/flow/GameRuntime.h"
#include "game/services/ServiceSettings.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/HostilePaths.h"
#include "tests/support/TempDir.h"

namespace {

using engine::LogLevel;

const std::string kShipped = (game::AssetFolders::Assets() / "services" / "ServiceSettings.json").string();

/// Every file under `dir` with its contents (links as "-> target").
std::map<std::string, std::string> Snapshot(const std::filesystem::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        const std::string name = entry.path().lexically_relative(dir).string();
        // The link test has to come first: is_regular_file follows links, so a link to a file
        // would otherwise be listed by its target's contents, and a changed link could go unseen.
        if (entry.is_symlink()) files[name] = "-> " + std::filesystem::read_symlink(entry.path()).string();
        else if (entry.is_regular_file()) files[name] = (std::stringstream() << std::ifstream(entry.path()).rdbuf()).str();
        else files[name] = "(directory)";
    }
    return files;
}

mode_t ModeOf(const std::filesystem::path& path) {
    struct stat info {};
    // lstat looks at the entry itself, so a link would report its own mode and not that of its
    // target.
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    // Drops the file type bits and keeps the permissions: 0100600 becomes 0600.
    return info.st_mode & 07777;
}

// The kinds fall into two groups, too large and not a regular file, and `kind.tooLarge` selects
// the message each reader must give.
TEST(HostileFilesTest, EveryReaderOfOutsideFilesRefusesWhatIsNoFileAndNamesIt) {
    testing_support::TempDir dir{"burrowfig-hostile"};
    for (const testing_support::HostileKind& kind : testing_support::HostileKinds()) {
        SCOPED_TRACE(kind.what);
        // Named after the kind, so the entries do not collide in the one directory.
        const std::filesystem::path at = dir.path / kind.what;
        kind.make(at);

        // A level file named on the command line (`play`, `check`, the window).
        const game::LevelParseResult level = game::LoadLevelFile(at);
        EXPECT_FALSE(level);
        // The whole message is compared, path included. The size limit belongs to the reader:
        // 65536 bytes for a level, 1048576 for settings and for remote values.
        EXPECT_EQ(level.error, at.string() + ": error: " +
                                   (kind.tooLarge ? "the file is larger than 65536 bytes" : "cannot read the level file: not a regular file"));

        // The settings file named by $BURROWFIG_SERVICES: refused, and the next one holds.
        ::setenv("BURROWFIG_SERVICES", at.c_str(), 1);
        // Made anew for each kind, so a line logged for an earlier one cannot satisfy the check.
        engine::LogCapture log;
        const game::ServiceSettings settings = game::ServiceSettings::Load(kShipped, "");
        ::unsetenv("BURROWFIG_SERVICES");
        EXPECT_TRUE(log.Contains(LogLevel::Error, at.string() + ": cannot read the settings: " +
                                                      (kind.tooLarge ? "larger than 1048576 bytes" : "not a regular file")))
            << (log.Lines().empty() ? "" : log.Lines().front().text);
        // The refusal must not leave the game without settings: the ad units still come from the
        // file passed as the first argument.
        EXPECT_TRUE(settings.adsJson.contains("units")) << "the shipped file holds";

        // Remote values from a file:// URL.
        engine::HttpRequest request;
        request.url = "file://" + at.string();
        const engine::HttpResponse answer = engine::HttpTransfer::Perform(request);
        // Here only the "not a regular file" answer names the path; the size message does not.
        EXPECT_EQ(answer.error, kind.tooLarge ? "the answer is larger than 1048576 bytes" : "cannot read " + at.string() + ": not a regular file");
        EXPECT_TRUE(answer.body.empty());
        EXPECT_FALSE(answer.Ok());

        // The export file as `burrowfig events` reads it (the game's own file, of any size).
        if (!kind.tooLarge) {
            // The large file is left out because this reader has no size limit. The others must
            // give no events and exactly one problem.
            std::vector<std::string> problems;
            EXPECT_TRUE(engine::AnalyticsService::ReadExportFile(at, problems).empty());
            EXPECT_EQ(problems, std::vector<std::string>{at.string() + ": not a regular file"});
        }
    }
}

// `setup` is a plain function pointer, so the lambdas in the table cannot capture; all they need
// comes in through the two paths.
struct WriteCase {
    const char* what;
    /// Prepares the data directory; `outside` holds the files a link may lead to.
    void (*setup)(const std::filesystem::path& data, const std::filesystem::path& outside);
    const char* logged;  ///< the error line, after "<data directory>/"
    bool eventsExported;  ///< the export file in the data directory receives the event
};

TEST(HostileFilesTest, NoFileOutsideTheDataDirectoryIsWrittenAndEachRefusalIsNamed) {
    // Three rows lead out by a symbolic link and two by a setting. A refused outbox falls back to
    // memory, so its event still reaches the export file. A refused export file leaves the event
    // waiting, while a refused setting leaves the usual file name in force.
    const std::vector<WriteCase> cases = {
        {"OutboxLinkedOut",
         [](const auto& data, const auto& outside) { std::filesystem::create_symlink(outside / "empty", data / "events.sqlite"); },
         "events.sqlite: cannot open the event outbox: it is a symbolic link that leads out of its directory; events are "
         "kept in memory for this run",
         true},
        {"OutboxJournalLinkedOut",
         [](const auto& data, const auto& outside) { std::filesystem::create_symlink(outside / "empty", data / "events.sqlite-wal"); },
         "events.sqlite-wal: cannot open the event outbox: it is a symbolic link that leads out of its directory; events "
         "are kept in memory for this run",
         true},
        {"ExportFileLinkedOut",
         [](const auto& data, const auto& outside) { std::filesystem::create_symlink(outside / "lines.txt", data / "events.jsonl"); },
         "events.jsonl: cannot export events (it is a symbolic link that leads out of its directory); they wait in the outbox",
         false},
        {"ExportFileSettingGoesUp",
         [](const auto& data, const auto&) { std::ofstream(data / "services.json") << R"({"analytics": {"exportFile": "../x.jsonl"}})"; },
         "services.json: analytics.exportFile: must be a file name in the data directory, without a folder", true},
        {"ExportFileSettingIsAbsolute",
         [](const auto& data, const auto& outside) {
             // The absolute path is known only at run time, so the JSON is built and dumped by the
             // library, which also escapes the path properly.
             std::ofstream(data / "services.json") << nlohmann::json{{"analytics", {{"exportFile", (outside / "lines.txt").string()}}}}.dump();
         },
         "services.json: analytics.exportFile: must be a file name in the data directory, without a folder", true},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir root{"burrowfig-hostile"};
        const std::filesystem::path data = root.path / "data", outside = root.path / "outside";
        std::filesystem::create_directories(data);
        std::filesystem::create_directories(outside);
        { std::ofstream(outside / "empty"); }
        // The last line has no newline, so appending to the file, finishing the line or emptying
        // the file would each change the snapshot.
        std::ofstream(outside / "lines.txt") << "first line\nsecond line, cut";
        c.setup(data, outside);
        // Taken after the setup, so the links and settings it made count as the starting state.
        const auto before = Snapshot(root.path);

        engine::LogCapture log;
        engine::Engine engine;  // the services opened here and the settings read belong to it
        game::OpenServices(data, false);
        engine::AnalyticsService::Get().Record("analytics", "start_level_001");
        // Several pumps give a refused export the chance to be tried again; the event must survive
        // all of them.
        for (int frame = 0; frame < 3; ++frame) engine::AnalyticsService::Get().Pump(1.0 / 60);
        // Counted before CloseServices(), while the service that holds the outbox, possibly only
        // in memory, is still installed.
        const std::int64_t waiting = engine::AnalyticsService::Get().Outbox().Count();
        game::CloseServices();

        // `logged` starts with a file name, so joining it to the directory gives the full path
        // followed by the message.
        EXPECT_TRUE(log.Contains(LogLevel::Error, (data / c.logged).string()))
            << (log.Lines().empty() ? "(nothing logged)" : log.Lines().front().text);
        auto after = Snapshot(root.path);
        // This direction finds changed files and the loop after it finds new ones. Entries under
        // "data/" are skipped because the services may write there.
        for (const auto& [name, contents] : before) {
            if (name.starts_with("data/")) continue;
            EXPECT_EQ(after[name], contents) << name << " is outside the data directory";
        }
        for (const auto& [name, contents] : after)
            EXPECT_TRUE(before.contains(name) || name.starts_with("data/")) << name << " was made outside the data directory";
        // From the data directory, "../x.jsonl" would land here, directly in the root.
        EXPECT_FALSE(std::filesystem::exists(root.path / "x.jsonl"));
        if (c.eventsExported) {
            EXPECT_NE(after["data/events.jsonl"].find("start_level_001"), std::string::npos);
        } else {
            EXPECT_EQ(waiting, 1) << "the event waits in the outbox";
        }
        for (const auto& entry : std::filesystem::directory_iterator(data)) {
            // Links are skipped because their targets lie outside, and services.json because the
            // setup wrote it with the test's own default mode.
            if (entry.is_symlink() || !entry.is_regular_file() || entry.path().filename() == "services.json") continue;
            EXPECT_EQ(ModeOf(entry.path()), 0600u) << entry.path().filename() << " is the player's only";
        }
    }
}

class DataFileModeTest : public testing_support::EngineTest {};

// The files are made by a normal run, loosened by hand and opened again; the second opening has to
// tighten files that already exist.
TEST_F(DataFileModeTest, DataFilesOfAnEarlierVersionReadableByOthersAreMadePrivate) {
    testing_support::TempDir dir{"burrowfig-modes"};
    game::OpenDataDirectory(dir.path.string());
    engine::AnalyticsService::Get().Record("analytics", "start_level_001");
    engine::AnalyticsService::Get().Pump(1.0 / 60);
    // The services, the prefs and the log are closed separately, so that none of the four files is
    // still held open when the modes change.
    game::CloseServices();
    engine::Prefs::Install(nullptr);
    engine::Log::CloseFile();
    const std::vector<std::string> files = {"events.sqlite", "events.jsonl", "prefs.sqlite", "burrowfig.log"};
    for (const std::string& name : files) {
        EXPECT_EQ(ModeOf(dir.path / name), 0600u) << name << " is created for the player only";
        // Sets exactly 0644, replacing the old mode, so group and others can read until the next
        // opening.
        std::filesystem::permissions(dir.path / name, std::filesystem::perms(0644));
    }
    game::OpenDataDirectory(dir.path.string());
    engine::AnalyticsService::Get().Record("analytics", "start_level_002");
    engine::AnalyticsService::Get().Pump(1.0 / 60);
    game::CloseServices();
    engine::Prefs::Install(nullptr);
    engine::Log::CloseFile();
    // Checked after writing and closing once more, so the mode must be 0600 on the files as they
    // are left behind.
    for (const std::string& name : files) EXPECT_EQ(ModeOf(dir.path / name), 0600u) << name;
}

}  // namespace
