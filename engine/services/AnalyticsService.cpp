/*
 * Records analytics events in an outbox and delivers them in two stages: an optional append to a
 * local file of JSON lines, then, when a collector URL is set, batched POST uploads. Pump drives
 * both from the frame loop, and Export goes first because later steps read only events already
 * marked exported. One transfer runs at a time, and `batch_` holds its event ids until the answer
 * is handled. Events leave the outbox only after delivery, so an interrupted step can be repeated.
 */
#include "engine/services/AnalyticsService.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if !defined(__EMSCRIPTEN__)
#include <zlib.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <thread>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/PrivateFile.h"
#include "engine/core/Time.h"
#include "engine/core/TextEscape.h"
#include "engine/core/Trace.h"

namespace engine {

namespace {

/// Events exported, or cleared after their export, per frame at most.
constexpr int kDeliveryChunk = 1000;

std::unique_ptr<AnalyticsService>& Installed() {
    return Engine::Current().GetOrAddSubsystem<InstalledService<AnalyticsService>>().service;
}

std::string UtcTimestamp() {
    using namespace std::chrono;
    const Clock::TimePoint now = Clock::NowTimePoint();
    const DateTime t = Clock::ToUtc(now);
    // The remainder is negative for times before the epoch, so 1000 is added when printing: -250
    // becomes 750.
    const long long ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03lld", t.year, t.month, t.day, t.hour, t.minute,
                  t.second, ms < 0 ? ms + 1000 : ms);
    return text;
}

}  // namespace

// With nothing installed, the first call creates a service over an in-memory outbox with default
// settings, so callers can record without any setup.
AnalyticsService& AnalyticsService::Get() {
    auto& service = Installed();
    if (!service) {
        std::string error;
        auto outbox = EventOutbox::Open(":memory:", error);
        service.reset(new AnalyticsService(std::move(outbox), {}));
    }
    return *service;
}

std::unique_ptr<AnalyticsService> AnalyticsService::Install(std::unique_ptr<AnalyticsService> service) {
    return InstallService(std::move(service));
}

AnalyticsService::AnalyticsService(std::unique_ptr<EventOutbox> outbox, EventDeliverySettings settings)
    : outbox_(std::move(outbox)), settings_(std::move(settings)) {}

AnalyticsService::~AnalyticsService() { FinishUpload(std::min(kQuitWaitSeconds, settings_.timeoutSeconds)); }

// Polls the running transfer every 5 ms, for at most `waitSeconds`. An answer in time goes through
// Upload, which returns after handling it, so no new transfer starts here. Otherwise the transfer
// and its ids are dropped, but the events were never removed from the outbox.
void AnalyticsService::FinishUpload(double waitSeconds) {
    if (!transfer_) return;
    using Steady = std::chrono::steady_clock;
    const Steady::time_point until =
        Steady::now() + std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(waitSeconds));
    while (!transfer_->Done() && Steady::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (transfer_->Done()) {
        Upload(0);  // acts on the answer
        return;
    }
    Log::Warning("events upload to " + RedactedUrl(settings_.collectorUrl) + " unanswered at quit: its " +
                 std::to_string(batch_.size()) + " events stay in the outbox and are sent again");
    transfer_.reset();
    batch_.clear();
}

std::unique_ptr<AnalyticsService> AnalyticsService::Open(const std::string& outboxFile, EventDeliverySettings settings,
                                                         std::string& error, StoreDurability durability) {
    std::unique_ptr<EventOutbox> outbox = EventOutbox::Open(outboxFile, error, EventOutbox::Mode::Record, durability);
    if (!outbox) return nullptr;
    std::unique_ptr<AnalyticsService> service(new AnalyticsService(std::move(outbox), std::move(settings)));
    // An export file that cannot be repaired now (or written later) keeps the events in the outbox
    // until it can: Export says so and tries again.
    std::string exportError;
    if (service->settings_.exportFile.empty() || service->RepairExportFile(exportError)) service->exportRepaired_ = true;
    return service;
}

