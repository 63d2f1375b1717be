#include "framework/FrameworkLog.h"

#include <sys/time.h>
#include <ctime>
#include <filesystem>

namespace ww {

namespace fs = std::filesystem;

FrameworkLog::FrameworkLog(Log& log, size_t keepLines) : m_log(log), m_keep(keepLines ? keepLines : 1) {
    m_sink = m_log.AddSink([this](LogLevel level, std::string_view text) { Record(level, text); });
}

FrameworkLog::~FrameworkLog() {
    m_log.RemoveSink(m_sink);
    if (m_file) std::fclose(m_file);
}

bool FrameworkLog::OpenFile(const std::string& path) {
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    fs::path p(path);
    std::error_code ec;
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    if (fs::exists(p, ec)) {
        fs::path prev = p.parent_path() / (p.stem().string() + ".prev" + p.extension().string());
        // The older log goes first: a rename that replaces a file makes the file system write the renamed
        // one's data out at once (0.6 to 3 ms at start), one onto a free name does not.
        fs::remove(prev, ec);
        fs::rename(p, prev, ec);
    }
    m_file = std::fopen(path.c_str(), "wb");
    if (!m_file) {
        m_log.Error("cannot write the log file " + path);
        return false;
    }
    m_path = path;
    return true;
}

void FrameworkLog::Record(LogLevel level, std::string_view text) {
    m_recent.push_back({level, std::string(text), ++m_sequence});
    while (m_recent.size() > m_keep)
        m_recent.pop_front();
    if (!m_file) return;
    timeval tv{};
    gettimeofday(&tv, nullptr);
    std::tm tm{};
    localtime_r(&tv.tv_sec, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
    // Texts are UTF-8 already (many are Chinese); they go to the file byte for byte.
    std::fprintf(m_file, "%s.%03ld [%s] %.*s\n", stamp, static_cast<long>(tv.tv_usec / 1000),
                 Log::LevelName(level), static_cast<int>(text.size()), text.data());
    std::fflush(m_file);
}

const FrameworkLog::Line* FrameworkLog::FindSince(long after, std::string_view text) const {
    for (const Line& l : m_recent)
        if (l.sequence > after && l.text.find(text) != std::string::npos) return &l;
    return nullptr;
}

}  // namespace ww
