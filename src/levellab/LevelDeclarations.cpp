/*
 * Turns the declarations text into a map from level id to declaration. Load reads the whole file
 * and hands it to Parse, which takes one line at a time off the front of the view, strips the
 * comment, and reads id, flags and reason in that order. The first bad line ends the parse with a
 * null result, so a caller gets all declarations or none.
 */
#include "levellab/LevelDeclarations.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <type_traits>

#include "engine/FloatChars.h"

namespace ww {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The next blank-separated word of s, removed from it.
std::string_view NextWord(std::string_view& s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    size_t n = 0;
    while (n < s.size() && !IsSpace(s[n])) ++n;
    std::string_view word = s.substr(0, n);
    s.remove_prefix(n);
    return word;
}

// The whole word must be consumed, so "4.2" is a number and "4.2s" is not, nor is an empty word.
template <class T>
bool ParseNumber(std::string_view s, T& out) {
    if (s.empty()) return false;
    std::from_chars_result r;
    if constexpr (std::is_floating_point_v<T>) r = FloatFromChars(s.data(), s.data() + s.size(), out);
    else r = std::from_chars(s.data(), s.data() + s.size(), out);
    auto [ptr, ec] = r;
    return ec == std::errc() && ptr == s.data() + s.size();
}

}  // namespace

LevelDeclaration LevelDeclarations::Of(int id) const {
    auto it = levels.find(id);
    return it == levels.end() ? LevelDeclaration{} : it->second;
}

int LevelDeclarations::IntroCount() const {
    int n = 0;
    for (const auto& [id, d] : levels) n += d.intro ? 1 : 0;
    return n;
}

std::optional<LevelDeclarations> LevelDeclarations::Parse(std::string_view text, const std::string& file,
                                                          std::string& error) {
    LevelDeclarations out;
    int lineNo = 0;
    // Empty text still goes through the loop once, leaves by the break for a blank last line and
    // gives an empty map, not an error.
    while (!text.empty() || lineNo == 0) {
        size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        ++lineNo;
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        auto fail = [&](const std::string& what) {
            error = file + ":" + std::to_string(lineNo) + ": " + what;
            return std::nullopt;
        };
        std::string_view idText = NextWord(line);
        if (idText.empty()) {
            if (text.empty()) break;
            continue;
        }
        int id = 0;
        if (!ParseNumber(idText, id) || id <= 0) return fail("\"" + std::string(idText) + "\" is not a level id");
        if (out.levels.count(id))
            return fail("level " + std::to_string(id) + " is declared twice (first on line " +
                        std::to_string(out.levels[id].line) + ")");
        LevelDeclaration d;
        d.line = lineNo;
        std::string_view flags = NextWord(line);
        if (flags.empty()) return fail("level " + std::to_string(id) + " has no flags (write - for none)");
        if (flags != "-") {
            // Each round cuts one flag off the front. A trailing comma is accepted, because
            // nothing is left after it; a leading or doubled comma gives an empty flag, which is
            // refused as unknown.
            while (!flags.empty()) {
                size_t comma = flags.find(',');
                std::string_view flag = flags.substr(0, comma);
                flags.remove_prefix(comma == std::string_view::npos ? flags.size() : comma + 1);
                if (flag == "intro") d.intro = true;
                else if (flag == "together") d.together = true;
                else if (flag == "pending") d.pending = true;
                else if (flag.substr(0, 6) == "cycle=") {
                    // The test for a finite number is needed because NaN compares false with both
                    // limits and would pass them. 60 itself is allowed, 0 is not.
                    if (!ParseNumber(flag.substr(6), d.cycle) || !std::isfinite(d.cycle) || d.cycle <= 0 || d.cycle > 60)
                        return fail("cycle \"" + std::string(flag.substr(6)) + "\" is not a number of seconds (0 to 60)");
                } else {
                    return fail("unknown flag \"" + std::string(flag) +
                                "\" (intro, together, cycle=SECONDS, pending or -)");
                }
            }
        }
        while (!line.empty() && IsSpace(line.front())) line.remove_prefix(1);
        while (!line.empty() && IsSpace(line.back())) line.remove_suffix(1);
        // After id and flags the rest of the line is the reason, inner blanks kept. A '#' cannot
        // be part of it, since the comment was cut off before.
        if (line.empty()) return fail("level " + std::to_string(id) + " gives no reason");
        d.reason = std::string(line);
        out.levels[id] = d;
        if (text.empty()) break;
    }
    return out;
}

std::optional<LevelDeclarations> LevelDeclarations::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    // The text is a temporary that lives until Parse returns. That is enough, because Parse copies
    // the reasons into strings and keeps no view of the text.
    return Parse(ss.str(), path, error);
}

}  // namespace ww
