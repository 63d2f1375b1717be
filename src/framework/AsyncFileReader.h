// Reads whole files on one background thread. A read is a shared record the main thread waits on.
// Where no thread can be started (the browser build has none; a system out of threads), each read is
// done at once on the caller's thread and is finished when Read returns.
#pragma once

#include <any>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ww {

struct FileRead {
    std::string path;
    std::vector<uint8_t> bytes;
    std::string error;  // empty when the read succeeded
    bool missing = false;
    // Work done on the reader's thread once the bytes are read (a decoding), before the read is done;
    // what it makes goes into result.
    std::function<void(FileRead&)> prepare;
    std::any result;
    bool done = false;
};

class AsyncFileReader {
public:
    AsyncFileReader();
    ~AsyncFileReader();
    // prepare, when given, runs on the reader's thread after a successful read (see FileRead).
    std::shared_ptr<FileRead> Read(std::string path, std::function<void(FileRead&)> prepare = nullptr);
    // Blocks until the read has finished.
    void Wait(FileRead& read);
    // Whether it has, without waiting.
    bool Done(const FileRead& read);

private:
    void Run();
    static void ReadNow(FileRead& read);

    std::mutex m_mutex;
    std::condition_variable m_wake, m_finished;
    std::deque<std::shared_ptr<FileRead>> m_queue;
    bool m_stop = false;
    bool m_inline = false;  // no background thread: reads happen inside Read
    std::thread m_thread;
};

}  // namespace ww
