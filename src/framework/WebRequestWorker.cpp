/*
 * Runs HTTP transfers through libcurl's multi interface on a thread of the worker's own, with
 * libcurl looked up at run time. The first Add loads the library and starts the thread; after
 * that, jobs and cancellations go in and results come out through containers guarded by m_mutex,
 * and Wake cuts the thread's sleep short. Run moves a job into a Transfer, Collect receives the
 * body, and the end of the transfer gives a WebResult or, for a redirect to the same server, a
 * Restart. Transfers and their easy handles are used by that thread alone and need no lock.
 */
#include "WebRequestWorker.h"

#include "framework/DurableFile.h"
#include "engine/SharedLibrary.h"
#include "framework/ReleaseSignature.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <type_traits>

namespace ww {

namespace {

// The libcurl calls the worker makes, looked up once in the library loaded with the first request.
struct CurlApi {
    // The types come from curl.h, so each pointer matches its declaration. easy_setopt is
    // variadic: nothing converts its arguments, so numbers must be passed as long (1L, not 1).
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_global_cleanup) global_cleanup = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
    decltype(&curl_multi_wakeup) multi_wakeup = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
};

// Set once, by the first worker that loads the library, before its thread starts; read by the threads.
const CurlApi* g_curl = nullptr;

// The library stays loaded for the rest of the process once found (libcurl does not support being
// unloaded and loaded again); every worker shares it.
const CurlApi* LoadCurl(const std::vector<std::string>& names, std::string& why) {
    static std::mutex mutex;
    static std::map<std::string, CurlApi> loaded;
    // Held for the whole search, so two workers starting together cannot both run the global
    // initialiser.
    std::lock_guard lock(mutex);
    why.clear();
    for (const std::string& name : names) {
        if (auto it = loaded.find(name); it != loaded.end()) return g_curl;
        SharedLibrary lib(name, why);
        if (!lib) continue;
        CurlApi api;
        lib.Find(api.global_init, "curl_global_init");
        lib.Find(api.global_cleanup, "curl_global_cleanup");
        lib.Find(api.easy_init, "curl_easy_init");
        lib.Find(api.easy_setopt, "curl_easy_setopt");
        lib.Find(api.easy_getinfo, "curl_easy_getinfo");
        lib.Find(api.easy_cleanup, "curl_easy_cleanup");
        lib.Find(api.easy_strerror, "curl_easy_strerror");
        lib.Find(api.multi_init, "curl_multi_init");
        lib.Find(api.multi_add_handle, "curl_multi_add_handle");
        lib.Find(api.multi_remove_handle, "curl_multi_remove_handle");
        lib.Find(api.multi_perform, "curl_multi_perform");
        lib.Find(api.multi_info_read, "curl_multi_info_read");
        lib.Find(api.multi_poll, "curl_multi_poll");
        lib.Find(api.multi_wakeup, "curl_multi_wakeup");
        lib.Find(api.multi_cleanup, "curl_multi_cleanup");
        lib.Find(api.slist_append, "curl_slist_append");
        lib.Find(api.slist_free_all, "curl_slist_free_all");
        if (!lib.Keep()) continue;
        // Once per process, as libcurl wants it (it is not safe to call while other threads use it).
        if (api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            why += (why.empty() ? "" : "; ") + name + ": libcurl did not initialise";
            continue;  // kept loaded: a library that ran its initialiser is not closed
        }
        // A std::map never moves its elements, so this address stays good when later names are
        // added.
        const CurlApi* kept = &loaded.emplace(name, api).first->second;
        // Set once and not replaced: a worker that loads another name still gets the first table,
        // so handles made by one library are not passed to another.
        if (!g_curl) g_curl = kept;
        return g_curl;
    }
    return nullptr;
}


// "scheme://host:port" of an address, lower case, the port filled in for http and https; empty when it
// is not such an address. Credentials before an "@" are no part of the server.
std::string Origin(const std::string& url) {
    size_t sep = url.find("://");
    if (sep == std::string::npos || sep == 0) return {};
    std::string scheme = url.substr(0, sep);
    size_t begin = sep + 3, end = url.find_first_of("/?#", begin);
    std::string authority = url.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    if (size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : authority) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    size_t colon = authority.rfind(':');
    // A colon inside the brackets of an IPv6 address is no port mark: in "[::1]" a "]" follows the
    // last colon, so there is no port, while "[::1]:8080" has port 8080.
    bool hasPort = colon != std::string::npos && authority.find(']', colon) == std::string::npos;
    std::string host = hasPort ? authority.substr(0, colon) : authority;
    std::string port = hasPort ? authority.substr(colon + 1) : "";
    if (port.empty()) port = scheme == "https" ? "443" : scheme == "http" ? "80" : "";
    if (host.empty() || port.empty()) return {};
    return scheme + "://" + host + ":" + port;
}

// Other 3xx replies, such as 304, are not followed; Run reports them as failures with their
// status.
bool IsRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Five redirects are followed; a sixth fails the request.
constexpr int kMaxRedirects = 5;

// One job in progress, from its easy handle to its result. libcurl holds plain pointers to this
// object, its errorBuffer and its post data, so it must stay at one address until Release; Run
// keeps it behind a unique_ptr for that. It has no destructor that closes the file or frees the
// handles.
struct Transfer {
    WebJob job;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string origin;  // the server asked first; redirects are followed only to it
    int redirects = 0;
    long status = 0;     // of the reply whose body is arriving; 0 before its first bytes
    std::vector<uint8_t> body;
    std::vector<uint8_t> errorBody;  // of a reply that is no success, at most kErrorBodyBytes
    bool errorCut = false;           // that reply held more
    char errorBuffer[CURL_ERROR_SIZE] = {};
    int fd = -1;  // the download's file
    int64_t length = 0;
    uLong crc = crc32(0L, Z_NULL, 0);
    ReleaseSignature::Sha256 sha;
    std::string writeError;  // why the body could not be kept
};

// The write callback, called by libcurl on the worker's thread from within multi_perform. A return
// value other than n makes libcurl end the transfer with a write error, so the real reason is left
// in errorCut or writeError for Run to report.
size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->status == 0) g_curl->easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &t->status);
    if (t->status >= 300) {
        // No success: the body is only for the log, kept small and never written to the download's file.
        size_t room = static_cast<size_t>(WebJob::kErrorBodyBytes) - t->errorBody.size();
        // With 4000 bytes held and 200 arriving, room is 96: 96 bytes are kept, errorCut is set
        // and the transfer stops. A reply of exactly 4096 bytes is still taken whole.
        t->errorBody.insert(t->errorBody.end(), data, data + std::min(n, room));
        if (n <= room) return n;
        t->errorCut = true;
        return 0;  // stops the transfer
    }
    // Checked before anything is stored, so a block that would pass the bound is dropped whole: at
    // 1048000 bytes, 1000 more make 1049000, above the default 1048576. Reaching the bound exactly
    // is allowed, and a negative maxBytes means no bound.
    if (t->job.maxBytes >= 0 && t->length + static_cast<int64_t>(n) > t->job.maxBytes) {
        t->writeError = "the server sent more than the expected " + std::to_string(t->job.maxBytes) + " bytes";
        return 0;  // stops the transfer
    }
    if (t->fd >= 0) {
        if (!WriteAllTo(t->fd, data, n)) {
            t->writeError = "cannot write " + t->job.filePath + ": " + std::strerror(errno);
            return 0;
        }
    } else {
        t->body.insert(t->body.end(), data, data + n);
    }
    // Counted only after the bytes were stored, so the checksums and the length describe what was
    // kept. Bodies of replies with status 300 and above are left out.
    t->crc = crc32(t->crc, reinterpret_cast<const Bytef*>(data), static_cast<uInt>(n));
    t->sha.Add(data, n);
    t->length += static_cast<int64_t>(n);
    if (t->job.received) t->job.received->store(t->length);
    return n;
}

