// The event outbox and its delivery: nothing recorded is lost or delivered twice, whether the
// process is killed in the middle of a burst or the collector fails for a while.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/HttpClient.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempDir.h"

namespace {

using engine::AnalyticsEvent;
using engine::AnalyticsService;
using engine::EventDeliverySettings;

constexpr double kFrame = 1.0 / 60;

struct Delivery {
    engine::Engine engine;  // its transfers run as the test sets them (HttpTransfer::SetInline)
    testing_support::TempDir dir{"burrowfig-events"};
    std::string outboxFile() const { return (dir.path / "events.sqlite").string(); }
    std::filesystem::path exportFile() const { return dir.path / "events.jsonl"; }

    std::unique_ptr<AnalyticsService> Open(std::string collector = {}, double timeoutSeconds = 15) const {
        EventDeliverySettings settings;
        settings.exportFile = exportFile();
        settings.collectorUrl = std::move(collector);
        settings.batchSize = 3;
        settings.timeoutSeconds = timeoutSeconds;
        std::string error;
        auto service = AnalyticsService::Open(outboxFile(), settings, error);
        EXPECT_TRUE(service) << error;
        return service;
    }
    std::vector<AnalyticsEvent> Exported() const {
        std::vector<std::string> problems;
        auto events = AnalyticsService::ReadExportFile(exportFile(), problems);
        EXPECT_TRUE(problems.empty()) << problems.front();
        return events;
    }
};

std::vector<std::int64_t> Ids(const std::vector<AnalyticsEvent>& events) {
    std::vector<std::int64_t> ids;
    for (const auto& e : events) ids.push_back(e.id);
    return ids;
}

TEST(EventDeliveryTest, AKilledProcessLosesNoRecordedEventAndDeliversNoneTwice) {
    Delivery d;
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The burst: each event is reported to the parent only once Record has returned; every few
        // events a frame's delivery runs, so the kill can land in the middle of an export too.
        ::close(pipeFds[0]);
        auto service = d.Open();
        if (!service) ::_exit(3);
        for (int i = 0;; ++i) {
            const std::int64_t id = service->Record("analytics", "burst", {{"n", i}});
            if (id == 0) ::_exit(4);
            const std::string line = std::to_string(id) + "\n";
            if (::write(pipeFds[1], line.data(), line.size()) != static_cast<ssize_t>(line.size())) ::_exit(5);
            if (i % 7 == 0) service->Pump(kFrame);
        }
    }
    ::close(pipeFds[1]);
    std::string reported;
    char buffer[4096];
    while (std::count(reported.begin(), reported.end(), '\n') < 200) {
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        ASSERT_GT(n, 0) << "the child stopped early";
        reported.append(buffer, static_cast<size_t>(n));
    }
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) reported.append(buffer, static_cast<size_t>(n));
    ::close(pipeFds[0]);
    reported.erase(reported.rfind('\n') + 1);  // a number cut by the kill was never reported whole

    std::set<std::int64_t> recorded;
    std::istringstream lines(reported);
    for (std::int64_t id; lines >> id;) recorded.insert(id);

    // The next launch: its delivery runs to the end, then the outbox and the file are read.
    auto service = d.Open();
    ASSERT_TRUE(service);
    // Where each event is now: exported to the file, or waiting in the outbox to be. A row already
    // marked exported is the file's line awaiting the outbox's clean-up (the kill can land between
    // the two), not a second copy.
    std::map<std::int64_t, int> copies;
    for (std::int64_t id : Ids(d.Exported())) ++copies[id];
    for (std::int64_t id : Ids(service->Outbox().Read(false, 1 << 30))) ++copies[id];
    for (std::int64_t id : Ids(service->Outbox().Read(true, 1 << 30)))
        EXPECT_EQ(copies.count(id), 1u) << "event " << id << " is marked exported but not in the file";
    for (std::int64_t id : recorded) EXPECT_EQ(copies[id], 1) << "event " << id;
    for (const auto& [id, n] : copies) EXPECT_EQ(n, 1) << "event " << id << " is kept twice";

    service->Pump(kFrame);
    service->Pump(kFrame);
    EXPECT_EQ(service->Outbox().Count(), 0) << "exported is delivered when no collector is set";
    std::map<std::int64_t, int> delivered;
    for (std::int64_t id : Ids(d.Exported())) ++delivered[id];
    for (std::int64_t id : recorded) EXPECT_EQ(delivered[id], 1) << "event " << id;
    EXPECT_EQ(delivered.size(), copies.size());
}

