#pragma once
// An HTTP server on 127.0.0.1 and a port of its own, answering on its own thread for one test.
// Register handlers on `server` before the first request.
#include <httplib.h>

#include <atomic>
#include <string>
#include <thread>

namespace testing_support {

class LoopbackServer {
public:
    /// Returns once the server's loop runs: httplib's stop() does nothing before that, so a server
    /// destroyed at once would otherwise wait for ever on its thread.
    LoopbackServer() {
        port = server.bind_to_any_port("127.0.0.1");  // listening from here on: requests queue
        thread = std::thread([this] {
            server.listen_after_bind();
            loopEnded = true;
        });
        while (!server.is_running() && !loopEnded) std::this_thread::yield();
    }
    ~LoopbackServer() {
        server.stop();
        thread.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    httplib::Server server;
    int port = 0;

private:
    std::atomic<bool> loopEnded{false};
    std::thread thread;
};

}  // namespace testing_support
