/*
 * Turns table text into columns and typed values. Numbers pass two stages: IsDecimalNumber checks
 * the written form, then the character conversion checks the range. The Try functions report
 * failure by their result, the Parse functions wrap them and throw DataRowError, and the
 * vector-like types share ParseFloats. Array elements are the exception: they are logged through
 * the shared s_log and reading goes on.
 */
#include "data/DataTableExtension.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/FloatChars.h"
#include "engine/Log.h"

namespace ww {

namespace {

// Strips the space character only; a tab or carriage return stays and makes the number check fail.
std::string_view TrimSpaces(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// Designers write numbers by hand: only plain decimal forms count, so "1,5" or "0x10" never slip through
// as something else.
bool IsDecimalNumber(std::string_view s, bool allowFraction) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9')
        ++i, ++digits;
    // Whole numbers end here: "-12" passes, while "", "-" and "12.0" do not.
    if (!allowFraction) return digits > 0 && i == s.size();
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i, ++digits;
    }
    // Digits on both sides of the point are counted together, so ".5" and "5." pass but "." does
    // not.
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i, ++expDigits;
        // An exponent mark needs digits after it: "1e3" passes, "1e" and "1e+" fail.
        if (expDigits == 0) return false;
    }
    return i == s.size();
}

std::string Quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

}  // namespace

// Removes every quote at either end, not just one pair; quotes inside the text stay, and a column
// of nothing but quotes becomes empty.
std::string_view DataTableExtension::TrimQuotes(std::string_view column) {
    while (!column.empty() && column.front() == DataTrimSeparators)
        column.remove_prefix(1);
    while (!column.empty() && column.back() == DataTrimSeparators)
        column.remove_suffix(1);
    return column;
}

// Tabs split even between quotes, since quotes are trimmed only after the cut. An empty line gives
// one empty column, so the result is never empty.
std::vector<std::string_view> DataTableExtension::SplitDataRow(std::string_view line) {
    std::vector<std::string_view> columns;
    size_t start = 0;
    while (true) {
        size_t tab = line.find(DataSplitSeparators, start);
        if (tab == std::string_view::npos) {
            columns.push_back(TrimQuotes(line.substr(start)));
            return columns;
        }
        columns.push_back(TrimQuotes(line.substr(start, tab - start)));
        start = tab + 1;
    }
}

// Gives one part more than there are commas: "1,,2" has three parts with an empty middle one, and
// empty text has one empty part. ParseArray<int> therefore turns an empty cell into a single
// logged 0, not an empty list.
std::vector<std::string_view> DataTableExtension::SplitList(std::string_view text) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t comma = text.find(ListSeparator, start);
        if (comma == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
}

bool DataTableExtension::TryParseInt(std::string_view text, int& out) {
    std::string_view s = TrimSpaces(text);
    if (!IsDecimalNumber(s, false)) return false;
    // std::from_chars does not accept a leading plus. Since the form check allows one sign only,
    // "+-5" has already been refused and cannot turn into -5 here.
    if (s.front() == '+') s.remove_prefix(1);
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Catches values of the right form that do not fit: 3000000000 is too large for a 32-bit int.
    // out is written only on success.
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    out = v;
    return true;
}

bool DataTableExtension::TryParseFloat(std::string_view text, float& out) {
    std::string_view s = TrimSpaces(text);
    if (!IsDecimalNumber(s, true)) return false;
    if (s.front() == '+') s.remove_prefix(1);
    float v = 0;
    auto [end, ec] = FloatFromChars(s.data(), s.data() + s.size(), v);
    // A number like 1e99 has a valid form but is too large for a float; the finite test keeps an
    // infinity out of the tables.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

int DataTableExtension::ParseInt(std::string_view text) {
    int v = 0;
    if (!TryParseInt(text, v)) throw DataRowError(Quoted(text) + " is not a whole number");
    return v;
}

float DataTableExtension::ParseFloat(std::string_view text) {
    float v = 0;
    if (!TryParseFloat(text, v)) {
        std::string why = Quoted(text) + " is not a number";
        // A decimal comma as in "1,5" is the likely slip, so the message adds a hint.
        if (text.find(',') != std::string_view::npos) why += " (the decimal point is '.')";
        throw DataRowError(why);
    }
    return v;
}

// Reports without throwing, so one bad element does not fail the row; ParseArray has already set
// it to 0.
void DataTableExtension::ReportBadElement(std::string_view part, std::string_view why) {
    std::string text = "解析失败数据失败! 格式有误:" + std::string(part) + "\nError:" + Quoted(part) +
                       " is " + std::string(why);
    if (s_log) {
        s_log->Error(text);
    } else {
        std::fprintf(stderr, "[error] %s\n", text.c_str());
    }
}

std::vector<float> DataTableExtension::ParseFloats(std::string_view text, size_t count,
                                                   std::string_view what) {
    std::vector<std::string_view> parts = SplitList(text);
    // Only a shortage is an error. With count 2, "1" throws, while "1,2,abc" gives 1 and 2 because
    // the third part is never parsed.
    if (parts.size() < count) {
        throw DataRowError(Quoted(text) + " needs " + std::to_string(count) + " comma-separated numbers (" +
                           std::string(what) + ")");
    }
    std::vector<float> out(count);
    for (size_t i = 0; i < count; ++i)
        out[i] = ParseFloat(parts[i]);
    return out;
}

Vec2 DataTableExtension::ParseVector2(std::string_view text) {
    auto v = ParseFloats(text, 2, "x,y");
    return {v[0], v[1]};
}

Vec3 DataTableExtension::ParseVector3(std::string_view text) {
    auto v = ParseFloats(text, 3, "x,y,z");
    return {v[0], v[1], v[2]};
}

Vec4 DataTableExtension::ParseVector4(std::string_view text) {
    auto v = ParseFloats(text, 4, "x,y,z,w");
    return {v[0], v[1], v[2], v[3]};
}

Quat DataTableExtension::ParseQuaternion(std::string_view text) {
    auto v = ParseFloats(text, 4, "x,y,z,w");
    return {v[0], v[1], v[2], v[3]};
}

Rect DataTableExtension::ParseRect(std::string_view text) {
    auto v = ParseFloats(text, 4, "x,y,width,height");
    return {v[0], v[1], v[2], v[3]};
}

Color DataTableExtension::ParseColor(std::string_view text) {
    auto v = ParseFloats(text, 4, "r,g,b,a");
    return {v[0], v[1], v[2], v[3]};
}

Color32 DataTableExtension::ParseColor32(std::string_view text) {
    std::vector<std::string_view> parts = SplitList(text);
    if (parts.size() < 4) throw DataRowError(Quoted(text) + " needs 4 comma-separated bytes (r,g,b,a)");
    uint8_t c[4];
    for (int i = 0; i < 4; ++i) {
        int v = ParseInt(parts[i]);
        // Tested while still an int; after narrowing to a byte, 256 would have become 0 unnoticed.
        if (v < 0 || v > 255) throw DataRowError(Quoted(parts[i]) + " is not a byte (0 to 255)");
        c[i] = static_cast<uint8_t>(v);
    }
    return {c[0], c[1], c[2], c[3]};
}

}  // namespace ww
