/*
 * Turns a double into short text and fills numbered placeholders such as {0} in a pattern from a
 * list of strings.
 */
#include "framework/TextFormat.h"

#include <cstdio>

namespace ww {

std::string detail::ToText(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.7g", v);
    return buf;
}

// A placeholder that is malformed or whose index is past the end of args stays in the output as
// written: with the single argument "a", the pattern "{0} {1} {{" gives "a {1} {".
std::string FormatArgs(std::string_view pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        if (c == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}') {
            out += '}';
            ++i;
            continue;
        }
        if (c == '{') {
            size_t close = pattern.find('}', i);
            size_t index = 0;
            bool digits = close != std::string_view::npos && close > i + 1;
            for (size_t k = i + 1; digits && k < close; ++k) {
                // k - i counts the digits, so a seventh one rejects the placeholder and index
                // never passes 999999.
                if (pattern[k] < '0' || pattern[k] > '9' || k - i > 6)
                    digits = false;
                else
                    index = index * 10 + static_cast<size_t>(pattern[k] - '0');
            }
            if (digits && index < args.size()) {
                out += args[index];
                i = close;
                continue;
            }
        }
        out += c;
    }
    return out;
}

}  // namespace ww
