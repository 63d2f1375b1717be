/*
 * Scans marked-up text from left to right and emits runs, keeping a stack of sizes and a stack of
 * colours whose tops style whatever comes next. Run tries a tag at a '<' when tags are on; Tag
 * either applies it to the stacks or the run list, or returns false, and the '<' then goes out as
 * plain text. The value parsers also answer false on bad input, so a known tag with an unusable
 * value stays visible too. Runs record byte offsets into the original text, which layout later
 * uses to place carets.
 */
#include "text/RichTextParser.h"

#include <cctype>
#include <cstdlib>

namespace ww {

namespace {

struct NamedColor {
    const char* name;
    Color color;
};
constexpr NamedColor kNamed[] = {
    {"white", {1, 1, 1}},         {"black", {0, 0, 0}},
    {"red", {1, 0, 0}},           {"green", {0, 1, 0}},
    {"blue", {0, 0, 1}},          {"yellow", {1, 0.92f, 0.016f}},
    {"orange", {1, 0.5f, 0}},     {"purple", {0.63f, 0.13f, 0.94f}},
    {"grey", {0.5f, 0.5f, 0.5f}}, {"gray", {0.5f, 0.5f, 0.5f}},
};

// Whitespace goes first, then one matching pair of quotes, so spaces inside the quotes survive.
// The size test keeps a lone quote character from counting as its own partner.
std::string_view Trim(std::string_view v) {
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.front())))
        v.remove_prefix(1);
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.back())))
        v.remove_suffix(1);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return v;
}

// strtof needs a terminated string, hence the copy. The whole of it must be consumed, so "12abc"
// fails instead of reading as 12. out may be overwritten even when the result is false.
bool ParseNumber(std::string_view v, float& out) {
    if (v.empty() || v.size() > 32) return false;
    std::string s(v);
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(out);
}

bool ParseColor(std::string_view v, Color& out) {
    v = Trim(v);
    if (!v.empty() && v[0] == '#') {
        std::string s(v);
        return Color::FromHex(s.c_str(), out);
    }
    // The table holds lower-case names, so lowering the input alone is enough: "Red" matches
    // "red".
    for (const auto& n : kNamed) {
        if (v.size() != std::char_traits<char>::length(n.name)) continue;
        bool same = true;
        for (size_t i = 0; i < v.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(v[i])) == n.name[i];
        if (same) {
            out = n.color;
            return true;
        }
    }
    return false;
}

// A percentage is taken of the base size, not of the enclosing tag: with base 36, "150%" gives 54
// even inside a larger size. A signed number is added to the current size: at 36, "-4" gives 32.
// out is written only on success.
bool ParseSize(std::string_view v, float base, float current, float& out) {
    v = Trim(v);
    if (v.empty()) return false;
    if (v.back() == '%') {
        float pct = 0;
        if (!ParseNumber(v.substr(0, v.size() - 1), pct) || pct <= 0) return false;
        out = base * pct / 100.0f;
        return true;
    }
    if (v.size() > 2 && (v.substr(v.size() - 2) == "px")) v.remove_suffix(2);
    float n = 0;
    if (!ParseNumber(v, n)) return false;
    // ParseNumber has already read the sign into n, so one addition serves both growing and
    // shrinking.
    if (v[0] == '+' || v[0] == '-') n += current;
    if (n <= 0 || n > 1000) return false;
    out = n;
    return true;
}

// Digits only, so a sign or a decimal point fails. Six digits at most keep n at or below 999999,
// well inside int.
bool ParseSpriteIndex(std::string_view v, int& out) {
    v = Trim(v);
    if (v.empty() || v.size() > 6) return false;
    int n = 0;
    for (char c : v) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    out = n;
    return true;
}

class Parser {
public:
    Parser(std::string_view text, const RichTextOptions& o) : m_text(text), m_opt(o) {
        // These base entries are never popped, so back() is valid throughout parsing, even after
        // surplus closing tags.
        m_sizes.push_back(o.baseSize);
        m_colors.push_back(o.baseColor);
    }

