/*
 * Stamps trace records and passes them to a single process-wide sink. One mutex covers the sink
 * and the cached stamp, and an atomic flag lets reporters skip the lock while tracing is off.
 * TraceCapture is a sink that stores copies under a mutex of its own.
 */
#include "engine/core/Trace.h"

#include <atomic>
#include <thread>

#include "engine/core/Engine.h"

namespace engine {

namespace {
struct TraceState {
    std::mutex mutex;
    TraceSink sink;
    std::atomic<bool> enabled{false};
    std::thread::id mainThread;
    double lastTime = 0;
    uint64_t lastFrame = 0;
};
TraceState& State() {
    static TraceState state;
    return state;
}
}  // namespace

TraceSink Trace::SetSink(TraceSink sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Whichever thread installs a sink counts as the main one from then on, so install from the
    // thread that ticks the engine.
    s.mainThread = std::this_thread::get_id();
    TraceSink previous = std::move(s.sink);
    s.sink = std::move(sink);
    s.enabled = static_cast<bool>(s.sink);
    return previous;
}

bool Trace::Enabled() { return State().enabled.load(std::memory_order_relaxed); }

void Trace::Record(std::string_view kind, nlohmann::json fields) {
    auto& s = State();
    if (!s.enabled.load(std::memory_order_relaxed)) return;
    std::lock_guard lock(s.mutex);
    // The flag was read without the lock, so the sink may have been removed since.
    if (!s.sink) return;
    // Other threads reuse the cached stamp, so they never read the engine's clock while it is
    // being advanced.
    if (std::this_thread::get_id() == s.mainThread && Engine::HasCurrent()) {
        const TimeState& time = Engine::Current().GetTime();
        s.lastTime = time.unscaledTime;
        s.lastFrame = time.frameCount;
    }
    TraceRecord record = TraceRecord::object();
    // Milliseconds of precision keep the lines short and the same on every machine.
    record["t"] = std::round(s.lastTime * 1000.0) / 1000.0;
    record["frame"] = s.lastFrame;
    record["kind"] = kind;
    if (fields.is_object())
        for (auto& [key, value] : fields.items()) {
            if (value.is_number_float()) value = std::round(value.get<double>() * 1e6) / 1e6;
            record[key] = std::move(value);
        }
    // Runs with the mutex held: a sink that calls Record or SetSink would deadlock.
    s.sink(record);
}

TraceCapture::TraceCapture() {
    previous_ = Trace::SetSink([this](const TraceRecord& record) {
        std::lock_guard lock(mutex_);
        records_.push_back(record);
    });
}

// SetSink waits for a record being delivered, so the lambda is done with the members before they
// are destroyed. Nested captures must end in reverse order.
TraceCapture::~TraceCapture() { Trace::SetSink(std::move(previous_)); }

std::vector<TraceRecord> TraceCapture::Records() const {
    std::lock_guard lock(mutex_);
    return records_;
}

std::vector<TraceRecord> TraceCapture::OfKind(std::string_view kind) const {
    std::lock_guard lock(mutex_);
    std::vector<TraceRecord> out;
    for (const auto& r : records_)
        if (r["kind"] == kind) out.push_back(r);
    return out;
}

void TraceCapture::Clear() {
    std::lock_guard lock(mutex_);
    records_.clear();
}

}  // namespace engine
