#include "AsyncFileReader.h"

#include <SDL.h>
#include <sys/stat.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace ww {

// The thread starts with the first read: made at start, it would wait for any library another thread is
// loading then (the font worker's SDL_ttf, up to 2 ms).
AsyncFileReader::AsyncFileReader() = default;

// Nobody waits for a read any more once the reader goes: those not begun are dropped, and only the one
// under way (a sound's decoding, say) is finished.
AsyncFileReader::~AsyncFileReader() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        m_queue.clear();
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

std::shared_ptr<FileRead> AsyncFileReader::Read(std::string path, std::function<void(FileRead&)> prepare) {
    auto r = std::make_shared<FileRead>();
    r->path = std::move(path);
    r->prepare = std::move(prepare);
    if (!m_inline && !m_thread.joinable()) {
        try {
            m_thread = std::thread([this] { Run(); });
        } catch (const std::system_error&) {
            m_inline = true;
        }
    }
    if (m_inline) {
        ReadNow(*r);
        if (r->prepare && r->error.empty()) r->prepare(*r);
        r->done = true;
        return r;
    }
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(r);
    }
    m_wake.notify_one();
    return r;
}

void AsyncFileReader::Wait(FileRead& read) {
    std::unique_lock lock(m_mutex);
    // The test also covers a read that finished before the call, which returns at once.
    m_finished.wait(lock, [&] { return read.done; });
}

bool AsyncFileReader::Done(const FileRead& read) {
    std::lock_guard lock(m_mutex);
    return read.done;
}

void AsyncFileReader::ReadNow(FileRead& read) {
    struct stat st {};
    if (::stat(read.path.c_str(), &st) != 0) {
        // ENOTDIR means that a parent in the path is a file, so the wanted file cannot exist
        // either.
        read.missing = errno == ENOENT || errno == ENOTDIR;
        read.error = std::strerror(errno);
        return;
    }
    // On POSIX systems fopen can open a folder for reading, so it has to be ruled out here.
    if (S_ISDIR(st.st_mode)) {
        read.error = "is a folder, not a file";
        return;
    }
    std::FILE* f = std::fopen(read.path.c_str(), "rb");
    if (!f) {
        read.error = std::strerror(errno);
        return;
    }
    read.bytes.resize(static_cast<size_t>(st.st_size));
    size_t n = read.bytes.empty() ? 0 : std::fread(read.bytes.data(), 1, read.bytes.size(), f);
    if (n != read.bytes.size()) read.error = "read stopped after " + std::to_string(n) + " bytes";
    std::fclose(f);
}

void AsyncFileReader::Run() {
    for (;;) {
        std::shared_ptr<FileRead> r;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [&] { return m_stop || !m_queue.empty(); });
            if (m_queue.empty()) break;  // stopping with nothing left
            r = std::move(m_queue.front());
            m_queue.pop_front();
        }
        ReadNow(*r);
        if (r->prepare && r->error.empty()) r->prepare(*r);
        {
            std::lock_guard lock(m_mutex);
            r->done = true;
        }
        m_finished.notify_all();
    }
    // A preparation may have used SDL (a sound's decoding), which keeps its error text per thread; a
    // thread SDL did not start must free it itself.
    SDL_TLSCleanup();
}

}  // namespace ww
