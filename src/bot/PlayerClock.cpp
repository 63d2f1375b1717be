/*
 * Turns script text into seconds and swaps or moves the engine's clock. ParseClockText yields the
 * moment for SetFixedClock, and ParseDuration the step for AdvanceClock. Both parsers return null
 * for bad text, so the engine is touched only by the two setters.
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
    // Ten characters can only be a bare date; midnight is added so that one parser handles each
    // form.
    if (t.size() == 10) t += " 00:00:00";
    if (t.size() == 19 && t[10] == 'T') t[10] = ' ';
    std::optional<LocalDate> d = DateTimeText::Parse(t);
    if (!d) return std::nullopt;
    return DateTimeText::ToUnixSeconds(*d);
}

std::optional<double> ParseDuration(const std::string& text) {
    if (text.empty()) return std::nullopt;
    double total = 0;
    const char* p = text.c_str();
    while (*p) {
        char* end = nullptr;
        double v = std::strtod(p, &end);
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
        // Parts add up: "2h30m" gives 7200 + 1800 = 9000. A number without a unit was refused
        // above.
        total += v * unit;
        p = end + 1;
    }
    if (total > kMaxDuration) return std::nullopt;
    return total;
}

void SetFixedClock(Engine& engine, double unixSeconds) {
    engine.SetClock(std::make_unique<FixedClock>(unixSeconds, 0));
}

bool AdvanceClock(Engine& engine, double seconds) {
    double now = engine.GetClock().Now();
    if (now + seconds > kLatestClock) return false;
    if (auto* fixed = dynamic_cast<FixedClock*>(&engine.GetClock())) {
        fixed->Advance(seconds);
        return true;
    }
    // The old clock's UTC offset is carried over, so local time does not jump when the clock is
    // replaced.
    long offset = engine.GetClock().UtcOffset(now);
    engine.SetClock(std::make_unique<FixedClock>(now + seconds, offset));
    return true;
}

}  // namespace ww::bot
