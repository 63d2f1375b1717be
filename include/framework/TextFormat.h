// Composite formatting with numbered placeholders: Format("{0} of {1}", 3, 5) gives "3 of 5". Used by log
// texts and dictionary strings. "{{" and "}}" give literal braces; a placeholder without argument stays.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ww {

namespace detail {
inline std::string ToText(std::string_view v) {
    return std::string(v);
}
inline std::string ToText(const std::string& v) {
    return v;
}
inline std::string ToText(const char* v) {
    return v ? v : "";
}
inline std::string ToText(bool v) {
    return v ? "True" : "False";
}
std::string ToText(double v);
inline std::string ToText(float v) {
    return ToText(static_cast<double>(v));
}
template <class T>
std::string ToText(T v) requires std::is_integral_v<T> {
    return std::to_string(v);
}
}  // namespace detail

std::string FormatArgs(std::string_view pattern, const std::vector<std::string>& args);

template <class... A>
std::string Format(std::string_view pattern, const A&... args) {
    return FormatArgs(pattern, {detail::ToText(args)...});
}

}  // namespace ww
