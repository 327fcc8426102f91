#include "engine/services/HttpClient.h"

#include <mutex>
#include <thread>

#include "engine/platform/Reachability.h"

#if defined(__EMSCRIPTEN__)
namespace engine {
HttpResponse HttpTransfer::Perform(const HttpRequest&) { return {0, {}, "no HTTP client on this host"}; }
}  // namespace engine
#else
#include <curl/curl.h>

namespace engine {

namespace {

std::once_flag curlInit;

size_t Append(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

}  // namespace

HttpResponse HttpTransfer::Perform(const HttpRequest& request) {
    std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    HttpResponse response;
    CURL* curl = curl_easy_init();
    if (!curl) return {0, {}, "cannot start an HTTP transfer"};
    char errorText[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    for (const std::string& h : request.headers) headers = curl_slist_append(headers, h.c_str());
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    // Only what the settings may name: no redirect to another scheme, no other protocol.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutSeconds * 1000));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // time-outs without SIGALRM on a worker thread
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "burrowfig/" BURROWFIG_VERSION);
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (request.method == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }
    const CURLcode code = curl_easy_perform(curl);
    if (code != CURLE_OK) {
        response.error = errorText[0] ? errorText : curl_easy_strerror(code);
        response.body.clear();
    } else if (request.url.rfind("file:", 0) != 0) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return response;
}

}  // namespace engine
#endif

namespace engine {

namespace {
std::atomic<bool> runInline{false};
}

std::string RedactedUrl(std::string_view url) {
    const auto scheme = url.find("://");
    if (scheme == std::string_view::npos) return "(not a URL)";
    std::string_view rest = url.substr(scheme + 3);
    std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    const bool more = host.size() < rest.size();
    if (const auto at = host.rfind('@'); at != std::string_view::npos) host = host.substr(at + 1);
    return std::string(url.substr(0, scheme + 3)) + std::string(host) + (more ? "/…" : "");
}

std::string HttpResponse::Describe() const {
    if (!error.empty()) return error;
    return status ? "HTTP " + std::to_string(status) : "read";
}

void HttpTransfer::SetInline(bool value) { runInline = value; }

std::shared_ptr<HttpTransfer> HttpTransfer::Start(HttpRequest request) {
    auto transfer = std::make_shared<HttpTransfer>();
    // Without a connection a network request fails at once, as the device's own would; a file
    // still reads.
    if (!request.url.starts_with("file://") && !Reachability::IsConnected()) {
        transfer->response_.error = kOffline;
        transfer->done_.store(true, std::memory_order_release);
        return transfer;
    }
#if defined(__EMSCRIPTEN__)
    const bool inlineHere = true;  // no worker threads on the page (and no client: Perform says so)
#else
    const bool inlineHere = runInline;
#endif
    if (inlineHere) {
        transfer->response_ = Perform(request);
        transfer->done_.store(true, std::memory_order_release);
        return transfer;
    }
    // The thread owns a share of the transfer: a caller that drops it (a scene change, a quit)
    // never waits for the network, and the thread never writes to freed memory.
    std::thread([transfer, request = std::move(request)] {
        transfer->response_ = Perform(request);
        transfer->done_.store(true, std::memory_order_release);
    }).detach();
    return transfer;
}

}  // namespace engine
