// The thread that drives libcurl for the web-request service. It only moves bytes; the service turns
// results into events on the main thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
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
    // Downloads: the body goes into this file (made anew, never through a link) instead of memory, and is
    // flushed to the disk before the result is reported.
    std::string filePath;
    // More body bytes than this fail the transfer at once (a server that sends too much); negative: no
    // limit.
    int64_t maxBytes = -1;
    // Set: the transfer also fails when less than one byte a second arrives for this long (so a long
    // download that keeps moving is not cut off by timeoutMs alone, but a stalled one is).
    long stallTimeoutMs = 0;
    // Set: the count of body bytes received so far, for progress shown on the main thread.
    std::shared_ptr<std::atomic<int64_t>> received;
};

struct WebResult {
    int serialId = 0;
    bool ok = false;
    bool timedOut = false;
    long httpStatus = 0;
    std::vector<uint8_t> bytes;
    std::string error;
    int64_t length = 0;   // body bytes received
    uint32_t crc32 = 0;   // CRC-32 of the body, computed as it arrived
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
