/*
 * Converts between calendar fields, a fixed 19-character text and seconds since 1970 with integer
 * day counts, so no time zone setting takes part. Parse leans on the two second-based conversions
 * being inverses for real dates: it sends the fields there and back and refuses what returns
 * changed.
 */
#include "app/DateTimeText.h"

#include <cmath>
#include <cstdio>

namespace ww {

namespace {

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
long DaysFromCivil(long y, unsigned m, unsigned d) {
    // Years run from March here, so January and February count to the year before and a leap day
    // comes last.
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 1970-01-01 has y 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 is
    // 719468, which leaves 0.
    return era * 146097 + static_cast<long>(doe) - 719468;
}

void CivilFromDays(long z, int& y, int& m, int& d) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The corrections take out the leap days, so the last day of a leap cycle does not spill into
    // the next year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<long>(yoe) + era * 400 + (m <= 2));
}

bool Digits(std::string_view s, size_t at, size_t n, int& out) {
    // Checked before any character is read; signs and blanks inside a field are refused below.
    if (at + n > s.size()) return false;
    out = 0;
    for (size_t i = at; i < at + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

}  // namespace

std::string DateTimeText::Format(const LocalDate& d) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute,
                  d.second);
    return buf;
}

std::string DateTimeText::FormatUtc(double unixSeconds) {
    return Format(FromUnixSeconds(unixSeconds));
}

std::optional<LocalDate> DateTimeText::Parse(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    LocalDate d;
    // The length is tested first, so the fixed indexes after it stay inside the text.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    if (!Digits(text, 0, 4, d.year) || !Digits(text, 5, 2, d.month) || !Digits(text, 8, 2, d.day) ||
        !Digits(text, 11, 2, d.hour) || !Digits(text, 14, 2, d.minute) || !Digits(text, 17, 2, d.second))
        return std::nullopt;
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.hour > 23 || d.minute > 59 || d.second > 59)
        return std::nullopt;
    // A day past the month's end would silently roll over; refuse it instead.
    LocalDate check = FromUnixSeconds(ToUnixSeconds(d));
    // 2026-02-30 comes back as 2026-03-02 and is refused.
    if (check.day != d.day || check.month != d.month) return std::nullopt;
    return d;
}

double DateTimeText::ToUnixSeconds(const LocalDate& d) {
    long days = DaysFromCivil(d.year, static_cast<unsigned>(d.month), static_cast<unsigned>(d.day));
    return static_cast<double>(days) * 86400.0 + d.hour * 3600.0 + d.minute * 60.0 + d.second;
}

LocalDate DateTimeText::FromUnixSeconds(double unixSeconds) {
    // Rounding down keeps times before 1970 right: -1 gives day -1 and 86399 seconds, which is
    // 1969-12-31 23:59:59.
    double whole = std::floor(unixSeconds);
    long days = static_cast<long>(std::floor(whole / 86400.0));
    long rest = static_cast<long>(whole - static_cast<double>(days) * 86400.0);
    LocalDate d;
    CivilFromDays(days, d.year, d.month, d.day);
    d.hour = static_cast<int>(rest / 3600);
    d.minute = static_cast<int>(rest / 60 % 60);
    d.second = static_cast<int>(rest % 60);
    return d;
}

}  // namespace ww