// Closes the download's file; false (with the reason kept) when its bytes did not reach the disk.
bool CloseFile(Transfer& t, bool flush) {
    if (t.fd < 0) return true;
    bool ok = true;
    if (flush && ::fsync(t.fd) != 0) {
        t.writeError = "cannot flush " + t.job.filePath + ": " + std::strerror(errno);
        ok = false;
    }
    if (::close(t.fd) != 0 && ok) {
        t.writeError = "cannot close " + t.job.filePath + ": " + std::strerror(errno);
        ok = false;
    }
    t.fd = -1;
    return ok;
}

// Starts the transfer again at `to` (a redirect to the same server), from an empty body and file.
bool Restart(Transfer& t, CURLM* multi, const std::string& to) {
    // libcurl starts a finished easy handle again only after it was removed from the multi handle
    // and added back. The options set in Run stay on it, so the headers, post data and time limits
    // hold for the new address too.
    g_curl->multi_remove_handle(multi, t.easy);
    // Truncating does not move the file position; without the seek, the next write would leave a
    // gap of zero bytes at the start.
    if (t.fd >= 0 && (::ftruncate(t.fd, 0) != 0 || ::lseek(t.fd, 0, SEEK_SET) != 0)) {
        t.writeError = "cannot write " + t.job.filePath + ": " + std::strerror(errno);
        return false;
    }
    ++t.redirects;
    // Back to 0 so that Collect asks for the status of the new reply instead of judging it by the
    // redirect's.
    t.status = 0;
    t.body.clear();
    t.errorBody.clear();
    t.errorCut = false;
    t.length = 0;
    t.crc = crc32(0L, Z_NULL, 0);
    t.sha.Hex();  // starts it again
    if (t.job.received) t.job.received->store(0);
    t.job.uri = to;
    g_curl->easy_setopt(t.easy, CURLOPT_URL, t.job.uri.c_str());
    g_curl->multi_add_handle(multi, t.easy);
    return true;
}

