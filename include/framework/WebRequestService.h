// HTTP requests on libcurl, run on a background thread. Results come back on the main thread as
// WebRequestSuccessEventArgs (response bytes) or WebRequestFailureEventArgs, each with the request's user
// data, on a later frame than the request. Every request ends: a server that never answers meets the
// request's time-out, and every reply is bounded in length (a reply that is no success keeps its first
// 4 KB for the log).
#pragma once

#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ww {

class Log;
class Time;
class EventService;
class WebRequestWorker;
struct WebResult;

struct WebRequestOptions {
    std::optional<std::vector<uint8_t>> postData;  // set: a POST with this body
    float timeoutSeconds = 0;                      // 0: the service's default
    std::vector<std::string> headers;              // "Name: value"
    // A longer reply fails the request (its bytes are not kept); 0: the service's bound of 1 MiB.
    int64_t maxBytes = 0;
};

class WebRequestService {
public:
    WebRequestService(Log& log, const Time& time, EventService& events, float defaultTimeoutSeconds = 30);
    ~WebRequestService();
    WebRequestService(const WebRequestService&) = delete;
    WebRequestService& operator=(const WebRequestService&) = delete;

    // False in a build without web requests (the browser build): every request fails at once.
    static bool Available();

    float DefaultTimeout() const { return m_defaultTimeout; }
    void SetDefaultTimeout(float seconds) { m_defaultTimeout = seconds > 0 ? seconds : 30; }

    // Returns the serial id (1, 2, 3 ...).
    int AddWebRequest(const std::string& uri, std::any userData = {}, WebRequestOptions options = {});
    // Drops a request still running: no event follows. False when it is not pending.
    bool RemoveWebRequest(int serialId);
    bool IsPending(int serialId) const { return m_pending.count(serialId) > 0; }
    size_t PendingCount() const { return m_pending.size(); }

    // Fires the events of the requests that have finished, in the order they finished.
    void Deliver();
    // Drops every request; nothing more is fired.
    void Shutdown();

private:
    struct Pending {
        std::string uri;
        std::any userData;
        long frame = 0;
    };
    Log& m_log;
    const Time& m_time;
    EventService& m_events;
    float m_defaultTimeout;
    std::unique_ptr<WebRequestWorker> m_worker;
    std::map<int, Pending> m_pending;
    std::vector<WebResult> m_ready;  // finished, waiting for a later frame
    int m_nextSerial = 0;
};

}  // namespace ww