// Raises `workWaiting_` so that the next Pump looks at the outbox again. Params that are not a
// JSON object are stored as an empty object.
std::int64_t AnalyticsService::Record(const std::string& service, const std::string& name, const nlohmann::json& params) {
    workWaiting_ = true;
    return outbox_->Append(service, name, params.is_object() ? params : nlohmann::json::object(), UtcTimestamp());
}

// Brings the export file and the outbox back in step after an interrupted export. It cuts off an
// unterminated last line, since an append would join the next record to it, then marks events
// exported up to the id on the last complete line, since events written but not yet marked would
// otherwise be written twice. A file that does not exist needs no repair and counts as success.
bool AnalyticsService::RepairExportFile(std::string& error) {
    const auto& file = settings_.exportFile;
    std::error_code ec;
    // Looks at the link itself rather than its target, so a dangling symlink counts as existing
    // and goes on to OpenPrivateFile.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return true;
    const int fd = OpenPrivateFile(file, O_RDWR, error);
    if (fd < 0) return false;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = std::strerror(errno);
        return false;
    }
    const long long size = info.st_size;
    // Only the tail matters: the last complete line says how far the export got.
    const long long tailStart = std::max(0LL, size - 65536);
    // A file of 100000 bytes is read from offset 34464, giving 65536 bytes; one of 65536 bytes or
    // fewer is read whole.
    std::string tail(static_cast<size_t>(size - tailStart), '\0');
    for (size_t done = 0; done < tail.size();) {
        // A read may return fewer bytes than asked, so the loop resumes at `done`. Zero bytes
        // means the file has become shorter since fstat.
        const ssize_t n = ::pread(fd, tail.data() + done, tail.size() - done, static_cast<off_t>(tailStart + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? std::strerror(errno) : "shorter than its size";
            return false;
        }
        done += static_cast<size_t>(n);
    }
    const auto lastNewline = tail.rfind('\n');
    // In a 50-byte file whose last newline is at index 39, `complete` is 40 and the 10 bytes after
    // it are cut.
    const long long complete = lastNewline == std::string::npos ? tailStart : tailStart + static_cast<long long>(lastNewline) + 1;
    if (complete < size) {
        Log::Warning(file.string() + ": dropped an unfinished last line (" + std::to_string(size - complete) + " bytes)");
        if (::ftruncate(fd, static_cast<off_t>(complete)) != 0) {
            error = std::strerror(errno);
            return false;
        }
    }
    if (lastNewline == std::string::npos) return true;
    // Leaving out the final newline lets the next search find the one before the last line. When
    // there is none, that line starts the tail.
    const std::string body = tail.substr(0, lastNewline);
    const std::string lastLine = body.substr(body.rfind('\n') == std::string::npos ? 0 : body.rfind('\n') + 1);
    // Exceptions are off here, so malformed text gives a discarded value instead of throwing.
    const auto last = AnalyticsEvent::FromJson(nlohmann::json::parse(lastLine, nullptr, false));
    // Ids are compared only within one install: a line written from another outbox says nothing
    // about how far this one got.
    if (last && last->installId == outbox_->InstallId()) outbox_->MarkExported(last->id);
    return true;
}

bool AnalyticsService::AppendToExportFile(const std::string& text, std::string& error) {
    if (!exportRepaired_) {
        if (!RepairExportFile(error)) return false;
        exportRepaired_ = true;
    }
    const int fd = OpenPrivateFile(settings_.exportFile, O_WRONLY | O_CREAT | O_APPEND, error);
    if (fd < 0) return false;
    bool written = true;
    for (size_t done = 0; written && done < text.size();) {
        // A write may accept only part of the text, so the loop resumes at `done`, and a call
        // interrupted by a signal is simply repeated.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? std::strerror(errno) : "nothing written";
            written = false;
        } else {
            done += static_cast<size_t>(n);
        }
    }
    ::close(fd);
    return written;
}