TEST(EventDeliveryTest, AnUnfinishedLastLineIsDroppedAndTheExportGoesOnWithoutRepeats) {
    Delivery d;
    {
        auto service = d.Open();
        for (int i = 0; i < 4; ++i) service->Record("analytics", "e" + std::to_string(i));
        service->Pump(kFrame);
        service->Record("analytics", "after");  // recorded, not exported yet
    }
    std::ofstream(d.exportFile(), std::ios::app) << R"({"event_id": 9, "install)";  // a write cut short
    engine::LogCapture log;
    auto service = d.Open();
    service->Pump(kFrame);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, d.exportFile().string() + ": dropped an unfinished last line (24 bytes)"));
    const auto exported = d.Exported();
    EXPECT_EQ(Ids(exported), (std::vector<std::int64_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(exported.back().name, "after");
    EXPECT_EQ(exported.front().session, 1);
    EXPECT_EQ(service->Outbox().Session(), 2);
    EXPECT_EQ(exported.front().installId, service->Outbox().InstallId());
}

TEST(EventDeliveryTest, EventsWaitInTheOutboxWhileTheExportFileCannotBeWrittenAndReachItLater) {
    Delivery d;
    std::filesystem::create_directory(d.exportFile());  // in the way of the file
    engine::LogCapture log;
    auto service = d.Open();
    for (int i = 1; i <= 3; ++i) service->Record("analytics", "start_level_00" + std::to_string(i));
    for (int frame = 0; frame < 60; ++frame) service->Pump(kFrame);
    EXPECT_EQ(service->Outbox().Count(), 3);
    EXPECT_EQ(log.Count(d.exportFile().string() + ": cannot export events (Is a directory); they wait in the outbox"), 1)
        << "said once, not every frame";

    std::filesystem::remove(d.exportFile());
    service->Pump(kFrame);
    EXPECT_EQ(Ids(d.Exported()), (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_EQ(service->Outbox().Count(), 0);
}

TEST(EventDeliveryTest, AnOutboxWithADamagedSessionCountIsRefusedWithItsReason) {
    Delivery d;
    { d.Open(); }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(d.outboxFile().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE meta SET value = 'many' WHERE key = 'sessions'", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    std::string error;
    EXPECT_FALSE(engine::EventOutbox::Open(d.outboxFile(), error));
    EXPECT_EQ(error, d.outboxFile() + ": the session count 'many' is no number");
}

/// A collector that answers 503 to its first `failures` uploads and accepts the rest, keeping what
/// it accepted (the server inflates the gzip body).
struct Collector {
    explicit Collector(int failures) : failuresLeft(failures) {
        loopback.server.Post("/insert", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex);
            encodings.push_back(request.get_header_value("Content-Encoding"));
            if (failuresLeft > 0) {
                --failuresLeft;
                response.status = 503;
                return;
            }
            accepted.push_back(request.body);
            response.status = 200;
        });
    }
    testing_support::LoopbackServer loopback;
    std::mutex mutex;
    int failuresLeft;
    std::vector<std::string> encodings;
    std::vector<std::string> accepted;
};

TEST(EventDeliveryTest, AFailingCollectorIsRetriedWithDoublingBackOffAndGetsEveryEventOnceInOrder) {
    Delivery d;
    engine::HttpTransfer::SetInline(true);  // each upload is answered within the frame that sends it
    Collector collector(2);
    auto service = d.Open(collector.loopback.Url("/insert?query=INSERT%20INTO%20events%20FORMAT%20JSONEachRow"));
    engine::TraceCapture trace;
    for (int i = 1; i <= 5; ++i) service->Record("analytics", "start_level_00" + std::to_string(i));

    // Frames run until everything is delivered; the frames at which uploads start are noted.
    std::vector<int> uploadFrames;
    int frame = 0;
    for (; frame < 60 * 30 && service->Outbox().Count() > 0; ++frame) {
        const bool wasUploading = service->Uploading();
        service->Pump(kFrame);
        if (!wasUploading && service->Uploading()) uploadFrames.push_back(frame);
        if (frame < 60 * 6) {
            EXPECT_GT(service->Outbox().Count(), 0) << "nothing leaves before the collector accepts";
        }
    }
    ASSERT_EQ(service->Outbox().Count(), 0);
    // Two failures: 2 s, then 4 s of real time before the next try; then the two batches.
    ASSERT_EQ(uploadFrames.size(), 4u);
    EXPECT_EQ(uploadFrames[1] - uploadFrames[0], 2 * 60 + 1);
    EXPECT_EQ(uploadFrames[2] - uploadFrames[1], 4 * 60 + 1);
    EXPECT_EQ(uploadFrames[3] - uploadFrames[2], 2);
    EXPECT_EQ(service->FailedUploads(), 0);

    std::vector<std::string> names;
    for (const std::string& body : collector.accepted) {
        std::istringstream lines(body);
        for (std::string line; std::getline(lines, line);) names.push_back(nlohmann::json::parse(line).at("name"));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"start_level_001", "start_level_002", "start_level_003", "start_level_004", "start_level_005"}));
    for (const std::string& e : collector.encodings) EXPECT_EQ(e, "gzip");
    const auto retries = trace.OfKind("events.retry");
    ASSERT_EQ(retries.size(), 2u);
    EXPECT_EQ(retries[0]["result"], "HTTP 503");
    EXPECT_EQ(retries[1]["wait"], 4.0);
    EXPECT_EQ(trace.OfKind("events.upload").size(), 2u);
    EXPECT_EQ(Ids(d.Exported()).size(), 5u) << "the JSON-lines file has them too";
}

