// The thread that drives libcurl for the web-request service. It only moves bytes; the service turns
// results into events on the main thread. libcurl and its TLS chain are loaded with the first request, not
// at start: a game that never asks the network pays nothing for them.
// A build without libcurl (WW_WEB_REQUESTS off, the browser
// build) has WebRequestWorkerOff.cpp instead: no thread, and every job fails at once.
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
    // Replies kept in memory when a job gives no bound of its own.
    static constexpr int64_t kDefaultMaxBytes = int64_t{1} << 20;
    // Of a reply that is not a success (status 300 and above) this much is kept for the log; the transfer
    // ends once more arrives.
    static constexpr int64_t kErrorBodyBytes = 4096;
    int serialId = 0;
    std::string uri;
    std::optional<std::vector<uint8_t>> postData;
    std::vector<std::string> headers;
    long timeoutMs = 30000;
    // Downloads: the body goes into this file (made anew, never through a link) instead of memory, and is
    // flushed to the disk before the result is reported.
    std::string filePath;
    // More body bytes than this fail the transfer at once (a server that sends too much). Every job has
    // a bound: memory stays flat whatever a server sends.
    int64_t maxBytes = kDefaultMaxBytes;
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
    std::string sha256;   // SHA-256 of the body (hex), computed as it arrived
};

class WebRequestWorker {
public:
    // libraries: the names tried in turn when the first request comes.
    explicit WebRequestWorker(std::vector<std::string> libraries = {"libcurl.so.4", "libcurl.so"});
    ~WebRequestWorker();
    // Loads libcurl and starts the thread unless done already; false (with why) when it cannot. Add
    // calls it; a job added when it fails ends at once in a failed result carrying the reason.
    bool Start(std::string& why);
    // False in a build without web requests.
    static bool Built();
    bool Started() const { return m_multi != nullptr; }
    void Add(WebJob job);
    void Cancel(int serialId);
    // Results finished since the last call, in finishing order.
    std::vector<WebResult> TakeResults();

private:
    void Run();
    void Wake();

    std::vector<std::string> m_libraries;
    bool m_tried = false;
    std::string m_startError;
    void* m_multi = nullptr;  // CURLM*
    std::mutex m_mutex;
    std::deque<WebJob> m_incoming;
    std::set<int> m_cancelled;
    std::vector<WebResult> m_results;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

}  // namespace ww
