// An HTTP server on 127.0.0.1 and a free port for the length of one test (cpp-httplib), for tests of web
// requests and resource updates. Nothing but the loopback address is ever reached.
#pragma once

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace ww::test {

class LoopbackServer {
public:
    // setup adds the handlers before the server starts listening.
    explicit LoopbackServer(const std::function<void(httplib::Server&)>& setup) {
        if (setup) setup(m_server);
        m_server.set_keep_alive_timeout(1);
        port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        m_stopping = true;
        m_server.stop();
        m_thread.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string Url(const std::string& path = "") const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
    // For a handler that keeps the client waiting: sleeps up to seconds, less when the test ends.
    void Hold(float seconds) const {
        for (int i = 0; i < static_cast<int>(seconds * 50) && !m_stopping; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    bool Stopping() const { return m_stopping; }
    // A port on 127.0.0.1 that nobody listens on: bound, noted and closed again.
    static int FreePort() {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        close(fd);
        return ntohs(addr.sin_port);
    }

    int port = 0;

private:
    httplib::Server m_server;
    std::thread m_thread;
    std::atomic<bool> m_stopping{false};
};

}  // namespace ww::test
