/*
 * Turns parsed JSON into plain engine values and back, and words the complaint when a value does
 * not fit. Each reader checks form and range first and assigns its output only on success, so a
 * refused value leaves the caller's variable as it was. Refusals go through one helper that pairs
 * the wanted form with a short quote of what was found. Vectors, rects and colour arrays share one
 * loop that fills a local buffer.
 */
#include "JsonValues.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace ww::json_values {

namespace {

// Counted in bytes, without the three dots that mark a cut.
constexpr size_t kQuoteLimit = 48;

std::string Expected(const char* what, const Json& v) {
    return std::string("expected ") + what + ", got " + Describe(v);
}

// The value must already be known to be a number, since get<double>() throws on a string or an
// array. The test is made before narrowing to float, and both limits themselves pass.
bool InBounds(const Json& v) {
    double d = v.get<double>();
    return std::isfinite(d) && std::fabs(d) <= kLargestNumber;
}

const std::string& BoundsText() {
    static const std::string text = "a number from -" + std::to_string(static_cast<int>(kLargestNumber)) + " to " +
                                    std::to_string(static_cast<int>(kLargestNumber));
    return text;
}

// Reads n numbers of an array into out: empty, or what is wrong (`shape` names the form wanted).
std::string Numbers(const Json& v, float* out, size_t minCount, size_t maxCount, const char* shape) {
    // Elements of out past v.size() stay untouched, so a caller presets its optional parts, such
    // as z or alpha.
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount) return Expected(shape, v);
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) return Expected(shape, v);
        if (!InBounds(v[i]))
            return Expected((std::string(shape) + " with each part " + BoundsText()).c_str(), v);
        // Earlier parts are already written when a later one fails, so out has to be a scratch
        // buffer and not the caller's result.
        out[i] = v[i].get<float>();
    }
    return {};
}

}  // namespace

std::string Describe(const Json& v) {
    // Written by hand rather than with dump(): a garbled file may nest thousands of levels deep and only
    // the first few characters are shown anyway.
    std::string text;
    struct Quote {
        std::string& out;
        void operator()(const Json& j, int depth) {
            // Tested before each value but not inside one, so a single long string can overshoot;
            // the cut at the end takes care of that.
            if (out.size() > kQuoteLimit) return;
            if (j.is_array() || j.is_object()) {
                bool array = j.is_array();
                out += array ? '[' : '{';
                // Bounds the recursion. The outermost container is depth 0, so one at depth 5
                // appears as [...] or {...} and is not entered.
                if (depth > 4) {
                    out += "...";
                } else {
                    bool first = true;
                    for (auto it = j.begin(); it != j.end() && out.size() <= kQuoteLimit; ++it) {
                        if (!first) out += ", ";
                        first = false;
                        if (!array)
                            out += Json(it.key()).dump(-1, ' ', false, Json::error_handler_t::replace) + ": ";
                        (*this)(*it, depth + 1);
                    }
                }
                out += array ? ']' : '}';
                return;
            }
            // Without the replace handler dump() throws on a string that is not valid UTF-8, which
            // garbled input may well hold.
            out += j.dump(-1, ' ', false, Json::error_handler_t::replace);
        }
    };
    Quote{text}(v, 0);
    if (text.size() > kQuoteLimit) text = text.substr(0, kQuoteLimit) + "...";
    return text;
}

std::string Read(const Json& v, bool& out) {
    if (!v.is_boolean()) return Expected("true or false", v);
    out = v.get<bool>();
    return {};
}

std::string Read(const Json& v, int& out) {
    // The parser stores negative integers as signed and the others as unsigned, so -5 comes here
    // and 5 goes to the next branch.
    if (v.is_number_integer() && !v.is_number_unsigned()) {
        auto i = v.get<int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
            return Expected("an integer in the int range", v);
        out = static_cast<int>(i);
        return {};
    }
    // Compared as uint64_t, because a value such as 18446744073709551615 would turn into -1 if it
    // were read as int64_t and then pass for an int.
    if (v.is_number_unsigned()) {
        if (v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max()))
            return Expected("an integer in the int range", v);
        out = static_cast<int>(v.get<uint64_t>());
        return {};
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        // 3.0 is a fine way to write 3; 3.5 is a mistake.
        if (std::isfinite(d) && d == std::floor(d) && d >= std::numeric_limits<int>::min() &&
            d <= std::numeric_limits<int>::max()) {
            // The range test has to come before this cast, since converting a double outside the
            // int range is undefined.
            out = static_cast<int>(d);
            return {};
        }
    }
    return Expected("an integer", v);
}

