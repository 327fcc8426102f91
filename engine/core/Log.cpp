/*
 * Passes each log line, under one mutex, to the live captures, to stderr and to the log file, and
 * after releasing the mutex to the trace. The shared state sits in one LogState, where captures
 * register on construction and leave on destruction. The file side remembers its last line and
 * counts repeats instead of writing them; a different line, a change of file or a close first
 * writes the pending count.
 */
#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "engine/core/Trace.h"

namespace engine {
namespace {

struct LogState {
    // Guards every other field here and the recorded lines of each capture.
    std::mutex mutex;
    std::FILE* file = nullptr;
    bool echo = true;
    LogLevel echoFrom = LogLevel::Info;
    // Not owned: each capture adds itself and takes itself out in its destructor.
    std::vector<LogCapture*> captures;
    // The file's last line and how many times it came again since it (or its last count) was
    // written; a line logged every frame is written once, then counted.
    std::string lastFileLine;
    LogLevel lastFileLevel = LogLevel::Info;
    // Kept apart from lastFileLine, which ends in a newline, so that the count can follow the text
    // on the same line.
    std::string lastFileText;
    int repeats = 0;
    // Clock reading when the last line or count was written; the repeat interval runs from here.
    double countedSince = 0;
    Log::Clock clock = [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
};

// Never destroyed, so that lines logged while other statics are torn down still work.
LogState& State() {
    static LogState* state = new LogState;
    return *state;
}

void WriteLine(std::FILE* out, std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), out);
    // Flushing each line hands it to the system at once, so a crash of the process does not lose
    // it.
    std::fflush(out);
}

/// Writes how many times the file's last line came again, if it did. Called under the lock.
void WriteRepeats(LogState& state) {
    if (!state.file || state.repeats == 0) return;
    // "tick" logged four times at Info is written once and leaves repeats at 3, so this adds
    // "[info] tick (3 more times)".
    WriteLine(state.file, "[" + std::string(LogLevelName(state.lastFileLevel)) + "] " + state.lastFileText + " (" +
                              std::to_string(state.repeats) + " more times)\n");
    state.repeats = 0;
    state.countedSince = state.clock();
}

void WriteToFile(LogState& state, LogLevel level, std::string_view text, const std::string& line) {
    if (!state.file) return;
    // The line includes its level tag, so the same text at another level counts as a new line.
    if (line == state.lastFileLine) {
        ++state.repeats;
        // The time is checked only when a repeat arrives: one 59 seconds in just raises the count,
        // one at 60 writes it. The remembered line stays, so later repeats are counted from zero
        // again.
        if (state.clock() - state.countedSince >= Log::kRepeatCountSeconds) WriteRepeats(state);
        return;
    }
    // The count belongs to the previous line, so it must be written before this one and before the
    // remembered level and text are replaced.
    WriteRepeats(state);
    WriteLine(state.file, line);
    state.lastFileLine = line;
    state.lastFileLevel = level;
    state.lastFileText = std::string(text);
    state.countedSince = state.clock();
}

// Must run while state.file is still the old file, so that the count lands there. Clearing the
// line makes the next one be written in full, even if it equals the last line of the old file.
void ForgetLastFileLine(LogState& state) {
    WriteRepeats(state);
    state.lastFileLine.clear();
    state.repeats = 0;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    std::string line;
    // The longest tag, "[warning] ", takes 10 characters and the newline one more, so 12 spare
    // bytes spare a second allocation.
    line.reserve(text.size() + 12);
    line.append("[").append(LogLevelName(level)).append("] ").append(text).append("\n");

    LogState& state = State();
    {
        std::lock_guard lock(state.mutex);
        bool echo = state.echo && level >= state.echoFrom;
        // One silent capture is enough to keep the line off stderr, but the loop goes on so that
        // every capture records it.
        for (LogCapture* capture : state.captures) {
            capture->lines_.push_back({level, std::string(text)});
            echo = echo && capture->echo_;
        }
        if (echo) WriteLine(stderr, line);
        WriteToFile(state, level, text, line);
    }
    // The lock is released by now, so a log call made from within the trace would not deadlock.
    if (Trace::Enabled()) Trace::Record("log", {{"level", LogLevelName(level)}, {"text", text}});
}

bool Log::OpenFile(const std::filesystem::path& path) {
    // Readable by the player only; a symbolic link is not followed.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    struct stat info {};
    // The mode given to open counts only for a file it creates, so an existing file loses its
    // group and other bits here: 0644 & 0700 gives 0600.
    if (fd >= 0 && ::fstat(fd, &info) == 0 && (info.st_mode & 0077) != 0)
        ::fchmod(fd, info.st_mode & 0700);  // an older log
    // From here a successful stream owns fd, and fclose closes both.
    std::FILE* file = fd < 0 ? nullptr : ::fdopen(fd, "a");
    if (!file) {
        // Saved first, because close may change errno. Error takes the log's lock itself, so it
        // has to run before this method locks; a file opened earlier stays in use.
        const int error = errno;
        if (fd >= 0) ::close(fd);
        Error("Cannot open log file " + path.string() + ": " + std::strerror(error));
        return false;
    }
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    ForgetLastFileLine(state);
    if (state.file) std::fclose(state.file);
    state.file = file;
    return true;
}

void Log::CloseFile() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    ForgetLastFileLine(state);
    if (state.file) std::fclose(state.file);
    state.file = nullptr;
}

// The clock is called with the log's lock held, so it must not log anything itself.
Log::Clock Log::SetClock(Clock clock) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    Clock previous = std::move(state.clock);
    state.clock = std::move(clock);
    return previous;
}

void Log::SetEcho(bool echo) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.echo = echo;
}

void Log::SetEchoLevel(LogLevel lowest) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.echoFrom = lowest;
}

LogCapture::LogCapture(bool echo) : echo_(echo) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.captures.push_back(this);
}

LogCapture::~LogCapture() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // Holding the lock ensures that no Write is still adding to this capture; its lines are
    // destroyed only after this body ends.
    std::erase(state.captures, this);
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(State().mutex);
    return lines_;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(State().mutex);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& line) { return line.level == level && line.text == text; });
}

// Looks for the text followed by " (", anything, and ")": for "bad size", the line "bad size
// (a.cpp:3)" matches and plain "bad size" does not. The length test leaves room for at least "
// ()".
bool LogCapture::ContainsFailure(std::string_view text) const {
    std::lock_guard lock(State().mutex);
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& line) {
        const std::string_view t = line.text;
        return line.level == LogLevel::Error && t.size() > text.size() + 2 && t.starts_with(text) &&
               t.substr(text.size()).starts_with(" (") && t.ends_with(")");
    });
}

int LogCapture::Count(std::string_view text) const {
    std::lock_guard lock(State().mutex);
    return static_cast<int>(
        std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& line) { return line.text == text; }));
}

// The capture stays registered and goes on recording.
void LogCapture::Clear() {
    std::lock_guard lock(State().mutex);
    lines_.clear();
}

}  // namespace engine
