/*
 * Supplies the system time as seconds since the epoch and splits such a time into local calendar
 * fields, using the UTC offset that the clock reports for that moment.
 */
#include "engine/Clock.h"

#include <chrono>
#include <ctime>

namespace ww {

LocalDate Clock::Local(double when) const {
    // Shifting by the offset lets gmtime_r yield local fields: time 0 with an offset of 3600 gives
    // 1970-01-01 01:00:00.
    std::time_t t = static_cast<std::time_t>(when) + UtcOffset(when);
    std::tm tm{};
    gmtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

double SystemClock::Now() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

long SystemClock::UtcOffset(double when) const {
    std::time_t t = static_cast<std::time_t>(when);
    std::tm local{};
    localtime_r(&t, &local);
    // Seconds east of UTC at the given time, so daylight saving follows the date asked about and
    // not today's.
    return local.tm_gmtoff;
}

}  // namespace ww