std::string Read(const Json& v, float& out) {
    if (!v.is_number()) return Expected("a number", v);
    if (!InBounds(v)) return Expected(BoundsText().c_str(), v);
    out = v.get<float>();
    return {};
}

std::string Read(const Json& v, std::string& out) {
    if (!v.is_string()) return Expected("a string", v);
    out = v.get<std::string>();
    return {};
}

std::string Read(const Json& v, Vec2& out) {
    float f[2];
    if (std::string err = Numbers(v, f, 2, 2, "[x, y]"); !err.empty()) return err;
    out = {f[0], f[1]};
    return {};
}

std::string Read(const Json& v, Vec3& out, float defaultZ) {
    // With a defaultZ of 1, [2, 3] becomes {2, 3, 1}.
    float f[3] = {0, 0, defaultZ};
    if (std::string err = Numbers(v, f, 2, 3, "[x, y] or [x, y, z]"); !err.empty()) return err;
    out = {f[0], f[1], f[2]};
    return {};
}

std::string Read(const Json& v, Color& out) {
    if (v.is_string()) {
        // The hex parser is handed a C string, which ends at the first zero character; the extra
        // search refuses text that goes on after one.
        Color c;
        if (!Color::FromHex(v.get_ref<const std::string&>().c_str(), c) ||
            v.get_ref<const std::string&>().find('\0') != std::string::npos)
            return Expected("\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)]", v);
        out = c;
        return {};
    }
    // Three numbers leave alpha at 1, fully opaque.
    float f[4] = {0, 0, 0, 1};
    if (std::string err = Numbers(v, f, 3, 4, "\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)]"); !err.empty()) return err;
    out = {f[0], f[1], f[2], f[3]};
    return {};
}

std::string Read(const Json& v, Rect& out) {
    float f[4];
    if (std::string err = Numbers(v, f, 4, 4, "[x, y, width, height]"); !err.empty()) return err;
    out = {f[0], f[1], f[2], f[3]};
    return {};
}

std::string ReadEnum(const Json& v, int& out, std::initializer_list<std::string_view> names) {
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        int i = 0;
        for (std::string_view n : names) {
            if (n == s) {
                out = i;
                return {};
            }
            ++i;
        }
    } else if (v.is_number_integer()) {
        // Goes through the int reader so that a number beyond the int range is refused instead of
        // wrapping onto a valid index. A float such as 1.0 does not get here and is refused.
        int i = 0;
        if (Read(v, i).empty() && i >= 0 && static_cast<size_t>(i) < names.size()) {
            out = i;
            return {};
        }
    }
    std::string choices;
    for (std::string_view n : names) {
        if (!choices.empty()) choices += ", ";
        choices += n;
    }
    std::string what = "one of " + choices;
    // The size test keeps size() - 1 from wrapping around when the list is empty.
    if (names.size() > 0) what += " (or 0.." + std::to_string(names.size() - 1) + ")";
    return Expected(what.c_str(), v);
}

Json Write(Vec2 v) {
    return Json::array({v.x, v.y});
}

Json Write(Vec3 v) {
    return Json::array({v.x, v.y, v.z});
}

Json Write(Color c) {
    // True when a channel survives the trip through 8 bits: 1.0 becomes 255 and comes back as 1.0,
    // while 0.5 falls between two steps and forces the array form. The range test comes first, so
    // values above 1 and NaN are kept as floats.
    auto exact = [](float f) { return f >= 0 && f <= 1 && Color::To8(f) / 255.0f == f; };
    if (exact(c.r) && exact(c.g) && exact(c.b) && exact(c.a)) {
        // Nine characters of "#RRGGBBAA" and the terminating zero.
        char buf[10];
        if (c.A8() == 255) {
            std::snprintf(buf, sizeof buf, "#%02X%02X%02X", c.R8(), c.G8(), c.B8());
        } else {
            std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", c.R8(), c.G8(), c.B8(), c.A8());
        }
        return buf;
    }
    return Json::array({c.r, c.g, c.b, c.a});
}

Json Write(Rect r) {
    return Json::array({r.x, r.y, r.width, r.height});
}

Json WriteEnum(int v, std::initializer_list<std::string_view> names) {
    // A value outside the list is written as a bare number, so a dump still shows it, though
    // ReadEnum refuses it.
    if (v >= 0 && static_cast<size_t>(v) < names.size()) return std::string(*(names.begin() + v));
    return v;
}

}  // namespace ww::json_values
