// Reading a float from text exactly as std::from_chars does (no spaces, no '+', no hex prefix, '.' as the
// decimal point whatever the locale), also with a standard library that has from_chars for whole
// numbers only (the browser build's).
#pragma once

#include <charconv>

namespace ww {

std::from_chars_result FloatFromChars(const char* first, const char* last, float& value);
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value);
// The same on strtof, what FloatFromChars is where the library has no float from_chars (public for
// the test that holds it to from_chars).
std::from_chars_result FloatFromCharsByStrtof(const char* first, const char* last, float& value);
std::from_chars_result FloatFromCharsByStrtof(const char* first, const char* last, double& value);

}  // namespace ww
