// Moments written as text in the saves ("2026-03-14 09:26:53"), and read back. One form for every
// date the game stores, so any part can read what another wrote.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/Clock.h"

namespace ww {

class DateTimeText {
public:
    // "yyyy-MM-dd HH:mm:ss" of the date's fields as they are (UTC or local, as the caller chose).
    static std::string Format(const LocalDate& d);
    // Seconds since the Unix epoch written as UTC.
    static std::string FormatUtc(double unixSeconds);
    // Null for blank or malformed text, or a date that does not exist.
    static std::optional<LocalDate> Parse(std::string_view text);
    // The fields taken as UTC, in seconds since the Unix epoch.
    static double ToUnixSeconds(const LocalDate& d);
    static LocalDate FromUnixSeconds(double unixSeconds);
};

}  // namespace ww
