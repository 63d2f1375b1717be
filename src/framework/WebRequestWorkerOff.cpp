// The web-request worker of a build without libcurl: no thread, and every job fails at once with the
// reason, so callers take their usual failure path (the update check gives up and plays the packaged
// resources).
#include "WebRequestWorker.h"

namespace ww {

bool WebRequestWorker::Built() {
    return false;
}

WebRequestWorker::WebRequestWorker(std::vector<std::string> libraries) : m_libraries(std::move(libraries)) {}

bool WebRequestWorker::Start(std::string& why) {
    m_tried = true;
    why = m_startError = "web requests are not part of this build";
    return false;
}

WebRequestWorker::~WebRequestWorker() = default;

void WebRequestWorker::Wake() {}

void WebRequestWorker::Run() {}

void WebRequestWorker::Add(WebJob job) {
    WebResult r;
    r.serialId = job.serialId;
    r.error = "web requests are not part of this build: " + job.uri;
    std::lock_guard lock(m_mutex);
    m_results.push_back(std::move(r));
}

void WebRequestWorker::Cancel(int serialId) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_results, [serialId](const WebResult& r) { return r.serialId == serialId; });
}

std::vector<WebResult> WebRequestWorker::TakeResults() {
    std::lock_guard lock(m_mutex);
    std::vector<WebResult> out;
    out.swap(m_results);
    return out;
}

}  // namespace ww
