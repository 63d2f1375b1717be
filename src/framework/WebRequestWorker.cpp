#include "WebRequestWorker.h"

#include <curl/curl.h>

#include <map>
#include <memory>

namespace ww {

namespace {

struct Transfer {
    WebJob job;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::vector<uint8_t> body;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    t->body.insert(t->body.end(), data, data + size * count);
    return size * count;
}

void Release(Transfer& t, CURLM* multi) {
    curl_multi_remove_handle(multi, t.easy);
    curl_easy_cleanup(t.easy);
    curl_slist_free_all(t.headers);
}

}  // namespace

WebRequestWorker::WebRequestWorker() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    m_multi = curl_multi_init();
    if (m_multi) m_thread = std::thread([this] { Run(); });
}

WebRequestWorker::~WebRequestWorker() {
    m_stop = true;
    Wake();
    if (m_thread.joinable()) m_thread.join();
    if (m_multi) curl_multi_cleanup(static_cast<CURLM*>(m_multi));
    curl_global_cleanup();
}

void WebRequestWorker::Wake() {
    if (m_multi) curl_multi_wakeup(static_cast<CURLM*>(m_multi));
}

void WebRequestWorker::Add(WebJob job) {
    {
        std::lock_guard lock(m_mutex);
        m_incoming.push_back(std::move(job));
    }
    Wake();
}

void WebRequestWorker::Cancel(int serialId) {
    {
        std::lock_guard lock(m_mutex);
        m_cancelled.insert(serialId);
    }
    Wake();
}

std::vector<WebResult> WebRequestWorker::TakeResults() {
    std::lock_guard lock(m_mutex);
    std::vector<WebResult> out;
    out.swap(m_results);
    return out;
}

void WebRequestWorker::Run() {
    CURLM* multi = static_cast<CURLM*>(m_multi);
    std::map<CURL*, std::unique_ptr<Transfer>> running;
    while (!m_stop) {
        std::deque<WebJob> incoming;
        std::set<int> cancelled;
        {
            std::lock_guard lock(m_mutex);
            incoming.swap(m_incoming);
            cancelled.swap(m_cancelled);
        }
        for (auto it = running.begin(); it != running.end();) {
            if (cancelled.count(it->second->job.serialId)) {
                Release(*it->second, multi);
                it = running.erase(it);
            } else {
                ++it;
            }
        }
        for (WebJob& job : incoming) {
            if (cancelled.count(job.serialId)) continue;
            auto t = std::make_unique<Transfer>();
            t->job = std::move(job);
            CURL* e = curl_easy_init();
            if (!e) {
                std::lock_guard lock(m_mutex);
                m_results.push_back({t->job.serialId, false, false, 0, {}, "cannot start a transfer"});
                continue;
            }
            t->easy = e;
            curl_easy_setopt(e, CURLOPT_URL, t->job.uri.c_str());
            curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);  // signals would reach the game's thread
            curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, t->job.timeoutMs);
            curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, t->job.timeoutMs);
            curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, Collect);
            curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
            curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
            curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
            if (t->job.postData) {
                curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(t->job.postData->size()));
                curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->job.postData->data());
            }
            for (auto& h : t->job.headers)
                t->headers = curl_slist_append(t->headers, h.c_str());
            if (t->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
            curl_multi_add_handle(multi, e);
            running[e] = std::move(t);
        }
        int stillRunning = 0;
        curl_multi_perform(multi, &stillRunning);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = running.find(msg->easy_handle);
            if (it == running.end()) continue;
            Transfer& t = *it->second;
            WebResult r;
            r.serialId = t.job.serialId;
            CURLcode code = msg->data.result;
            curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.httpStatus);
            if (code == CURLE_OK && r.httpStatus < 400) {
                r.ok = true;
                r.bytes = std::move(t.body);
            } else if (code == CURLE_OK) {
                r.error = "HTTP status " + std::to_string(r.httpStatus);
                r.bytes = std::move(t.body);
            } else {
                r.timedOut = code == CURLE_OPERATION_TIMEDOUT;
                r.error = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(code);
            }
            Release(t, multi);
            running.erase(it);
            std::lock_guard lock(m_mutex);
            m_results.push_back(std::move(r));
        }
        curl_multi_poll(multi, nullptr, 0, 200, nullptr);
    }
    for (auto& [e, t] : running)
        Release(*t, multi);
}

}  // namespace ww
