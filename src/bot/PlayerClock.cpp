/*
 * Turns clock and duration text into seconds and puts the results into the engine as a fixed
 * clock. ParseClock strips an optional zone suffix, hands the rest to ParseClockText and subtracts
 * the offset, so a setting holds UTC seconds plus the offset for local time. ParseDuration yields
 * the seconds that AdvanceClock adds to the engine's current time. The parsers return null on bad
 * input and touch no engine state.
 */
#include "PlayerClock.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "app/DateTimeText.h"
#include "engine/Clock.h"
#include "engine/Engine.h"

namespace ww::bot {

std::optional<double> ParseClockText(const std::string& text) {
    std::string t = text;
    // A bare date has 10 characters and gets midnight appended, so both forms reach the parser as
    // 19 characters.
    if (t.size() == 10) t += " 00:00:00";
    if (t.size() == 19 && t[10] == 'T') t[10] = ' ';
    std::optional<LocalDate> d = DateTimeText::Parse(t);
    // A player's clock is not before 1970 (the game counts days from then) nor past the year 9999.
    if (!d || d->year < kFirstClockYear || d->year > 9999) return std::nullopt;
    return DateTimeText::ToUnixSeconds(*d);
}

// Adds up number and unit pairs from left to right: "2h30m" is 2 * 3600 + 30 * 60 = 9000. A number
// without a unit fails, because the terminating zero falls into the default case.
std::optional<double> ParseDuration(const std::string& text) {
    if (text.empty()) return std::nullopt;
    double total = 0;
    const char* p = text.c_str();
    while (*p) {
        char* end = nullptr;
        double v = std::strtod(p, &end);
        // strtod also accepts "inf" and "nan", and end == p means that no number was read.
        if (end == p || !std::isfinite(v) || v < 0) return std::nullopt;
        double unit = 0;
        switch (*end) {
            case 's':
                unit = 1;
                break;
            case 'm':
                unit = 60;
                break;
            case 'h':
                unit = 3600;
                break;
            case 'd':
                unit = 86400;
                break;
            default:
                return std::nullopt;
        }
        total += v * unit;
        p = end + 1;
    }
    if (total > kMaxDuration) return std::nullopt;
    return total;
}

std::optional<ClockSetting> ParseClock(const std::string& text) {
    std::string t = text;
    long offset = 0;
    // The offset follows the time (or the date); a '-' inside the date is not one.
    size_t sign = t.find_last_of("+-Zz");
    // The date fills indexes 0 to 9, with its dashes at 4 and 7, so a sign from index 10 on
    // belongs to a zone.
    if (sign != std::string::npos && sign >= 10) {
        std::string zone = t.substr(sign);
        t = t.substr(0, sign);
        while (!t.empty() && t.back() == ' ')
            t.pop_back();
        if (zone != "Z" && zone != "z") {
            std::string digits;
            for (char c : zone.substr(1))
                if (c != ':') digits += c;
            if (digits.empty() || digits.size() > 4 ||
                digits.find_first_not_of("0123456789") != std::string::npos)
                return std::nullopt;
            long hours = 0, minutes = 0;
            // One or two digits are hours; with three or four the last two are minutes, so "-0530"
            // gives -(5 * 3600 + 30 * 60) = -19800.
            if (digits.size() <= 2) {
                hours = std::atol(digits.c_str());
            } else {
                hours = std::atol(digits.substr(0, digits.size() - 2).c_str());
                minutes = std::atol(digits.substr(digits.size() - 2).c_str());
            }
            if (hours > 14 || minutes > 59) return std::nullopt;
            offset = (hours * 3600 + minutes * 60) * (zone[0] == '-' ? -1 : 1);
        }
    }
    std::optional<double> local = ParseClockText(t);
    if (!local) return std::nullopt;
    // Local time minus offset is UTC: 09:30 at +08:00 becomes 01:30.
    return ClockSetting{*local - static_cast<double>(offset), offset};
}

void SetFixedClock(Engine& engine, double unixSeconds, long utcOffset) {
    engine.SetClock(std::make_unique<FixedClock>(unixSeconds, utcOffset));
}

bool AdvanceClock(Engine& engine, double seconds) {
    double now = engine.GetClock().Now();
    // Checked before anything changes, so a refusal leaves the clock as it was.
    if (now + seconds > kLatestClock) return false;
    if (auto* fixed = dynamic_cast<FixedClock*>(&engine.GetClock())) {
        fixed->Advance(seconds);
        return true;
    }
    // The old clock's offset is read before SetClock replaces it, which keeps local time in the
    // same zone.
    long offset = engine.GetClock().UtcOffset(now);
    engine.SetClock(std::make_unique<FixedClock>(now + seconds, offset));
    return true;
}

}  // namespace ww::bot