// The easy handle goes before the header list, because libcurl uses the list without copying it.
// The caller destroys the Transfer only after this, as the handle points into it.
void Release(Transfer& t, CURLM* multi) {
    CloseFile(t, false);
    g_curl->multi_remove_handle(multi, t.easy);
    g_curl->easy_cleanup(t.easy);
    g_curl->slist_free_all(t.headers);
}

}  // namespace

bool WebRequestWorker::Built() {
    return true;
}

WebRequestWorker::WebRequestWorker(std::vector<std::string> libraries) : m_libraries(std::move(libraries)) {}

WebRequestWorker::~WebRequestWorker() {
    // The order matters: the flag must be set before the wake-up, and the thread joined before the
    // multi handle is freed, because Run uses it until it returns. Jobs unfinished by then give no
    // result.
    m_stop = true;
    Wake();
    if (m_thread.joinable()) m_thread.join();
    if (m_multi) g_curl->multi_cleanup(static_cast<CURLM*>(m_multi));
    // The global state stays for the process: another worker (after a framework restart) may use it.
}

// Loading is tried once per worker; after a failure, every later call returns the same reason.
// m_tried, m_startError and m_multi are used here without the lock, so Start, Add and Cancel
// belong on one thread.
bool WebRequestWorker::Start(std::string& why) {
    if (!m_tried) {
        m_tried = true;
        const CurlApi* api = LoadCurl(m_libraries, m_startError);
        if (api) {
            m_multi = api->multi_init();
            if (!m_multi)
                m_startError = "libcurl could not make a transfer set";
            else
                m_thread = std::thread([this] { Run(); });
        } else {
            m_startError = "libcurl could not be loaded (" + m_startError + ")";
        }
    }
    // Meaningful only when the result is false: the text can hold a complaint about one library
    // name although a later name worked.
    why = m_startError;
    return m_multi != nullptr;
}

