#pragma once
// HTTP(S) and file:// requests with a time-out and a size cap, over libcurl, which the first
// network transfer opens (a system without it fails each one, saying so); file:// is read by the
// outside-file reader: a regular file only, never past the cap. A transfer runs on a worker thread so
// that no frame ever waits on the network; the frame loop polls `Done` and takes the response.
// `SetInline(true)` makes the current engine's transfers run inside `Start` instead (tests: the
// result is there on the next poll, in the same frame order every run). Without a connection (Reachability) a network
// request fails at once.
//
// On the web page an http(s) transfer is the browser's fetch (engine/host/web/WebHttpClient.cpp),
// with the same limits, answered at the start of a frame, never inside one.
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The largest answer a transfer keeps (1 MiB): a larger one fails, whatever the server or file
/// sends, so no answer fills the memory.
inline constexpr std::size_t kMaxResponseBytes = 1024 * 1024;

struct HttpRequest {
    std::string method = "GET";  ///< "GET" or "POST"
    std::string url;             ///< http://, https:// or file://; other schemes are refused
    std::vector<std::string> headers;  ///< "Name: value"
    std::string body;                  ///< sent with POST
    double timeoutSeconds = 10;        ///< the whole transfer, connecting included
    std::size_t maxResponseBytes = kMaxResponseBytes;  ///< a longer answer fails (TooLargeError)
    /// The page may go away before the answer comes: the browser sends it anyway (a keep-alive
    /// fetch, at most 64 kB of body). Hosts without a page ignore it.
    bool keepAlive = false;
};

struct HttpResponse {
    long status = 0;    ///< HTTP status; 0 for file:// and when nothing came back
    std::string body;
    std::string error;  ///< why the transfer failed (no answer, time-out); empty when an answer came

    /// An answer came and, for HTTP, with a 2xx status.
    bool Ok() const { return error.empty() && (status == 0 || (status >= 200 && status < 300)); }
    /// Text for logs: "HTTP 503", "HTTP 200" or the transfer error.
    std::string Describe() const;
};

/// The error of an answer longer than `maxBytes`: "the answer is larger than N bytes".
std::string TooLargeError(std::size_t maxBytes);

/// The URL as logs may show it: scheme and host only, no credentials, path or query
/// ("https://collector.example:8123/…").
std::string RedactedUrl(std::string_view url);

class HttpTransfer {
public:
    /// The error of a network request made while the device has no connection.
    static constexpr const char* kOffline = "no connection";
    /// Starts the request (on a worker thread unless inline mode is on).
    static std::shared_ptr<HttpTransfer> Start(HttpRequest request);
    /// Runs the request on the calling thread and returns its response.
    static HttpResponse Perform(const HttpRequest& request);

    bool Done() const { return done_.load(std::memory_order_acquire); }
    /// The response; only once Done.
    const HttpResponse& Response() const { return response_; }

    static void SetInline(bool runInline);

private:
    friend struct WebFetchAnswers;  // the page's fetch hands its answers over through it
    std::atomic<bool> done_{false};
    HttpResponse response_;
};

}  // namespace engine
