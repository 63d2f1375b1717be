// Collects what the code under test logs, so a test can check the exact texts.
#pragma once

#include <string>
#include <vector>

#include "engine/Log.h"

namespace ww::test {

// The sink keeps this object's address, so a capture must stay where it was built for as long as
// its log is used.
struct LogCapture {
    Log log;
    std::vector<std::pair<LogLevel, std::string>> lines;

    LogCapture() {
        // Keeps expected errors out of the test output; the lines still reach the sink.
        log.SetStderr(false);
        log.AddSink(
            [this](LogLevel level, std::string_view text) { lines.emplace_back(level, std::string(text)); });
    }
    size_t Count(LogLevel level) const {
        size_t n = 0;
        for (auto& l : lines)
            n += l.first == level;
        return n;
    }
    // Needs the same level and the whole text, while Contains accepts a part of a line at any
    // level.
    bool Has(LogLevel level, const std::string& text) const {
        for (auto& l : lines)
            if (l.first == level && l.second == text) return true;
        return false;
    }
    bool Contains(const std::string& part) const {
        for (auto& l : lines)
            if (l.second.find(part) != std::string::npos) return true;
        return false;
    }
};

}  // namespace ww::test