// multi_wakeup is the libcurl multi call made for use from another thread. A wake-up sent while
// the thread is not in multi_poll is kept and ends the next poll at once.
void WebRequestWorker::Wake() {
    if (m_multi) g_curl->multi_wakeup(static_cast<CURLM*>(m_multi));
}

void WebRequestWorker::Add(WebJob job) {
    std::string why;
    if (!Start(why)) {
        std::lock_guard lock(m_mutex);
        WebResult r;
        r.serialId = job.serialId;
        r.error = "web requests cannot start: " + why;
        m_results.push_back(std::move(r));
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        m_incoming.push_back(std::move(job));
    }
    Wake();
}

// Only leaves a note for the thread. A cancelled job that has not finished gives no result, but
// one already in m_results stays there, so the caller must be ready to ignore it.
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
            // Both are taken under one lock, so a cancellation sent after its Add is never seen
            // before the job. It is applied to running and incoming jobs in this pass and then
            // forgotten.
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
            // Reports a job that fails before it enters running; the loop then goes on with the
            // next one.
            auto refuse = [&](std::string why) {
                WebResult r;
                r.serialId = t->job.serialId;
                r.error = std::move(why);
                std::lock_guard lock(m_mutex);
                m_results.push_back(std::move(r));
            };
            if (!t->job.filePath.empty()) {
                // Opened before the transfer starts, so a bad path fails without any network
                // traffic. O_NOFOLLOW makes the open fail when the last part of the path is a
                // symbolic link.
                t->fd = ::open(t->job.filePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
                if (t->fd < 0) {
                    refuse("cannot write " + t->job.filePath + ": " + std::strerror(errno));
                    continue;
                }
            }
            CURL* e = g_curl->easy_init();
            if (!e) {
                // Closed by hand, since a Transfer that never reaches running is not passed to
                // Release.
                CloseFile(*t, false);
                refuse("cannot start a transfer");
                continue;
            }
            t->easy = e;
            g_curl->easy_setopt(e, CURLOPT_URL, t->job.uri.c_str());
            g_curl->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);  // signals would reach the game's thread
            // Redirects are followed here, and only to the same server (scheme, host and port): an update
            // is fetched from the server it was asked of or not at all.
            g_curl->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
            // Taken from the first address and kept across restarts, so every redirect in a chain
            // is checked against the server asked first.
            t->origin = Origin(t->job.uri);
            g_curl->easy_setopt(e, CURLOPT_TIMEOUT_MS, t->job.timeoutMs);
            // Connecting may take no longer than a stall: with a stall limit of 10000 and a
            // time-out of 30000, the limit is 10000 ms.
            g_curl->easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                             t->job.stallTimeoutMs > 0 ? std::min(t->job.stallTimeoutMs, t->job.timeoutMs)
                                                       : t->job.timeoutMs);
            if (t->job.stallTimeoutMs > 0) {
                g_curl->easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
                // libcurl counts this in whole seconds, and 0 would turn the check off: 2500 ms
                // becomes 2, and 400 ms becomes 1.
                g_curl->easy_setopt(e, CURLOPT_LOW_SPEED_TIME, std::max(1L, t->job.stallTimeoutMs / 1000));
            }
            g_curl->easy_setopt(e, CURLOPT_WRITEFUNCTION, Collect);
            g_curl->easy_setopt(e, CURLOPT_WRITEDATA, t.get());
            g_curl->easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
            g_curl->easy_setopt(e, CURLOPT_PRIVATE, t.get());
            if (t->job.postData) {
                // The size must be given because the data is raw bytes: without it libcurl would
                // look for a terminating zero.
                g_curl->easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(t->job.postData->size()));
                g_curl->easy_setopt(e, CURLOPT_POSTFIELDS, t->job.postData->data());
            }
            for (auto& h : t->job.headers)
                t->headers = g_curl->slist_append(t->headers, h.c_str());
            if (t->headers) g_curl->easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
            g_curl->multi_add_handle(multi, e);
            running[e] = std::move(t);
        }
        int stillRunning = 0;
        // Does not block: it moves whatever is ready and returns. The waiting is done in
        // multi_poll.
        g_curl->multi_perform(multi, &stillRunning);
        int left = 0;
        while (CURLMsg* msg = g_curl->multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = running.find(msg->easy_handle);
            if (it == running.end()) continue;
            Transfer& t = *it->second;
            WebResult r;
            r.serialId = t.job.serialId;
            // Copied now, because the message is no longer valid once the handle is removed from
            // the multi handle.
            CURLcode code = msg->data.result;
            g_curl->easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.httpStatus);
            std::string redirectError;
            // Only a redirect whose reply was read to its end is followed; one with more than 4096
            // bytes of body was stopped by Collect and is reported through errorCut below.
            if (code == CURLE_OK && IsRedirect(r.httpStatus)) {
                char* location = nullptr;
                g_curl->easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &location);
                // libcurl owns the text and gives the full address even when the server sent a
                // relative one, so Origin can compare it.
                std::string to = location ? location : "";
                if (to.empty())
                    redirectError = "HTTP status " + std::to_string(r.httpStatus) + " without a place to go";
                else if (t.origin.empty() || Origin(to) != t.origin)
                    redirectError = "redirected to " + to + ", which is not the server asked (" + t.origin + ")";
                else if (t.redirects >= kMaxRedirects)
                    redirectError = "more than " + std::to_string(kMaxRedirects) + " redirects";
                else if (Restart(t, multi, to))
                    continue;
                else
                    redirectError = t.writeError;
            }
            r.length = t.length;
            r.crc32 = static_cast<uint32_t>(t.crc);
            // Hex also starts the hash again, so it can be read only once per reply.
            r.sha256 = t.sha.Hex();
            // Done before success is decided, because a failed flush or close must turn a complete
            // download into a failure.
            bool kept = CloseFile(t, code == CURLE_OK);
            // The causes noted by this code come first: when Collect stops a transfer, libcurl
            // itself knows only of a write error.
            if (!redirectError.empty()) {
                r.error = redirectError;
            } else if (t.errorCut) {
                r.error = "HTTP status " + std::to_string(r.httpStatus) + " with more than " +
                          std::to_string(WebJob::kErrorBodyBytes) + " bytes of reply (the rest was not read)";
                r.bytes = std::move(t.errorBody);
            } else if (!t.writeError.empty()) {
                r.error = t.writeError;
            } else if (!kept) {
                r.error = "the download could not be kept";
            } else if (code == CURLE_OK && r.httpStatus < 300) {
                r.ok = true;
                r.bytes = std::move(t.body);
            } else if (code == CURLE_OK) {
                r.error = "HTTP status " + std::to_string(r.httpStatus);
                r.bytes = std::move(t.errorBody);
            } else {
                // A stalled transfer (below the low-speed limit) counts as a time-out too.
                r.timedOut = code == CURLE_OPERATION_TIMEDOUT;
                // libcurl does not fill the buffer for every failure; the general text for the
                // code stands in when it is empty.
                r.error = t.errorBuffer[0] ? t.errorBuffer : g_curl->easy_strerror(code);
            }
            // t refers into running, so all that the result needs must have been taken from it
            // before the erase.
            Release(t, multi);
            running.erase(it);
            std::lock_guard lock(m_mutex);
            m_results.push_back(std::move(r));
        }
        // Sleeps until a socket is ready, Wake is called or 200 ms have passed.
        g_curl->multi_poll(multi, nullptr, 0, 200, nullptr);
    }
    // The handles must leave the multi handle before the destructor frees it.
    for (auto& [e, t] : running)
        Release(*t, multi);
}

}  // namespace ww
