/*
 * Converts between clock readings, 1601-based timestamps, C calendar times and 100-ns ticks since
 * 1970. The conversions check their input before the arithmetic, or check the arithmetic itself,
 * so a value that does not fit ends in a TimeSystemError instead of a wrapped result. The two
 * local-time functions use the C library's time zone and work in whole seconds, so fractions of a
 * second do not survive a round trip.
 */
#include "oxa/datetime.h"
#include "oxa/text.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>

namespace oxa {
namespace datetime {

namespace {

// The source name carried by the time errors, as the framework has always reported it: fixed by the
// trace format, not taken from this file (the line numbers are this file's own).
constexpr const char* kSource = "include/oxa/system/datetime/posix/datetime";

// The largest magnitudes whose tick products still fit 64 bits: 922337203685 s times 10000000 is
// 9223372036850000000, below the limit of 9223372036854775807.
constexpr std::int64_t kMaxSeconds = 922337203685LL;
constexpr std::int64_t kMaxMicroseconds = 922337203685477580LL;


[[noreturn]] void ThrowInvalid(int line, const types::string16_t& message) {
    throw TimeSystemError(kSource, line, errInvalidArgument, message);
}

}  // namespace

namespace detail {

types::string16_t MakeErrorText(const char* prefix, std::int64_t value) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%" PRId64, value);
    types::string16_t text = oxa::text::WidenBytes(prefix);
    text.append(oxa::text::WidenBytes(digits));
    return text;
}

types::string16_t MakeErrorText(const char* prefix, const std::tm& time) {
    char buffer[96];
    // Widened before 1900 and 1 are added, so that even the largest tm_year or tm_mon cannot
    // overflow int; tm_year 124 and tm_mon 0 print as 2024-01.
    std::snprintf(buffer, sizeof buffer, "%04lld-%02lld-%02d %02d:%02d:%02d.000",
                  static_cast<long long>(time.tm_year) + 1900, static_cast<long long>(time.tm_mon) + 1, time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec);
    types::string16_t text = oxa::text::WidenBytes(prefix);
    text.append(oxa::text::WidenBytes(buffer));
    return text;
}

}  // namespace detail

LocalDateTime GetSystemTime() {
    timespec now;
    if (clock_gettime(CLOCK_REALTIME, &now) != 0) {
        throw TimeSystemError(kSource, __LINE__,
                              posix::ResultCodeFromSystemError(static_cast<unsigned>(errno)),
                              oxa::text::WidenBytes("Cannot get system time"));
    }
    return static_cast<std::int64_t>(now.tv_sec) * ticksPerSecond + now.tv_nsec / 100;
}

LocalDateTime FromPosixTime(std::int64_t seconds, std::int64_t microseconds) {
    if (seconds < -kMaxSeconds || seconds > kMaxSeconds)
        ThrowInvalid(__LINE__, detail::MakeErrorText("Invalid timestamp: epoch ", seconds));
    if (microseconds < -kMaxMicroseconds || microseconds > kMaxMicroseconds)
        ThrowInvalid(__LINE__, detail::MakeErrorText("Invalid timestamp: usec ", microseconds));
    // Both products fit; their sum may not, so it is checked instead of overflowing.
    LocalDateTime result;
    // The lower bound is tested as well: -11644473600 s and 0 us give -116444736000000000, which
    // passes, while one microsecond less gives -116444736000000010 and throws.
    if (__builtin_add_overflow(seconds * ticksPerSecond, microseconds * 10, &result) ||
        result < minLocalDateTime) {
        // After an overflow this is the wrapped sum, which is what the message then shows.
        const std::int64_t shown = result;
        ThrowInvalid(__LINE__, detail::MakeErrorText("Invalid utc timestamp for posix platform ", shown));
    }
    return result;
}

LocalDateTime ToPosixTime(std::int64_t utcTimestamp) {
    // A timestamp below -1 would land below the smallest LocalDateTime (and may not be subtracted).
    if (utcTimestamp < -1)
        ThrowInvalid(__LINE__,
                     detail::MakeErrorText("Invalid utc timestamp for posix platform ", utcTimestamp));
    return utcTimestamp - utcToPosixOffset;
}

std::tm& ToBrokenDownLocalTime(LocalDateTime time, std::tm& out) {
    // The division drops the fraction toward zero: -15000000 ticks become second -1, not -2.
    const time_t seconds = static_cast<time_t>(time / ticksPerSecond);
    if (!localtime_r(&seconds, &out))
        ThrowInvalid(__LINE__,
                     detail::MakeErrorText("Cannot represent time in broken down format ", time));
    return out;
}

LocalDateTime FromBrokenDownLocalTime(std::tm& time) {
    // Saved because mktime may rewrite its argument, while the error text must show the time as it
    // was passed in.
    const std::tm original = time;
    const time_t seconds = mktime(&time);
    if (seconds == static_cast<time_t>(-1)) {
        ThrowInvalid(__LINE__,
                     detail::MakeErrorText("Cannot convert time to calendar representation ", original));
    }
    LocalDateTime result;
    if (__builtin_mul_overflow(static_cast<std::int64_t>(seconds), ticksPerSecond, &result))
        ThrowInvalid(__LINE__,
                     detail::MakeErrorText("Cannot convert time to calendar representation ", original));
    return result;
}

}  // namespace datetime
}  // namespace oxa
