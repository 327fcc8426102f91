// The page's HTTP client: each http(s) transfer is a fetch made by WebHttp.js. The browser answers
// between frames; the answers wait there and are handed over at the start of the next frame
// (burrowfig_http_deliver, called by the web host), so a frame never sees a transfer finish
// halfway through. The limits are the desktop's: the whole transfer inside its time-out, at most
// `maxResponseBytes` of answer, redirects followed (by the browser: to http(s) only, at most 20
// of them where the desktop stops at 5). A file:// URL reads the page's own file system, at once,
// as on the desktop.
#include <emscripten/emscripten.h>

#include <map>
#include <string>

#include "engine/host/web/WebBrowser.h"
#include "engine/platform/Reachability.h"
#include "engine/services/HttpClient.h"

namespace engine {

struct WebFetchAnswers {
    /// The transfers under way, by the id WebHttp.js knows them by. A transfer its caller dropped
    /// lives on here until its answer comes (and is then thrown away).
    static std::map<int, std::shared_ptr<HttpTransfer>>& UnderWay() {
        static std::map<int, std::shared_ptr<HttpTransfer>> transfers;
        return transfers;
    }

    /// Where WebHttp.js writes an answer's `size` bytes (the body, or the error text when it failed).
    static char* Buffer(int id, int size) {
        auto it = UnderWay().find(id);
        if (it == UnderWay().end()) return nullptr;
        std::string& text = it->second->response_.body;
        text.assign(static_cast<size_t>(size), '\0');
        return text.data();
    }

    static void Finish(int id, int status, bool failed) {
        auto it = UnderWay().find(id);
        if (it == UnderWay().end()) return;
        std::shared_ptr<HttpTransfer> transfer = std::move(it->second);
        UnderWay().erase(it);
        HttpResponse& response = transfer->response_;
        response.status = status;
        if (failed) {
            response.error = response.body.empty() ? "no answer" : response.body;
            response.body.clear();
        }
        transfer->done_.store(true, std::memory_order_release);
    }
};

std::shared_ptr<HttpTransfer> HttpTransfer::Start(HttpRequest request) {
    static int lastId = 0;
    auto transfer = std::make_shared<HttpTransfer>();
    const bool network = request.url.starts_with("http://") || request.url.starts_with("https://");
    if (!network || !Reachability::IsConnected()) {
        // A file (or a URL no client takes) is answered by Perform, as on the desktop; without a
        // connection a network request fails at once.
        transfer->response_ = network ? HttpResponse{0, {}, kOffline} : Perform(request);
        transfer->done_.store(true, std::memory_order_release);
        return transfer;
    }
    const int id = ++lastId;
    WebFetchAnswers::UnderWay()[id] = transfer;
    std::string headers;
    for (const std::string& h : request.headers) headers += h + "\n";
    burrowfig_http_start(id, request.method.c_str(), request.url.c_str(), headers.c_str(), request.body.data(),
                         static_cast<int>(request.body.size()), request.timeoutSeconds * 1000,
                         static_cast<double>(request.maxResponseBytes), request.keepAlive ? 1 : 0);
    return transfer;
}

}  // namespace engine

extern "C" {
EMSCRIPTEN_KEEPALIVE char* burrowfig_http_buffer(int id, int size) { return engine::WebFetchAnswers::Buffer(id, size); }
EMSCRIPTEN_KEEPALIVE void burrowfig_http_finish(int id, int status, int failed) {
    engine::WebFetchAnswers::Finish(id, status, failed != 0);
}
}