// Once every event is delivered the frame asks the outbox nothing, whatever the store: an outbox
// in memory (no data directory) keeps its delivered events as the run's history, and a frame must
// not read them again. A history of more than one export chunk (1,000) shows the chunks end too.
TEST(EventDeliveryTest, OnceEverythingIsDeliveredAFrameAsksTheOutboxNothing) {
    Delivery d;
    engine::HttpTransfer::SetInline(true);
    Collector collector(0);
    struct Store {
        const char* name;
        std::string outbox;
        std::filesystem::path exportFile;
        std::string collectorUrl;
    };
    const std::vector<Store> stores = {
        {"in memory, no export (no data directory)", ":memory:", {}, {}},
        {"file, no export (read-only data directory)", d.outboxFile() + "-plain", {}, {}},
        {"file and export file", d.outboxFile(), d.exportFile(), {}},
        {"file, export file and collector", d.outboxFile() + "-upload", d.exportFile().string() + "-upload",
         collector.loopback.Url("/insert")},
    };
    for (const Store& store : stores) {
        SCOPED_TRACE(store.name);
        EventDeliverySettings settings;
        settings.exportFile = store.exportFile;
        settings.collectorUrl = store.collectorUrl;
        settings.batchSize = 500;
        std::string error;
        auto service = AnalyticsService::Open(store.outbox, settings, error);
        ASSERT_TRUE(service) << error;
        for (int i = 0; i < 2500; ++i) service->Record("analytics", "history", {{"n", i}});
        for (int frame = 0; frame < 20; ++frame) service->Pump(kFrame);
        ASSERT_TRUE(service->Outbox().Read(false, 1).empty()) << "everything exported";
        if (!store.exportFile.empty()) {
            ASSERT_EQ(service->Outbox().Count(), 0) << "everything delivered";
        }

        const std::int64_t asked = service->Outbox().Requests();
        for (int frame = 0; frame < 120; ++frame) service->Pump(kFrame);
        EXPECT_EQ(service->Outbox().Requests(), asked) << "idle frames asked the outbox";

        // A new event wakes the delivery up again.
        service->Record("analytics", "later");
        service->Pump(kFrame);
        service->Pump(kFrame);
        EXPECT_TRUE(service->Outbox().Read(false, 1).empty()) << "the new event is exported";
    }
    EXPECT_EQ(collector.accepted.size(), 6u) << "2,500 events in batches of 500, then the new one";
}

