// Where every analytics, attribution and game-analytics event goes: first into the durable outbox
// (EventOutbox), then, pumped once a frame (AnalyticsDelivery), appended to a JSON-lines export
// file in the data directory and, when a collector URL is set, uploaded in batches as
// gzip-compressed JSON lines over HTTP POST, each a row of the collector's table
// (AnalyticsEvent::ToUploadJson, the form ClickHouse's "INSERT ... FORMAT JSONEachRow" ingests).
// A failed upload is retried after a back-off in real time that doubles per failure, up to a
// ceiling. An event leaves the outbox only once delivered: exported when there is no collector,
// exported and accepted (2xx) by the collector otherwise. The web page's batches go uncompressed.
// Main thread only, except the upload transfer itself.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/services/EventOutbox.h"
#include "engine/services/HttpClient.h"

namespace engine {

struct EventDeliverySettings {
    std::filesystem::path exportFile;  ///< JSON lines; empty: no export (events wait for the collector)
    std::string collectorUrl;          ///< empty: no upload
    int batchSize = 200;
    double timeoutSeconds = 15;
    double retryBaseSeconds = 2;
    double retryMaxSeconds = 300;
};

class AnalyticsService {
public:
    /// The current engine's service; an in-memory outbox without export until one is installed.
    static AnalyticsService& Get();
    /// Makes `service` the current one (null: a fresh in-memory one); returns the previous one.
    static std::unique_ptr<AnalyticsService> Install(std::unique_ptr<AnalyticsService> service);

    /// Opens the outbox at `outboxFile` and the export file; none with `error` naming the file.
    static std::unique_ptr<AnalyticsService> Open(const std::string& outboxFile, EventDeliverySettings settings,
                                                  std::string& error,
                                                  StoreDurability durability = StoreDurability::Synced);

    /// Stores the event (one transaction) with the device clock's UTC time; returns its id, 0 when
    /// it could not be stored.
    std::int64_t Record(const std::string& service, const std::string& name,
                        const nlohmann::json& params = nlohmann::json::object());

    /// One frame's delivery work; `realSeconds` is the frame's unscaled time (for the back-off).
    void Pump(double realSeconds);
    /// The app may end before its next frame (a page out of sight): exports what is waiting and,
    /// unless an upload is under way, starts the next batch now, the back-off waived, as a request
    /// that outlives the page (at most kKeepAliveBodyBytes of events, at least one). Its answer is
    /// taken by a later Pump as any other's.
    void SendLastBatch();

    /// The body a keep-alive request may carry (the browsers' limit).
    static constexpr size_t kKeepAliveBodyBytes = 64 * 1024;

    /// Finishes an upload under way before the outbox closes (see FinishUpload).
    ~AnalyticsService();
    AnalyticsService(const AnalyticsService&) = delete;
    AnalyticsService& operator=(const AnalyticsService&) = delete;

    /// Real seconds a quit waits for the answer of an upload under way.
    static constexpr double kQuitWaitSeconds = 3;
    /// Waits up to `waitSeconds` of real time for the upload under way and acts on its answer, so
    /// that a batch the collector accepted leaves the outbox. A batch still unanswered then is
    /// abandoned: it stays in the outbox and goes again with the next launch (the collector's key
    /// drops the repeat).
    void FinishUpload(double waitSeconds);

    EventOutbox& Outbox() { return *outbox_; }
    const EventDeliverySettings& Settings() const { return settings_; }
    /// Failed uploads in a row (0 after a success).
    int FailedUploads() const { return failedUploads_; }
    /// Real seconds until the next upload may start.
    double RetryWait() const { return retryWait_; }
    bool Uploading() const { return transfer_ != nullptr; }

    /// Every event of an export file, in order; a line that cannot be read is reported in
    /// `problems` as "<file>:<line>: <why>" and skipped, a path that is no regular file as
    /// "<file>: not a regular file".
    static std::vector<AnalyticsEvent> ReadExportFile(const std::filesystem::path& file, std::vector<std::string>& problems);
    /// gzip (RFC 1952) of `data`.
    static std::string Gzip(const std::string& data);

private:
    AnalyticsService(std::unique_ptr<EventOutbox> outbox, EventDeliverySettings settings);
    /// Drops a torn last line left by a crash and marks what the file already holds as exported.
    bool RepairExportFile(std::string& error);
    /// Appends `text` to the export file (repairing it first, once); false with `error` when it
    /// cannot be written.
    bool AppendToExportFile(const std::string& text, std::string& error);
    /// Appends what is not yet exported; true when nothing is left to export.
    bool Export();
    void Upload(double realSeconds);
    void StartUpload(bool keepAlive);

    std::unique_ptr<EventOutbox> outbox_;
    EventDeliverySettings settings_;
    std::shared_ptr<HttpTransfer> transfer_;
    std::vector<std::int64_t> batch_;  // ids in the upload under way
    int failedUploads_ = 0;
    double retryWait_ = 0;
    bool exportFailing_ = false;
    bool exportRepaired_ = false;  // the export file's tail was checked (RepairExportFile)
    bool workWaiting_ = true;  // the outbox may hold events (cleared when found empty)
};

/// Pumps the installed service once a frame, after the frame's per-frame work (OnAnimate), on the
/// frame's unscaled time: events are delivered whatever scene or component is alive. A host's game
/// adds it to its engine once.
class AnalyticsDelivery : public Subsystem {
public:
    void OnAnimate() override;
};

}  // namespace engine
