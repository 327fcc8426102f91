#pragma once
// The device's wall clock and calendar date. Tests replace the time source to fix "now" and set the
// time zone, both for the current engine: a new engine reads the system clock in the zone the
// process started with, and an engine's end puts that zone back. With no engine running, the
// system clock answers.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

/// A calendar date and time of day, in local time or UTC depending on where it came from.
struct DateTime {
    int year = 1970;
    int month = 1;      ///< 1 to 12
    int day = 1;        ///< 1 to 31
    int hour = 0;       ///< 0 to 23
    int minute = 0;     ///< 0 to 59
    int second = 0;     ///< 0 to 60 (60 only on a leap second)
    int dayOfWeek = 4;  ///< 0 = Sunday to 6 = Saturday
    std::int64_t secondsSinceEpoch = 0;  ///< Unix time of the same instant, rounded down

    bool operator==(const DateTime&) const = default;
};

class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    using Source = std::function<TimePoint()>;

    /// The current instant in the device's time zone.
    static DateTime Now();
    static DateTime UtcNow();
    /// The current instant as the source gives it.
    static TimePoint NowTimePoint();

    static DateTime ToLocal(TimePoint time);
    static DateTime ToUtc(TimePoint time);
    /// The instant a local date and time of day names (its dayOfWeek and secondsSinceEpoch are
    /// ignored). Out-of-range fields roll over (day 32 is the next month's first); a time that a
    /// daylight-saving change skips or repeats resolves as the C library's mktime does.
    static TimePoint FromLocal(const DateTime& local);

    /// The device's time zone as a tz name ("Europe/Berlin"); empty restores the zone the process
    /// started with. Tests fix the zone through this rather than the machine's. The zone is the
    /// C library's, one for the process: one engine at a time sets it.
    static void SetTimeZone(const std::string& zone);

    /// Replaces the system clock as the current engine's source of "now"; an empty source
    /// restores it.
    static void SetSource(Source source);
    static void ResetSource();

    Clock() = delete;
};

}  // namespace engine
