// The thread that drives libcurl for the web-request service. It only moves bytes; the service turns
// results into events on the main thread.
#pragma once

#include <atomic>
#include <deque>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace ww {

struct WebJob {
    int serialId = 0;
    std::string uri;
    std::optional<std::vector<uint8_t>> postData;
    std::vector<std::string> headers;
    long timeoutMs = 30000;
};

struct WebResult {
    int serialId = 0;
    bool ok = false;
    bool timedOut = false;
    long httpStatus = 0;
    std::vector<uint8_t> bytes;
    std::string error;
};

class WebRequestWorker {
public:
    WebRequestWorker();
    ~WebRequestWorker();
    bool Started() const { return m_multi != nullptr; }
    void Add(WebJob job);
    void Cancel(int serialId);
    // Results finished since the last call, in finishing order.
    std::vector<WebResult> TakeResults();

private:
    void Run();
    void Wake();

    void* m_multi = nullptr;  // CURLM*
    std::mutex m_mutex;
    std::deque<WebJob> m_incoming;
    std::set<int> m_cancelled;
    std::vector<WebResult> m_results;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

}  // namespace ww