TEST(EventDeliveryTest, AQuitActsOnTheAnswerOfTheUploadUnderWaySoNoEventIsSentTwice) {
    Delivery d;
    Collector collector(0);
    const std::string url = collector.loopback.Url("/insert");
    {
        auto service = d.Open(url);  // the upload runs on its own thread, as in the game
        for (int i = 1; i <= 3; ++i) service->Record("analytics", "start_level_00" + std::to_string(i));
        service->Pump(kFrame);
        ASSERT_TRUE(service->Uploading());
    }  // the quit comes before any frame has taken the answer
    engine::HttpTransfer::SetInline(true);
    auto service = d.Open(url);
    EXPECT_EQ(service->Outbox().Count(), 0) << "the accepted batch left the outbox at the quit";
    for (int frame = 0; frame < 60; ++frame) service->Pump(kFrame);
    std::lock_guard lock(collector.mutex);
    EXPECT_EQ(collector.accepted.size(), 1u) << "sent once";
}

TEST(EventDeliveryTest, AnUploadStillUnansweredAtQuitStaysInTheOutboxAndGoesAgain) {
    Delivery d;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    testing_support::LoopbackServer stalled;
    stalled.server.Post("/insert", [released](const httplib::Request&, httplib::Response& response) {
        released.wait();
        response.status = 200;
    });
    {
        auto service = d.Open(stalled.Url("/insert"), 0.2);  // the quit waits no longer than an upload may take
        service->Record("analytics", "start_level_001");
        service->Pump(kFrame);
        EXPECT_TRUE(service->Uploading());
    }
    release.set_value();  // before anything may return: the server's stop waits for its handler
    std::string error;
    auto outbox = engine::EventOutbox::Open(d.outboxFile(), error, engine::EventOutbox::Mode::Inspect);
    ASSERT_TRUE(outbox) << error;
    EXPECT_EQ(outbox->Count(), 1) << "kept, to be sent again: the collector's key drops a repeat";
}

