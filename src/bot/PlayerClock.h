// The bot's replaced wall clock: "--clock DATETIME" and "advance-clock DURATION", so that day changes
// and absences can be played without waiting.
#pragma once

#include <optional>
#include <string>

namespace ww {
class Engine;
}

namespace ww::bot {

// The earliest year the clock may show: the game counts days from the Unix epoch.
constexpr int kFirstClockYear = 1970;
// "2026-03-14 09:30:00", "2026-03-14T09:30:00" or "2026-03-14" (midnight), taken as UTC: seconds since
// the Unix epoch; null when the text is none of these or its year is not from 1970 to 9999.
std::optional<double> ParseClockText(const std::string& text);
// The longest advance-clock takes: a hundred years.
constexpr double kMaxDuration = 100 * 366 * 86400.0;
// The latest moment the clock may show: 9999-12-31 23:59:59 UTC (dates have four-digit years).
constexpr double kLatestClock = 253402300799.0;

// "1d", "6m", "2h30m", "45s", "1.5h": seconds; null when malformed, negative, not finite or longer than
// kMaxDuration.
std::optional<double> ParseDuration(const std::string& text);
// A wall clock for --clock: the moment and the player's offset of local time from UTC.
struct ClockSetting {
    double unixSeconds = 0;
    long utcOffset = 0;  // seconds east of UTC
};
// ParseClockText's forms, each optionally followed by a zone offset ("+08:00", "-0530", "+8", "Z"): the
// date and time are then the local time in that zone. Null when malformed (an offset beyond 14 hours too).
std::optional<ClockSetting> ParseClock(const std::string& text);
// Puts a clock that stands still at unixSeconds, with local time utcOffset seconds ahead of UTC, into
// the engine.
void SetFixedClock(Engine& engine, double unixSeconds, long utcOffset = 0);
// Moves the engine's clock on; a running system clock is first replaced by one standing at now. False
// (and the clock unchanged) when it would pass kLatestClock.
bool AdvanceClock(Engine& engine, double seconds);

}  // namespace ww::bot
