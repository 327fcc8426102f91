/*
 * Converts between instants and calendar fields through the C library, with "now" taken from a
 * replaceable source. Now and UtcNow pass the same instant to ToLocal or ToUtc. Both local
 * conversions read the TZ setting again on each call, and SetTimeZone changes it for the whole
 * process, not just for this class.
 */
#include "engine/core/Clock.h"

#include <cstdlib>
#include <ctime>
#include <optional>

namespace engine {
namespace {

Clock::Source& CurrentSource() {
    // Created on first use, so it is ready even for calls made during static initialization.
    static Clock::Source source;
    return source;
}

DateTime FromTm(const std::tm& tm, std::int64_t secondsSinceEpoch) {
    // std::tm counts years from 1900 and months from 0, so 124 and 0 become January 2024.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_wday,
            secondsSinceEpoch};
}

std::int64_t EpochSeconds(Clock::TimePoint time) {
    // Rounds down also before 1970: half a second before the epoch is -1, where a plain cast would
    // give 0.
    return std::chrono::floor<std::chrono::seconds>(time.time_since_epoch()).count();
}

}  // namespace

Clock::TimePoint Clock::NowTimePoint() {
    const Source& source = CurrentSource();
    return source ? source() : std::chrono::system_clock::now();
}

DateTime Clock::Now() { return ToLocal(NowTimePoint()); }
DateTime Clock::UtcNow() { return ToUtc(NowTimePoint()); }

DateTime Clock::ToLocal(TimePoint time) {
    const std::int64_t seconds = EpochSeconds(time);
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    ::tzset();  // localtime_r alone keeps the zone it first saw; the device's zone may have changed
    if (!localtime_r(&t, &tm)) return ToUtc(time);
    return FromTm(tm, seconds);
}

DateTime Clock::ToUtc(TimePoint time) {
    const std::int64_t seconds = EpochSeconds(time);
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    // Without a calendar form only the seconds are set; the other fields keep their 1970 defaults.
    if (!gmtime_r(&t, &tm)) return DateTime{.secondsSinceEpoch = seconds};
    return FromTm(tm, seconds);
}

Clock::TimePoint Clock::FromLocal(const DateTime& local) {
    std::tm tm{};
    tm.tm_year = local.year - 1900;
    tm.tm_mon = local.month - 1;
    tm.tm_mday = local.day;
    tm.tm_hour = local.hour;
    tm.tm_min = local.minute;
    tm.tm_sec = local.second;
    tm.tm_isdst = -1;  // the zone's rule for that day decides
    ::tzset();
    const std::time_t t = std::mktime(&tm);
    return std::chrono::system_clock::from_time_t(t);
}

void Clock::SetTimeZone(const std::string& zone) {
    // The process's first zone, kept so that an empty name can put it back.
    static const std::optional<std::string> original = [] {
        // Runs on the first call only, before TZ is changed below. An unset TZ is remembered as
        // such, because restoring it means removing the variable.
        const char* tz = std::getenv("TZ");
        return tz ? std::optional<std::string>(tz) : std::nullopt;
    }();
    if (!zone.empty())
        ::setenv("TZ", zone.c_str(), 1);
    else if (original)
        ::setenv("TZ", original->c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

void Clock::SetSource(Source source) { CurrentSource() = std::move(source); }
// An empty function makes NowTimePoint use the system clock.
void Clock::ResetSource() { CurrentSource() = nullptr; }

}  // namespace engine
