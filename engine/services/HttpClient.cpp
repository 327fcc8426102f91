#include "engine/services/HttpClient.h"

#include <string>
#include <thread>
#include <type_traits>

#if defined(__EMSCRIPTEN__)
namespace engine {
HttpResponse HttpTransfer::Perform(const HttpRequest&) { return {0, {}, "no HTTP client on this host"}; }
}  // namespace engine
#else
#include <curl/curl.h>
#include <dlfcn.h>

namespace engine {

namespace {

/// libcurl, opened when the first transfer starts: a run that never goes online (the tools, the
/// headless commands) loads none of it, and starts without its dozens of libraries. The header
/// gives the types; the functions come from the library the system has.
struct Curl {
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_perform) easyPerform = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;
    std::string error;  ///< why libcurl cannot be used; empty when it can
};

constexpr const char* kCurlLibrary = "libcurl.so.4";

const Curl& LoadCurl() {
    static const Curl curl = [] {
        Curl c;
        void* library = ::dlopen(kCurlLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* why = ::dlerror();
            c.error = std::string("cannot load ") + kCurlLibrary + " for HTTP transfers: " + (why ? why : "not found");
            return c;
        }
        bool missing = false;
        auto bind = [&](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(::dlsym(library, name));
            if (!function && !missing) {
                missing = true;
                c.error = std::string(kCurlLibrary) + " has no " + name;
            }
        };
        bind(c.globalInit, "curl_global_init");
        bind(c.easyInit, "curl_easy_init");
        bind(c.easySetopt, "curl_easy_setopt");
        bind(c.easyPerform, "curl_easy_perform");
        bind(c.easyGetinfo, "curl_easy_getinfo");
        bind(c.easyStrerror, "curl_easy_strerror");
        bind(c.easyCleanup, "curl_easy_cleanup");
        bind(c.slistAppend, "curl_slist_append");
        bind(c.slistFreeAll, "curl_slist_free_all");
        // Kept open for the life of the process; initialised once, before any transfer.
        if (!missing) c.globalInit(CURL_GLOBAL_DEFAULT);
        return c;
    }();
    return curl;
}

size_t Append(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

}  // namespace

HttpResponse HttpTransfer::Perform(const HttpRequest& request) {
    const Curl& c = LoadCurl();
    if (!c.error.empty()) return {0, {}, c.error};
    HttpResponse response;
    CURL* curl = c.easyInit();
    if (!curl) return {0, {}, "cannot start an HTTP transfer"};
    char errorText[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    for (const std::string& h : request.headers) headers = c.slistAppend(headers, h.c_str());
    c.easySetopt(curl, CURLOPT_URL, request.url.c_str());
    // Only what the settings may name: no redirect to another scheme, no other protocol.
    c.easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
    c.easySetopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    c.easySetopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    c.easySetopt(curl, CURLOPT_MAXREDIRS, 5L);
    c.easySetopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutSeconds * 1000));
    c.easySetopt(curl, CURLOPT_NOSIGNAL, 1L);  // time-outs without SIGALRM on a worker thread
    c.easySetopt(curl, CURLOPT_ERRORBUFFER, errorText);
    c.easySetopt(curl, CURLOPT_WRITEFUNCTION, &Append);
    c.easySetopt(curl, CURLOPT_WRITEDATA, &response.body);
    c.easySetopt(curl, CURLOPT_USERAGENT, "burrowfig/" BURROWFIG_VERSION);
    if (headers) c.easySetopt(curl, CURLOPT_HTTPHEADER, headers);
    if (request.method == "POST") {
        c.easySetopt(curl, CURLOPT_POST, 1L);
        c.easySetopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        c.easySetopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }
    const CURLcode code = c.easyPerform(curl);
    if (code != CURLE_OK) {
        response.error = errorText[0] ? errorText : c.easyStrerror(code);
        response.body.clear();
    } else if (request.url.rfind("file:", 0) != 0) {
        c.easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    }
    c.slistFreeAll(headers);
    c.easyCleanup(curl);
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