TEST(EventDeliveryTest, EachUploadedLineIsARowOfTheCollectorsTableWhileTheExportKeepsItsForm) {
    // The row every ClickHouse version reads: the time in whole seconds with its milliseconds in
    // `time_ms`, the parameters as JSON text (an old server cannot read an object into a String).
    Delivery d;
    engine::HttpTransfer::SetInline(true);
    Collector collector(0);
    auto service = d.Open(collector.loopback.Url("/insert"));
    const nlohmann::json params = {{"ad_format", "INTER"}, {"value", 0.008}, {"note", "a \"quoted\" caf\u00e9"}};
    service->Record("analytics", "ad_impression", params);
    for (int frame = 0; frame < 3; ++frame) service->Pump(kFrame);
    ASSERT_EQ(collector.accepted.size(), 1u);
    const auto row = nlohmann::ordered_json::parse(collector.accepted[0].substr(0, collector.accepted[0].find('\n')));
    std::vector<std::string> columns;
    for (const auto& [key, value] : row.items()) columns.push_back(key);
    EXPECT_EQ(columns, (std::vector<std::string>{"event_id", "install_id", "session", "time", "time_ms", "service", "name", "params"}));

    const auto exported = d.Exported();
    ASSERT_EQ(exported.size(), 1u);
    const std::string& time = exported[0].time;  // "YYYY-MM-DD hh:mm:ss.mmm", as the file keeps it
    ASSERT_EQ(time.size(), 23u);
    EXPECT_EQ(row["time"], time.substr(0, 19));
    EXPECT_EQ(row["time_ms"], std::stoi(time.substr(20)));
    ASSERT_TRUE(row["params"].is_string());
    EXPECT_EQ(nlohmann::json::parse(row["params"].get<std::string>()), params);
    EXPECT_EQ(exported[0].params, params) << "the export file keeps the parameters as an object";
    EXPECT_EQ(row["event_id"], exported[0].id);
    EXPECT_EQ(row["install_id"], exported[0].installId);
}

TEST(EventDeliveryTest, TheBackOffStopsGrowingAtItsCeiling) {
    Delivery d;
    engine::HttpTransfer::SetInline(true);
    Collector collector(100);
    EventDeliverySettings settings;
    settings.collectorUrl = collector.loopback.Url("/insert");
    settings.retryBaseSeconds = 1;
    settings.retryMaxSeconds = 5;
    std::string error;
    auto service = AnalyticsService::Open(d.outboxFile(), settings, error);
    service->Record("analytics", "x");
    std::vector<double> waits;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        const int failures = service->FailedUploads();
        service->Pump(kFrame);
        if (service->FailedUploads() != failures) waits.push_back(service->RetryWait());
    }
    ASSERT_GE(waits.size(), 5u);
    EXPECT_EQ(std::vector<double>(waits.begin(), waits.begin() + 5), (std::vector<double>{1, 2, 4, 5, 5}));
    EXPECT_EQ(service->Outbox().Count(), 1);
}

TEST(EventDeliveryTest, TheLastBatchGoesAtOnceInsideItsBackOffAndStopsBeforeTheKeepAliveLimit) {
    Delivery d;
    engine::HttpTransfer::SetInline(true);
    Collector collector(1);
    EventDeliverySettings settings;
    settings.collectorUrl = collector.loopback.Url("/insert");
    std::string error;
    auto service = AnalyticsService::Open(d.outboxFile(), settings, error);
    ASSERT_TRUE(service) << error;
    const std::string filler(3000, 'x');  // 40 events of about 3 kB: more than one keep-alive body
    for (int i = 0; i < 40; ++i) service->Record("analytics", "big", {{"n", i}, {"filler", filler}});
    service->Pump(kFrame);  // the first upload sends the lot and fails: 2 s of back-off
    service->Pump(kFrame);
    ASSERT_EQ(service->FailedUploads(), 1);
    ASSERT_GT(service->RetryWait(), 1.9);

    engine::TraceCapture trace;
    service->SendLastBatch();
    EXPECT_TRUE(service->Uploading()) << "the app may not get another frame: no waiting out the back-off";
    service->SendLastBatch();  // one under way: nothing more
    service->Pump(kFrame);
    ASSERT_EQ(collector.accepted.size(), 1u);
    const std::string& body = collector.accepted[0];
    EXPECT_LE(body.size(), AnalyticsService::kKeepAliveBodyBytes);
    const auto sent = static_cast<int>(std::count(body.begin(), body.end(), '\n'));
    EXPECT_GE(sent, 19);
    EXPECT_EQ(service->Outbox().Count(), 40 - sent) << "the rest waits for the next uploads";
    ASSERT_EQ(trace.OfKind("events.last_batch").size(), 1u);
    EXPECT_EQ(trace.OfKind("events.last_batch")[0]["count"], sent);
}

}  // namespace