// Handles one chunk and returns true only when nothing is left to export. A full chunk returns
// false because more may follow: with exactly 1000 fresh events, the first call returns false and
// the next, finding none, returns true. Without an export file, events are only marked.
bool AnalyticsService::Export() {
    std::vector<AnalyticsEvent> fresh = outbox_->Read(false, kDeliveryChunk);
    if (fresh.empty()) return true;
    if (!settings_.exportFile.empty()) {
        std::string text;
        for (const AnalyticsEvent& e : fresh) text += e.ToJson().dump() + "\n";
        std::string error;
        if (!AppendToExportFile(text, error)) {
            // The events stay in the outbox; the next frame tries again. Said once, not every frame.
            if (!exportFailing_)
                Log::Error(EscapeText(settings_.exportFile.string()) + ": cannot export events (" + error +
                           "); they wait in the outbox");
            exportFailing_ = true;
            return false;
        }
        exportFailing_ = false;
    }
    // Marking comes after writing. If the run ends between the two, RepairExportFile recovers the
    // position from the file's last line; the reverse order could lose events from the file.
    const bool marked = outbox_->MarkExported(fresh.back().id);
    if (Trace::Enabled())
        Trace::Record("events.export", {{"count", fresh.size()}, {"first", fresh.front().id}, {"last", fresh.back().id}});
    return marked && fresh.size() < static_cast<size_t>(kDeliveryChunk);
}

// Takes one step per call: handles a finished transfer, counts down the retry wait, or starts the
// next batch. After an answer it returns, so the next batch waits for a later call.
void AnalyticsService::Upload(double realSeconds) {
    if (transfer_) {
        if (!transfer_->Done()) return;
        const HttpResponse response = transfer_->Response();
        transfer_.reset();
        if (response.Ok()) {
            outbox_->Remove(batch_);
            if (Trace::Enabled())
                Trace::Record("events.upload", {{"count", batch_.size()}, {"result", response.Describe()}, {"attempt", failedUploads_ + 1}});
            failedUploads_ = 0;
            retryWait_ = 0;
        } else {
            ++failedUploads_;
            // The wait doubles with each failure in a row up to the maximum: a base of 2 and a
            // maximum of 60 give 2, 4, 8, 16, 32, then 60 seconds.
            retryWait_ = std::min(settings_.retryMaxSeconds, settings_.retryBaseSeconds * std::pow(2.0, failedUploads_ - 1));
            Log::Warning("events upload to " + RedactedUrl(settings_.collectorUrl) + " failed (" + response.Describe() +
                         "); retry in " + std::to_string(static_cast<int>(std::ceil(retryWait_))) + " s");
            if (Trace::Enabled())
                Trace::Record("events.retry", {{"count", batch_.size()}, {"result", response.Describe()},
                                               {"failures", failedUploads_}, {"wait", retryWait_}});
        }
        batch_.clear();
        return;
    }
    if (retryWait_ > 0) {
        // Within a microsecond counts as over: sixty frames of 1/60 s make one second exactly.
        retryWait_ -= realSeconds;
        if (retryWait_ > 1e-6) return;
        retryWait_ = 0;
    }
    StartUpload(false);
}

// Sends the oldest step's output, events already exported, as one JSON line each. Callers must
// make sure no transfer is running: `batch_` has to be empty on entry, and the new transfer
// replaces `transfer_`.
void AnalyticsService::StartUpload(bool keepAlive) {
    const std::vector<AnalyticsEvent> batch = outbox_->Read(true, settings_.batchSize);
    if (batch.empty()) return;
    std::string lines;
    for (const AnalyticsEvent& e : batch) {
        // The size is counted before compression, and the first event is taken whatever its size,
        // so a keep-alive batch is never empty.
        std::string line = e.ToUploadJson().dump() + "\n";
        // A keep-alive request carries a small body: the batch ends before it would pass the limit.
        if (keepAlive && !batch_.empty() && lines.size() + line.size() > kKeepAliveBodyBytes) break;
        lines += line;
        batch_.push_back(e.id);
    }
    HttpRequest request;
    request.method = "POST";
    request.url = settings_.collectorUrl;
#if defined(__EMSCRIPTEN__)
    // The page has no zlib: its batches go as plain JSON lines.
    request.headers = {"Content-Type: application/x-ndjson"};
    request.body = std::move(lines);
#else
    request.headers = {"Content-Type: application/x-ndjson", "Content-Encoding: gzip"};
    request.body = Gzip(lines);
#endif
    request.timeoutSeconds = settings_.timeoutSeconds;
    request.keepAlive = keepAlive;
    transfer_ = HttpTransfer::Start(std::move(request));
}

