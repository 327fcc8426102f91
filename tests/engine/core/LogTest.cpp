/*
 * Checks what the log delivers to its three outlets: captures held in memory, a log file and
 * stderr. Captures are compared line by line with what was logged, while the file and the
 * redirected stderr are read back as plain text with a level tag before each line. The file outlet
 * also folds repeated lines into counts, which a test clock makes predictable. The log's file,
 * clock and echo switch are shared by the whole process, so each test that changes one puts it
 * back.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

using testing_support::TempDir;

// Binary mode keeps line ends as they are on disk. A file that cannot be opened reads as empty
// text.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Sends fd 2 to a file while alive, so a test can read what reached stderr.
class StderrToFile {
public:
    explicit StderrToFile(const std::filesystem::path& path) : path_(path) {
        // Text still buffered belongs to the old target and must leave before fd 2 is switched.
        std::fflush(stderr);
        // A duplicate keeps the real stderr reachable while fd 2 points to the file.
        saved_ = ::dup(2);
        // Mode "w" empties the file, so a case that reuses the path does not see the previous
        // one's output.
        std::FILE* file = std::fopen(path.c_str(), "w");
        ::dup2(::fileno(file), 2);
        // After dup2, fd 2 holds the file open by itself, so the stream that opened it can go.
        std::fclose(file);
    }
    ~StderrToFile() { Restore(); }
    // Ends the redirection before reading, so later stderr output is no longer caught.
    std::string Text() {
        Restore();
        return ReadFile(path_);
    }

private:
    void Restore() {
        // Lets the destructor run after Text() without restoring and closing a second time.
        if (saved_ < 0) return;
        // Must come while fd 2 is still the file, or the last buffered text would go to the real
        // stderr.
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        saved_ = -1;
    }
    std::filesystem::path path_;
    int saved_ = -1;
};

TEST(LogCaptureTest, RecordsExactTextAndLevel) {
    LogCapture capture;
    Log::Info("level ++");
    Log::Warning("==> no connection");
    Log::Error("  spaced  ");
    Log::Info("level ++");

    const std::vector<LogLine> expected = {{LogLevel::Info, "level ++"},
                                           {LogLevel::Warning, "==> no connection"},
                                           {LogLevel::Error, "  spaced  "},
                                           {LogLevel::Info, "level ++"}};
    EXPECT_EQ(capture.Lines(), expected);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "==> no connection"));
    EXPECT_FALSE(capture.Contains(LogLevel::Error, "==> no connection"));
    // Matching takes the whole text, spaces included: "spaced" does not find "  spaced  ", and
    // "level" does not count "level ++".
    EXPECT_FALSE(capture.Contains(LogLevel::Error, "spaced"));
    EXPECT_EQ(capture.Count("level ++"), 2);
    EXPECT_EQ(capture.Count("level"), 0);

    // Clear drops the recorded lines only; the capture goes on recording.
    capture.Clear();
    EXPECT_TRUE(capture.Lines().empty());
    Log::Error("完成!");
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "完成!"));
}

TEST(LogCaptureTest, NestedCapturesEachSeeLinesFromTheirLifetime) {
    LogCapture outer;
    Log::Info("before");
    {
        LogCapture inner;
        Log::Info("during");
        EXPECT_EQ(inner.Lines(), (std::vector<LogLine>{{LogLevel::Info, "during"}}));
    }
    Log::Info("after");
    EXPECT_EQ(outer.Count("before") + outer.Count("during") + outer.Count("after"), 3);
}

TEST(LogCaptureTest, LinesFromManyThreadsAreAllKeptWhole) {
    TempDir dir;
    const auto file = dir.path / "threads.log";
    ASSERT_TRUE(Log::OpenFile(file));
    constexpr int kThreads = 8, kLines = 500;
    {
        LogCapture capture;
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([t] {
                // Each line its own, so that the file keeps every one (repeats are counted).
                for (int i = 0; i < kLines; ++i)
                    Log::Info("thread " + std::to_string(t) + " line " + std::to_string(i));
            });
        for (auto& thread : threads) thread.join();
        // The first and last line of each thread are looked up one by one; the total of 8 * 500 =
        // 4000 then covers the rest.
        for (int t = 0; t < kThreads; ++t)
            for (int i : {0, kLines - 1})
                EXPECT_EQ(capture.Count("thread " + std::to_string(t) + " line " + std::to_string(i)), 1);
        EXPECT_EQ(capture.Lines().size(), size_t(kThreads * kLines));
    }
    Log::CloseFile();

    std::istringstream lines(ReadFile(file));
    int count = 0;
    // Lines torn or run together by two threads would break the prefix or change the count.
    for (std::string line; std::getline(lines, line); ++count)
        ASSERT_TRUE(line.starts_with("[info] thread ") && line.find(" line ") != std::string::npos) << line;
    EXPECT_EQ(count, kThreads * kLines);
}

TEST(LogFileTest, AppendsTaggedLinesUntilClosed) {
    TempDir dir;
    const auto file = dir.path / "game.log";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // log opens the file and has to append to it.
    std::ofstream(file) << "earlier run\n";
    LogCapture quiet;

    ASSERT_TRUE(Log::OpenFile(file));
    Log::Info("one");
    // Each line is flushed as it is written, so a crash right after loses nothing.
    EXPECT_EQ(ReadFile(file), "earlier run\n[info] one\n");
    Log::Warning("two");
    Log::Error("three");
    Log::CloseFile();
    Log::Info("not in the file");

    EXPECT_EQ(ReadFile(file), "earlier run\n[info] one\n[warning] two\n[error] three\n");
}

TEST(LogFileTest, ALineRepeatedEveryFrameIsWrittenOnceThenCountedWhenAnotherComesAndEveryMinute) {
    TempDir dir;
    const auto file = dir.path / "game.log";
    double now = 1000;
    // The clock reads now by reference and SetClock hands back the former one, which must be
    // restored before now goes out of scope.
    const Log::Clock saved = Log::SetClock([&] { return now; });
    LogCapture capture;
    ASSERT_TRUE(Log::OpenFile(file));
    auto everyFrame = [&](const char* text, int seconds) {
        for (int frame = 0; frame < seconds * 8; ++frame) {  // eight frames a second, exact in binary
            Log::Info(text);
            now += 0.125;
        }
    };
    // The first of the 80 lines is written and the other 79 are only counted; that count is
    // written when the next different line arrives.
    everyFrame("No internet", 10);  // 80 lines in 10 s
    Log::Warning("No internet");  // another level is another line
    Log::Info("back online");
    everyFrame("No internet", 130);  // counted at each minute, the rest when the file closes
    Log::CloseFile();
    Log::SetClock(saved);

    EXPECT_EQ(ReadFile(file),
              "[info] No internet\n[info] No internet (79 more times)\n[warning] No internet\n[info] back online\n"
              "[info] No internet\n[info] No internet (480 more times)\n[info] No internet (480 more times)\n"
              "[info] No internet (79 more times)\n");
    EXPECT_EQ(capture.Count("No internet"), 80 + 1 + 1040) << "captures (and stderr, the trace) get every line";
}

TEST(LogFileTest, UnopenableFileIsReportedAndLoggingGoesOn) {
    TempDir dir;
    LogCapture capture;
    // The parent directory does not exist, so the file cannot be created.
    const auto file = dir.path / "missing" / "game.log";
    EXPECT_FALSE(Log::OpenFile(file));
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].level, LogLevel::Error);
    EXPECT_NE(capture.Lines()[0].text.find(file.string()), std::string::npos);
    Log::Info("still works");
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "still works"));
}

TEST(LogEchoTest, StderrGetsTaggedLinesUnlessSilenced) {
    TempDir dir;
    // Stderr gets a line only when both the global echo and the capture allow it, but the capture
    // records all three lines in every case.
    struct Case {
        const char* name;
        bool echo;
        bool captureEchoes;
        std::string expected;
    };
    const Case cases[] = {
        {"echo on", true, true, "[info] a\n[warning] b\n[error] c\n"},
        {"echo off", false, true, ""},
        {"silent capture", true, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::SetEcho(c.echo);
        std::string text;
        {
            LogCapture capture(c.captureEchoes);
            StderrToFile redirect(dir.path / "stderr.txt");
            Log::Info("a");
            Log::Warning("b");
            Log::Error("c");
            text = redirect.Text();
            EXPECT_EQ(capture.Lines().size(), 3u);
        }
        // The switch is global, so it is turned on again before the check, ready for later cases
        // and tests.
        Log::SetEcho(true);
        EXPECT_EQ(text, c.expected);
    }
}

}  // namespace
}  // namespace engine
