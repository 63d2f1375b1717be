#include "engine/FloatChars.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <version>

namespace ww {

namespace {

template <class T>
std::from_chars_result ByStrto(const char* first, const char* last, T& value) {
    // strtof with the differences taken out: it would skip spaces, take a '+' and read "0x..." as hex.
    // The game never changes the C locale, so its decimal point is '.'.
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (p == last || *p == '+' || *p == '-' || *p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' ||
        *p == '\f' || *p == '\v')
        return {first, std::errc::invalid_argument};
    if (*p == '0' && p + 1 != last && (p[1] == 'x' || p[1] == 'X')) {
        value = *first == '-' ? T(-0.0) : T(0.0);  // from_chars reads the "0" and stops at the 'x'
        return {p + 1, std::errc()};
    }
    std::string copy(first, last);
    char* end = nullptr;
    errno = 0;
    T v;
    if constexpr (sizeof(T) == sizeof(float)) v = std::strtof(copy.c_str(), &end);
    else v = std::strtod(copy.c_str(), &end);
    if (end == copy.c_str()) return {first, std::errc::invalid_argument};
    const char* ptr = first + (end - copy.c_str());
    if (errno == ERANGE) return {ptr, std::errc::result_out_of_range};
    value = v;
    return {ptr, std::errc()};
}

template <class T>
std::from_chars_result Read(const char* first, const char* last, T& value) {
#if defined(__cpp_lib_to_chars)
    return std::from_chars(first, last, value);
#else
    return ByStrto(first, last, value);
#endif
}

}  // namespace

std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
    return Read(first, last, value);
}

std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
    return Read(first, last, value);
}

std::from_chars_result FloatFromCharsByStrtof(const char* first, const char* last, float& value) {
    return ByStrto(first, last, value);
}

std::from_chars_result FloatFromCharsByStrtof(const char* first, const char* last, double& value) {
    return ByStrto(first, last, value);
}

}  // namespace ww