// Does nothing while a transfer runs, because `batch_` belongs to it. Export runs first so that
// events recorded since the last frame can be included, and a pending retry wait is not consulted.
void AnalyticsService::SendLastBatch() {
    if (settings_.collectorUrl.empty() || transfer_) return;
    Export();
    StartUpload(true);
    if (transfer_ && Trace::Enabled()) Trace::Record("events.last_batch", {{"count", batch_.size()}});
}

void AnalyticsService::Pump(double realSeconds) {
    // Nothing recorded or uploading since the last frame found nothing waiting: no query.
    if (!workWaiting_ && !transfer_) return;
    // Skipped during a transfer or a retry wait, when the batch is still in the outbox. An empty
    // outbox lowers the flag, and later frames return at once until Record raises it.
    if (!transfer_ && retryWait_ <= 0 && outbox_->Count() == 0) {
        workWaiting_ = false;
        return;
    }
    const bool allExported = Export();
    if (settings_.collectorUrl.empty()) {
        // Exported is delivered. Without an export file (an outbox in memory or a read-only data
        // directory) delivered events stay in the outbox as the run's history, and once all are
        // exported nothing waits: the next frames ask the outbox nothing until an event comes.
        bool allRemoved = true;
        if (!settings_.exportFile.empty()) {
            std::vector<std::int64_t> ids;
            for (const AnalyticsEvent& e : outbox_->Read(true, kDeliveryChunk)) ids.push_back(e.id);
            // A full chunk means more exported events may remain, so the flag stays up and the
            // next frame removes another chunk.
            allRemoved = outbox_->Remove(ids) && ids.size() < static_cast<size_t>(kDeliveryChunk);
        }
        if (allExported && allRemoved) workWaiting_ = false;
        return;
    }
    Upload(realSeconds);
}

// Unscaled time is passed so that the retry wait does not follow the game's time scale.
void AnalyticsDelivery::OnAnimate() { AnalyticsService::Get().Pump(Time::UnscaledDeltaTime()); }

// Returns the events in file order and adds one problem for each line that is not an event, with
// its number counted from 1. Empty lines are skipped but still counted. A missing file gives no
// events and no problem.
std::vector<AnalyticsEvent> AnalyticsService::ReadExportFile(const std::filesystem::path& file, std::vector<std::string>& problems) {
    std::vector<AnalyticsEvent> events;
    // Looked at before it is opened: a FIFO or a device in its place would block or never end.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        if (std::filesystem::exists(file, ec)) problems.push_back(EscapeText(file.string()) + ": not a regular file");
        return events;
    }
    std::ifstream in(file, std::ios::binary);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty()) continue;
        const nlohmann::json doc = nlohmann::json::parse(line, nullptr, false);
        if (auto e = AnalyticsEvent::FromJson(doc)) events.push_back(std::move(*e));
        else problems.push_back(file.string() + ":" + std::to_string(number) + ": not an event record");
    }
    return events;
}

std::string AnalyticsService::Gzip(const std::string& data) {
#if defined(__EMSCRIPTEN__)
    return data;  // no zlib on the page: its uploads go uncompressed
#else
    z_stream zs{};
    // Window bits of 15 plus 16 make zlib write a gzip header and trailer, matching the
    // "Content-Encoding: gzip" header of the upload.
    deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // Sized for the worst case, so the single Z_FINISH call below can complete without growing the
    // buffer; `total_out` then trims it to the real length.
    std::string out(deflateBound(&zs, static_cast<uLong>(data.size())) + 32, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
#endif
}

}  // namespace engine
