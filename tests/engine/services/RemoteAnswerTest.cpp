// What a server or a file:// URL answers is kept only up to the cap (1 MiB), and the time-out
// holds for the whole transfer: an answer that never ends, or ends too slowly, fails with its
// reason and keeps nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/HttpClient.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempDir.h"

namespace {

using engine::HttpRequest;
using engine::HttpTransfer;
using engine::kMaxResponseBytes;

// Leaves the method at its default and sends the request through HttpTransfer::Perform. The 30 s
// default is a backstop: an endless answer that the cap failed to stop would end with a different
// error text and not hang the run.
engine::HttpResponse Get(const std::string& url, double timeoutSeconds = 30) {
    HttpRequest request;
    request.url = url;
    request.timeoutSeconds = timeoutSeconds;
    return HttpTransfer::Perform(request);
}

TEST(RemoteAnswerTest, AnAnswerPastTheCapFailsAndKeepsNothing) {
    testing_support::LoopbackServer server;
    // Streams blocks until the client hangs up.
    server.server.Get("/endless", [](const httplib::Request&, httplib::Response& r) {
        r.set_chunked_content_provider("application/json", [](size_t, httplib::DataSink& sink) {
            // Sixteen blocks of 64 KiB make exactly 1 MiB, so the seventeenth takes the stream
            // past the cap. A chunked answer announces no length, so the client has to count what
            // arrives.
            static const std::string block(64 * 1024, ' ');
            return sink.write(block.data(), block.size());
        });
    });
    server.server.Get("/announced", [](const httplib::Request&, httplib::Response& r) {
        // One byte too many, 1048577, and this time the length is announced ahead of the body.
        r.set_content(std::string(kMaxResponseBytes + 1, ' '), "application/json");
    });
    server.server.Get("/full", [](const httplib::Request&, httplib::Response& r) {
        r.set_content(std::string(kMaxResponseBytes, ' '), "application/json");
    });
    testing_support::TempDir dir;
    const auto big = dir.path / "big.json";
    { std::ofstream touch(big); }
    // resize_file needs an existing file, so the scoped stream above creates it and closes it
    // first.
    std::filesystem::resize_file(big, kMaxResponseBytes + 1);

    struct Case {
        const char* what;
        std::string url;
    };
    const std::vector<Case> cases = {
        {"an endless stream", server.Url("/endless")},
        {"a length past the cap", server.Url("/announced")},
        {"a file past the cap", "file://" + big.string()},
        {"an endless device", "file:///dev/zero"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const engine::HttpResponse answer = Get(c.url);
        EXPECT_FALSE(answer.Ok());
        // The device is refused for its kind, since its size says nothing about how much it
        // yields. The other three cases share one message, whether the size was announced, counted
        // or read from disk.
        EXPECT_EQ(answer.error, c.url.starts_with("file:///dev") ? "cannot read /dev/zero: not a regular file"
                                                                 : "the answer is larger than 1048576 bytes");
        EXPECT_EQ(answer.body.size(), 0u);
    }
    // The boundary from the other side: 1048576 bytes pass and 1048577 fail.
    const engine::HttpResponse full = Get(server.Url("/full"));
    EXPECT_TRUE(full.Ok()) << full.error;
    EXPECT_EQ(full.body.size(), kMaxResponseBytes) << "an answer of the cap itself is taken";
}

TEST(RemoteAnswerTest, TheTimeOutEndsAnAnswerThatTricklesOnForEver) {
    testing_support::LoopbackServer server;
    // A byte every 20 ms: never past the cap, never finished.
    server.server.Get("/trickle", [](const httplib::Request&, httplib::Response& r) {
        r.set_chunked_content_provider("application/json", [](size_t, httplib::DataSink& sink) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return sink.write(" ", 1);
        });
    });
    // In half a second about 25 bytes arrive, far below the cap. A byte comes every 20 ms, so a
    // limit on silence alone would not fire; the limit has to cover the whole transfer.
    const engine::HttpResponse answer = Get(server.Url("/trickle"), 0.5);
    EXPECT_FALSE(answer.Ok());
    EXPECT_NE(answer.error.find("timed out"), std::string::npos) << answer.error;
    EXPECT_TRUE(answer.body.empty());
}

TEST(RemoteAnswerTest, AFileUrlNamesALocalPathOnly) {
    testing_support::TempDir dir;
    // The temporary stream is closed at the end of this statement, so the content is on disk
    // before the first fetch. The space in the name makes the URLs below depend on %20 being
    // decoded.
    std::ofstream(dir.path / "my values.json") << R"({"a": 1})";
    struct Case {
        std::string url;
        std::string body, error;
    };
    // An empty host and localhost both mean this machine, while another host is an error even
    // though a path follows it. Failing cases expect an empty body along with the exact reason.
    const std::vector<Case> cases = {
        {"file://" + dir.path.string() + "/my%20values.json", R"({"a": 1})", ""},
        {"file://localhost" + dir.path.string() + "/my%20values.json", R"({"a": 1})", ""},
        {"file://elsewhere.example/values.json", "", "a file:// URL names a path on this machine (file:///path)"},
        {"file://" + dir.path.string() + "/none.json", "",
         "cannot read " + dir.path.string() + "/none.json: No such file or directory"},
        {"ftp://127.0.0.1/values.json", "", "only http://, https:// and file:// URLs are fetched"},
    };
    for (const Case& c : cases) {
        const engine::HttpResponse answer = Get(c.url);
        EXPECT_EQ(answer.body, c.body) << c.url;
        EXPECT_EQ(answer.error, c.error) << c.url;
    }
    // The file exists and was read above, so the method alone is what gets this request refused.
    HttpRequest upload;
    upload.method = "POST";
    upload.url = "file://" + dir.path.string() + "/my%20values.json";
    EXPECT_EQ(HttpTransfer::Perform(upload).error, "a file:// URL can only be read")
        << "an upload there never passes for delivered";
}

}  // namespace
