/*
 * Writes each message to stderr if that is on and the level is high enough, then passes it to the
 * sinks.
 */
#include "engine/Log.h"

#include <cstdio>

namespace ww {

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
    if (m_stderr && level >= m_minimum) {
        // A string_view need not end in a zero byte, so the length is passed as the precision.
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
    }
    // The minimum level applies to stderr only; sinks get all levels.
    for (size_t i = 0; i < m_sinks.size(); ++i) m_sinks[i].sink(level, text);
}

int Log::AddSink(Sink sink) {
    m_sinks.push_back({m_nextId, std::move(sink)});
    return m_nextId++;
}

void Log::RemoveSink(int id) {
    for (auto it = m_sinks.begin(); it != m_sinks.end(); ++it) {
        if (it->id == id) {
            m_sinks.erase(it);
            return;
        }
    }
}

}  // namespace ww
