// Wall time and the local date. Replaceable so that days and timers can be tested without waiting.
#pragma once

#include <cstdint>
#include <memory>

namespace ww {

struct LocalDate {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the Unix epoch, UTC.
    virtual double Now() const = 0;
    // Offset of local time from UTC in seconds at the given moment.
    virtual long UtcOffset(double when) const = 0;
    LocalDate Local(double when) const;
    LocalDate LocalNow() const { return Local(Now()); }
};

class SystemClock : public Clock {
public:
    double Now() const override;
    long UtcOffset(double when) const override;
};

// A clock that stands still until moved; time zone is fixed.
class FixedClock : public Clock {
public:
    explicit FixedClock(double now = 0, long utcOffset = 0) : m_now(now), m_offset(utcOffset) {}
    double Now() const override { return m_now; }
    long UtcOffset(double) const override { return m_offset; }
    void Set(double now) { m_now = now; }
    void Advance(double seconds) { m_now += seconds; }

private:
    double m_now;
    long m_offset;
};

}  // namespace ww
