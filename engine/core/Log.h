#pragma once
// The engine's log: three levels, written to stderr and, once opened, to a log file. Safe to call
// from any thread; lines are written whole and in the order their calls took the lock. A line
// logged again and again (every frame, say) goes to the file once, then as a count of its repeats
// when another line comes, the file closes, or each minute; stderr, captures and the trace get
// every line.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// "info", "warning" or "error": the tag shown in brackets before each line.
std::string_view LogLevelName(LogLevel level);

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;  ///< exactly as passed, without the level tag

    bool operator==(const LogLine&) const = default;
};

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    /// Appends every later line to the file at path (created if missing), flushed line by line.
    /// Replaces a file opened before. On failure logs an error and returns false.
    static bool OpenFile(const std::filesystem::path& path);
    /// Stops writing to the log file; lines still go to stderr.
    static void CloseFile();
    /// Turns writing to stderr on (the default) or off. The log file and captures are unaffected.
    static void SetEcho(bool echo);
    /// Lines below `lowest` are kept off stderr (Info, the default, echoes everything); the log
    /// file and captures still get them.
    static void SetEchoLevel(LogLevel lowest);

    /// Seconds between the counts of a line repeated without end.
    static constexpr double kRepeatCountSeconds = 60;
    /// Seconds on a steady clock; the file's repeat counts read it. Returns the previous clock.
    using Clock = std::function<double()>;
    static Clock SetClock(Clock clock);

    Log() = delete;
};

/// Records every line logged while it is alive, for tests. Captures may nest; each sees every line.
class LogCapture {
public:
    /// With echo false (the default) lines are kept off stderr while any such capture is alive.
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Copy of the lines recorded so far, oldest first.
    std::vector<LogLine> Lines() const;
    /// Whether a line with exactly this level and text was recorded.
    bool Contains(LogLevel level, std::string_view text) const;
    /// Whether a failed check (BF_FAIL_IF, engine/core/Check.h) logged this text, from any place.
    bool ContainsFailure(std::string_view text) const;
    /// How many recorded lines have exactly this text, at any level.
    int Count(std::string_view text) const;
    void Clear();

private:
    friend class Log;
    bool echo_;
    std::vector<LogLine> lines_;  // guarded by the log's lock
};

}  // namespace engine
