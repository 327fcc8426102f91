#include "engine/services/HttpClient.h"

#include <optional>
#include <string_view>
#include <thread>
#include <type_traits>

#include "engine/core/Engine.h"
#include "engine/core/OutsideFile.h"
#include "engine/core/TextEscape.h"
#include "engine/platform/Reachability.h"

namespace engine {
namespace {
/// Sends an http(s) request: the host's own client. Every client keeps the request's limits: at
/// most `maxResponseBytes` of answer (a longer one fails with TooLargeError and keeps nothing) and
/// `timeoutSeconds` for the whole transfer.
HttpResponse PerformHttp(const HttpRequest& request);
}  // namespace
}  // namespace engine

#if defined(__EMSCRIPTEN__)
namespace engine {
namespace {
// The page's http(s) requests are the browser's fetch, which never answers on the calling thread:
// HttpTransfer::Start (engine/host/web/WebHttpClient.cpp) is the only way there.
HttpResponse PerformHttp(const HttpRequest&) { return {0, {}, "the page fetches only through HttpTransfer::Start"}; }
}  // namespace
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

struct Body {
    std::string& text;
    std::size_t maxBytes;
    bool tooLarge = false;
};

size_t Append(char* data, size_t size, size_t count, void* out) {
    Body& body = *static_cast<Body*>(out);
    if (size * count > body.maxBytes - body.text.size()) {
        body.tooLarge = true;
        return 0;  // ends the transfer
    }
    body.text.append(data, size * count);
    return size * count;
}

HttpResponse PerformHttp(const HttpRequest& request) {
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
    c.easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    c.easySetopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    c.easySetopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    c.easySetopt(curl, CURLOPT_MAXREDIRS, 5L);
    c.easySetopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutSeconds * 1000));
    c.easySetopt(curl, CURLOPT_NOSIGNAL, 1L);  // time-outs without SIGALRM on a worker thread
    c.easySetopt(curl, CURLOPT_ERRORBUFFER, errorText);
    Body body{response.body, request.maxResponseBytes};
    c.easySetopt(curl, CURLOPT_WRITEFUNCTION, &Append);
    c.easySetopt(curl, CURLOPT_WRITEDATA, &body);
    // An answer that announces its length is refused before its body comes.
    c.easySetopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxResponseBytes));
    c.easySetopt(curl, CURLOPT_USERAGENT, "burrowfig/" BURROWFIG_VERSION);
    if (headers) c.easySetopt(curl, CURLOPT_HTTPHEADER, headers);
    if (request.method == "POST") {
        c.easySetopt(curl, CURLOPT_POST, 1L);
        c.easySetopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        c.easySetopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }
    const CURLcode code = c.easyPerform(curl);
    if (body.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        response.error = TooLargeError(request.maxResponseBytes);
        response.body.clear();
    } else if (code != CURLE_OK) {
        response.error = errorText[0] ? errorText : c.easyStrerror(code);
        response.body.clear();
    } else {
        c.easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    }
    c.slistFreeAll(headers);
    c.easyCleanup(curl);
    return response;
}

}  // namespace

}  // namespace engine
#endif

namespace engine {

namespace {
/// Whether the current engine's transfers run inside Start.
struct InlineTransfers : Subsystem {
    bool on = false;
};
bool RunInline() {
    const Engine* engine = Engine::CurrentOrNull();
    const InlineTransfers* transfers = engine ? engine->GetSubsystem<InlineTransfers>() : nullptr;
    return transfers && transfers->on;
}
}  // namespace

std::string RedactedUrl(std::string_view url) {
    const auto scheme = url.find("://");
    if (scheme == std::string_view::npos) return "(not a URL)";
    std::string_view rest = url.substr(scheme + 3);
    std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    // Must be worked out before the credentials are cut off, which shortens host and would make
    // every such URL seem to have a path.
    const bool more = host.size() < rest.size();
    if (const auto at = host.rfind('@'); at != std::string_view::npos) host = host.substr(at + 1);
    return std::string(url.substr(0, scheme + 3)) + std::string(host) + (more ? "/…" : "");
}

std::string TooLargeError(std::size_t maxBytes) { return "the answer is larger than " + std::to_string(maxBytes) + " bytes"; }

namespace {

/// The local path of a file:// URL ("file:///path" or "file://localhost/path", %XX decoded), or
/// none when it names another host or no absolute path.
std::optional<std::string> FileUrlPath(std::string_view url) {
    url.remove_prefix(std::string_view("file://").size());
    if (url.starts_with("localhost/")) url.remove_prefix(std::string_view("localhost").size());
    if (!url.starts_with('/')) return std::nullopt;
    url = url.substr(0, url.find_first_of("?#"));
    std::string path;
    for (size_t i = 0; i < url.size(); ++i) {
        if (url[i] != '%') {
            path += url[i];
            continue;
        }
        auto hex = [](char c) {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        if (i + 2 >= url.size() || hex(url[i + 1]) < 0 || hex(url[i + 2]) < 0) return std::nullopt;
        const char c = static_cast<char>(hex(url[i + 1]) * 16 + hex(url[i + 2]));
        if (c == '\0') return std::nullopt;
        path += c;
        i += 2;
    }
    return path;
}

HttpResponse ReadFileUrl(const HttpRequest& request) {
    const std::optional<std::string> path = FileUrlPath(request.url);
    if (!path) return {0, {}, "a file:// URL names a path on this machine (file:///path)"};
    OutsideFileText file = ReadOutsideFile(*path, request.maxResponseBytes);
    if (file.failure == OutsideFileText::Failure::TooLarge) return {0, {}, TooLargeError(request.maxResponseBytes)};
    if (!file.Ok()) return {0, {}, "cannot read " + EscapeText(*path) + ": " + file.error};
    return {0, std::move(file.text), {}};
}

}  // namespace

HttpResponse HttpTransfer::Perform(const HttpRequest& request) {
    if (request.url.starts_with("file://")) {
        // Nothing is delivered to a file: an upload there must not pass for one that arrived.
        if (request.method != "GET") return {0, {}, "a file:// URL can only be read"};
        return ReadFileUrl(request);
    }
    if (!request.url.starts_with("http://") && !request.url.starts_with("https://"))
        return {0, {}, "only http://, https:// and file:// URLs are fetched"};
    return PerformHttp(request);
}

std::string HttpResponse::Describe() const {
    if (!error.empty()) return error;
    // Status 0 without an error means a file was read.
    return status ? "HTTP " + std::to_string(status) : "read";
}

void HttpTransfer::SetInline(bool value) { Engine::Current().GetOrAddSubsystem<InlineTransfers>().on = value; }

#if !defined(__EMSCRIPTEN__)
std::shared_ptr<HttpTransfer> HttpTransfer::Start(HttpRequest request) {
    auto transfer = std::make_shared<HttpTransfer>();
    // Without a connection a network request fails at once, as the device's own would; a file
    // still reads.
    if (!request.url.starts_with("file://") && !Reachability::IsConnected()) {
        transfer->response_.error = kOffline;
        transfer->done_.store(true, std::memory_order_release);
        return transfer;
    }
    if (RunInline()) {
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
#endif

}  // namespace engine
