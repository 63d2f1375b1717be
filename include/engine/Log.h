// Leveled log. The engine writes to stderr; the application may add a sink (a log file, the bot).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ww {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;
    void Write(LogLevel level, std::string_view text);
    void Debug(std::string_view t) { Write(LogLevel::Debug, t); }
    void Info(std::string_view t) { Write(LogLevel::Info, t); }
    void Warning(std::string_view t) { Write(LogLevel::Warning, t); }
    void Error(std::string_view t) { Write(LogLevel::Error, t); }
    int AddSink(Sink sink);
    void RemoveSink(int id);
    void SetStderr(bool on, LogLevel minimum = LogLevel::Info) { m_stderr = on; m_minimum = minimum; }
    static const char* LevelName(LogLevel level);

private:
    struct Entry { int id; Sink sink; };
    std::vector<Entry> m_sinks;
    int m_nextId = 1;
    bool m_stderr = true;
    LogLevel m_minimum = LogLevel::Info;
};

}  // namespace ww
