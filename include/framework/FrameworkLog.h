// The game's log: info, warning and error lines with "{0}" placeholders, written through the engine log
// (stderr) and to a UTF-8 log file in the user's data folder. Keeps the recent lines for the bot.
#pragma once

#include <cstdio>
#include <deque>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "framework/TextFormat.h"

namespace ww {

class FrameworkLog {
public:
    struct Line {
        LogLevel level;
        std::string text;
        long sequence;  // counts every line written, from 1
    };

    explicit FrameworkLog(Log& log, size_t keepLines = 1000);
    ~FrameworkLog();
    FrameworkLog(const FrameworkLog&) = delete;
    FrameworkLog& operator=(const FrameworkLog&) = delete;

    // Starts writing to path; an existing file there is kept as "<stem>.prev<ext>". False (logged) when
    // the file cannot be made.
    bool OpenFile(const std::string& path);
    const std::string& FilePath() const { return m_path; }

    template <class... A>
    void Info(std::string_view pattern, const A&... args) {
        m_log.Info(Format(pattern, args...));
    }
    template <class... A>
    void Warning(std::string_view pattern, const A&... args) {
        m_log.Warning(Format(pattern, args...));
    }
    template <class... A>
    void Error(std::string_view pattern, const A&... args) {
        m_log.Error(Format(pattern, args...));
    }
    template <class... A>
    void Debug(std::string_view pattern, const A&... args) {
        m_log.Debug(Format(pattern, args...));
    }

    // Every line of the engine log, the framework's own included, newest last.
    const std::deque<Line>& Recent() const { return m_recent; }
    long LineCount() const { return m_sequence; }
    // The first recent line after sequence `after` that contains text; null when none.
    const Line* FindSince(long after, std::string_view text) const;

    Log& EngineLog() { return m_log; }

private:
    void Record(LogLevel level, std::string_view text);

    Log& m_log;
    int m_sink = 0;
    size_t m_keep;
    std::deque<Line> m_recent;
    long m_sequence = 0;
    std::FILE* m_file = nullptr;
    std::string m_path;
};

}  // namespace ww
