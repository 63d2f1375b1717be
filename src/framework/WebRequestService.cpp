/*
 * Hands out serial numbers for web requests, passes the jobs to a worker thread and turns its
 * results into success or failure events. AddWebRequest stores the address, user data and frame
 * number in m_pending; Deliver matches results to those entries and fires the events on the thread
 * that calls it. A request is live only while its entry exists: after removal, delivery or
 * Shutdown, a late result is dropped.
 */
#include "framework/WebRequestService.h"

#include <cmath>

#include "WebRequestWorker.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "framework/FrameworkEvents.h"

namespace ww {

WebRequestService::WebRequestService(Log& log, const Time& time, EventService& events,
                                     float defaultTimeoutSeconds)
    : m_log(log),
      m_time(time),
      m_events(events),
      m_defaultTimeout(defaultTimeoutSeconds > 0 ? defaultTimeoutSeconds : 30),
      m_worker(std::make_unique<WebRequestWorker>()) {
    // libcurl is loaded with the first request; when it cannot be, that request fails with the reason.
    if (!WebRequestWorker::Built()) m_log.Info("web requests: none in this build; every request fails at once");
}

bool WebRequestService::Available() {
    return WebRequestWorker::Built();
}

WebRequestService::~WebRequestService() {
    Shutdown();
}

int WebRequestService::AddWebRequest(const std::string& uri, std::any userData, WebRequestOptions options) {
    int serialId = ++m_nextSerial;
    // Entered before the worker gets the job, because Deliver drops a result that has no entry.
    m_pending[serialId] = {uri, std::move(userData), m_time.FrameCount()};
    WebJob job;
    job.serialId = serialId;
    job.uri = uri;
    job.postData = std::move(options.postData);
    job.headers = std::move(options.headers);
    float timeout = options.timeoutSeconds > 0 ? options.timeoutSeconds : m_defaultTimeout;
    // At least 1 ms, since libcurl reads 0 as no limit: 0.0004 s rounds to 0 and becomes 1, while
    // 2.5 s becomes 2500.
    job.timeoutMs = std::max(1L, static_cast<long>(std::lround(timeout * 1000)));
    if (options.maxBytes > 0) job.maxBytes = options.maxBytes;
    m_worker->Add(std::move(job));
    return serialId;
}

bool WebRequestService::RemoveWebRequest(int serialId) {
    if (!m_pending.erase(serialId)) return false;
    m_worker->Cancel(serialId);
    return true;
}

void WebRequestService::Deliver() {
    for (WebResult& r : m_worker->TakeResults())
        m_ready.push_back(std::move(r));
    long frame = m_time.FrameCount();
    std::vector<WebResult> batch;
    // Swapped out because the loop puts early answers back into m_ready, and a handler may call
    // Shutdown, which clears it.
    batch.swap(m_ready);
    for (WebResult& r : batch) {
        auto it = m_pending.find(r.serialId);
        if (it == m_pending.end()) continue;  // removed meanwhile
        if (it->second.frame >= frame) {
            // Answered within the frame it was asked in: wait, so callers never see a same-frame answer.
            m_ready.push_back(std::move(r));
            continue;
        }
        // Taken out before the event fires, so a handler can add or remove requests without
        // touching the entry in use.
        Pending p = std::move(it->second);
        m_pending.erase(it);
        if (r.ok) {
            auto* e = m_events.Acquire<WebRequestSuccessEventArgs>();
            e->serialId = r.serialId;
            e->webRequestUri = p.uri;
            e->httpStatus = r.httpStatus;
            e->bytes = std::move(r.bytes);
            e->userData = std::move(p.userData);
            m_events.FireNow(this, e);
        } else {
            m_log.Warning("web request " + p.uri + " failed: " + r.error);
            auto* e = m_events.Acquire<WebRequestFailureEventArgs>();
            e->serialId = r.serialId;
            e->webRequestUri = p.uri;
            e->httpStatus = r.httpStatus;
            e->errorMessage = r.error;
            e->timedOut = r.timedOut;
            e->userData = std::move(p.userData);
            m_events.FireNow(this, e);
        }
    }
}

void WebRequestService::Shutdown() {
    for (auto& [id, p] : m_pending)
        m_worker->Cancel(id);
    // Serial numbers run on after this, so a late result cannot match a newer request.
    m_pending.clear();
    m_ready.clear();
}

}  // namespace ww