    std::vector<TextRun> Run() {
        size_t i = 0;
        while (i < m_text.size()) {
            char ch = m_text[i];
            if (ch == '\n') {
                Break(i);
                ++i;
            } else if (ch == '\r') {
                ++i;
            } else if (ch == '<' && m_opt.tags) {
                size_t close = m_text.find('>', i + 1);
                // Another '<' before the '>' means this one opens nothing. In "a < b<br>" the
                // first '<' becomes text and the second still forms a tag.
                size_t nextOpen = m_text.find('<', i + 1);
                if (close == std::string_view::npos ||
                    (nextOpen != std::string_view::npos && nextOpen < close) ||
                    !Tag(m_text.substr(i + 1, close - i - 1), i)) {
                    // Just the '<' is emitted; scanning resumes right after it, so the rest of the
                    // rejected tag passes through as ordinary characters.
                    Char(i, 1);
                    ++i;
                } else {
                    i = close + 1;
                }
            } else {
                Char(i, 1);
                ++i;
            }
        }
        // This empties the parser, so Run is good for one call.
        return std::move(m_runs);
    }

private:
    void Char(size_t at, size_t len) {
        // A run grows only while style and source bytes stay contiguous. Layout finds a
        // character's source as run start plus offset in the run, so a skipped tag or '\r' must
        // start a new run even when the style is unchanged. Bytes of a multi-byte character arrive
        // one by one and join up here.
        if (m_runs.empty() || m_runs.back().kind != TextRun::Kind::Text ||
            m_runs.back().size != m_sizes.back() || !(m_runs.back().color == m_colors.back()) ||
            m_runs.back().source + m_runs.back().text.size() != at) {
            TextRun r;
            r.size = m_sizes.back();
            r.color = m_colors.back();
            r.source = at;
            m_runs.push_back(r);
        }
        m_runs.back().text.append(m_text.substr(at, len));
    }
    void Break(size_t at) {
        TextRun r;
        r.kind = TextRun::Kind::LineBreak;
        r.size = m_sizes.back();
        r.color = m_colors.back();
        r.source = at;
        m_runs.push_back(r);
    }
    // False: not a tag we know, so it is shown as text.
    bool Tag(std::string_view body, size_t at) {
        std::string_view name = body, value;
        bool hasValue = false;
        // The split is at the first '=', so "sprite index=3" yields the name "sprite index" and
        // the value "3".
        if (size_t eq = body.find('='); eq != std::string_view::npos) {
            name = body.substr(0, eq);
            value = body.substr(eq + 1);
            hasValue = true;
        }
        name = Trim(name);
        std::string lower;
        for (char c : name)
            lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower == "/size" && !hasValue) {
            if (m_sizes.size() > 1) m_sizes.pop_back();
            return true;
        }
        if (lower == "/color" && !hasValue) {
            if (m_colors.size() > 1) m_colors.pop_back();
            return true;
        }
        if (lower == "br" && !hasValue) {
            Break(at);
            return true;
        }
        if (lower == "size" && hasValue) {
            float s = 0;
            if (!ParseSize(value, m_opt.baseSize, m_sizes.back(), s)) return false;
            m_sizes.push_back(s);
            return true;
        }
        if (lower == "color" && hasValue) {
            Color c;
            if (!ParseColor(value, c)) return false;
            m_colors.push_back(c);
            return true;
        }
        if (m_opt.sprites && (lower == "sprite" || lower == "sprite index") && hasValue) {
            int index = 0;
            if (!ParseSpriteIndex(value, index)) return false;
            TextRun r;
            r.kind = TextRun::Kind::Sprite;
            r.size = m_sizes.back();
            r.color = m_colors.back();
            r.sprite = index;
            r.source = at;
            m_runs.push_back(r);
            return true;
        }
        return false;
    }

    std::string_view m_text;
    // Held by reference: the options must outlive the parser, which ParseRichText ensures by
    // finishing within one expression.
    const RichTextOptions& m_opt;
    std::vector<float> m_sizes;
    std::vector<Color> m_colors;
    std::vector<TextRun> m_runs;
};

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, const RichTextOptions& options) {
    return Parser(text, options).Run();
}

}  // namespace ww
