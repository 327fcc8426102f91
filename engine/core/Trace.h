#pragma once
// The trace: one record per thing the app did that a flow check cares about (a scene load step, a
// screen opened, a clip played, a sound, a vibration, a log line, a time-scale change, a
// preference write). Every subsystem and service reports here; one sink at a time receives the
// records (the headless app driver writes them as JSON lines). Without a sink, `Record` costs one
// check and builds nothing: callers test `Trace::Enabled()` before assembling fields.
//
// A record is a JSON object: "t" (real seconds since start), "frame" (the frame number), "kind"
// (what happened, for example "screen.opened"), then the reporter's own fields.
#include <cmath>
#include <functional>
#include <mutex>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

/// A record, its keys in the order written ("t", "frame", "kind", then the reporter's).
using TraceRecord = nlohmann::ordered_json;
/// Receives each record whole. Called on the reporting thread, one record at a time.
using TraceSink = std::function<void(const TraceRecord& record)>;

class Trace {
public:
    /// Installs the sink (an empty one turns tracing off) and returns the previous one.
    static TraceSink SetSink(TraceSink sink);
    static bool Enabled();
    /// Stamps the record with time, frame and kind and hands it to the sink. `fields` must be a
    /// JSON object (or null for none); numbers with a fraction are rounded to 6 decimals so that
    /// records read the same on every machine. Records from a thread other than the main one
    /// carry the time and frame of the main thread's latest frame.
    static void Record(std::string_view kind, nlohmann::json fields = nullptr);

    Trace() = delete;
};

/// Collects records while alive (tests); restores the previous sink when it goes.
class TraceCapture {
public:
    TraceCapture();
    ~TraceCapture();
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    std::vector<TraceRecord> Records() const;
    /// The records of one kind, in order.
    std::vector<TraceRecord> OfKind(std::string_view kind) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<TraceRecord> records_;
    TraceSink previous_;
};

}  // namespace engine
