#pragma once

#include <cstdint>
#include <ctime>

#include "oxa/exception.h"
#include "oxa/string.h"

namespace oxa {

// A point in time: signed 100-ns ticks since 1970-01-01 00:00:00 UTC.
typedef std::int64_t LocalDateTime;

namespace datetime {

// Ticks between 1601-01-01 and 1970-01-01 (369 years): a UTC timestamp minus this is a LocalDateTime.
constexpr std::int64_t utcToPosixOffset = 116444736000000000LL;
// The smallest valid LocalDateTime: one tick before 1601-01-01 00:00:00 UTC.
constexpr LocalDateTime minLocalDateTime = -116444736000000001LL;
constexpr std::int64_t ticksPerSecond = 10000000LL;

// Failures throw oxa::datetime::TimeSystemError (declared with the framework exceptions).

// Now, from the real-time clock.
LocalDateTime GetSystemTime();

// Seconds and microseconds since 1970 as ticks; out-of-range values throw TimeSystemError.
LocalDateTime FromPosixTime(std::int64_t seconds, std::int64_t microseconds);

// A UTC timestamp (ticks since 1601) as ticks since 1970; below -1 throws TimeSystemError.
LocalDateTime ToPosixTime(std::int64_t utcTimestamp);

// The local broken-down time of the second that holds the ticks (truncated toward zero).
std::tm& ToBrokenDownLocalTime(LocalDateTime time, std::tm& out);

// Ticks of a broken-down local time, which the C library normalises in place.
LocalDateTime FromBrokenDownLocalTime(std::tm& time);

namespace detail {

// "prefix" followed by the signed decimal value.
types::string16_t MakeErrorText(const char* prefix, std::int64_t value);
// "prefix" followed by the time as "YYYY-MM-DD hh:mm:ss.000".
types::string16_t MakeErrorText(const char* prefix, const std::tm& time);

}  // namespace detail
}  // namespace datetime
}  // namespace oxa
