/*
 * Checks the conversions between 1601-based timestamps, Unix seconds and microseconds, broken-down
 * local time and the 1970-based ticks of 100 nanoseconds that the library works in. The fixture
 * pins the TZ variable, because local-time results depend on it, and single cases switch zones.
 * Failures go through one helper that checks the exception and returns its message for comparison.
 * Many inputs sit right at a limit, where one step further must be refused.
 */
#include "oxa/datetime.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

using namespace oxa::datetime;

// The cast to unsigned char keeps a byte above 127 from being sign-extended into a different
// UTF-16 unit. Bytes are widened one by one, so this suits ASCII text and does not decode UTF-8.
std::u16string U16(const char* text) {
    std::u16string result;
    for (; *text; ++text)
        result.push_back(static_cast<unsigned char>(*text));
    return result;
}

// Every test runs with a fixed time zone, restored afterwards.
class DateTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        // Remembered apart from the text, because an unset TZ and an empty one are different
        // settings and each must be restored as it was.
        m_hadTz = tz != nullptr;
        if (tz)
            m_oldTz = tz;
        SetZone("UTC0");
    }
    void TearDown() override {
        if (m_hadTz)
            setenv("TZ", m_oldTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    static void SetZone(const char* zone) {
        setenv("TZ", zone, 1);
        // Changing the environment alone is not enough: localtime_r need not look at TZ again, so
        // the C library is told here.
        tzset();
    }

    // Runs `call`, expects a TimeSystemError with 0x80000046 and gives its message.
    template <class F>
    static std::u16string ExpectInvalid(F call) {
        // A matching exception returns from the handler, so the failure below is reached only when
        // nothing was thrown. Exceptions of other types pass through and fail the test in
        // GoogleTest.
        try {
            call();
        } catch (const TimeSystemError& e) {
            EXPECT_EQ(e.GetCode(), oxa::errInvalidArgument);
            EXPECT_STREQ(e.what(), "TimeSystemError");
            EXPECT_STREQ(e.GetFile(), "include/oxa/system/datetime/posix/datetime");
            return e.GetMessage().std_string();
        }
        ADD_FAILURE() << "no TimeSystemError";
        return {};
    }

private:
    bool m_hadTz = false;
    std::string m_oldTz;
};

// 1601 to 1970 is 11644473600 seconds, or 116444736000000000 ticks, and the conversion subtracts
// that. Timestamp 0 therefore gives -116444736000000000; -1 is still accepted, and -2 is the first
// value refused.
TEST_F(DateTimeTest, ToPosixTimeAtTheEpochEdges) {
    struct {
        int64_t utc;
        int64_t ticks;
    } cases[] = {
        {116444736000000000LL, 0},
        {0, -116444736000000000LL},
        {-1, -116444736000000001LL},
        {116444736000000001LL, 1},
        {INT64_MAX, INT64_MAX - 116444736000000000LL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utc);
        EXPECT_EQ(ToPosixTime(c.utc), c.ticks);
    }
    EXPECT_EQ(ExpectInvalid([] { ToPosixTime(-2); }), U16("Invalid utc timestamp for posix platform -2"));
    // The most negative timestamp is refused without overflowing.
    EXPECT_EQ(ExpectInvalid([] { ToPosixTime(INT64_MIN); }),
              U16("Invalid utc timestamp for posix platform -9223372036854775808"));
}

TEST_F(DateTimeTest, FromPosixTimeConvertsAndChecksRanges) {
    // One second is 10000000 ticks and 500000 microseconds are 5000000 more, which makes 15000000.
    EXPECT_EQ(FromPosixTime(1, 500000), 15000000);
    EXPECT_EQ(FromPosixTime(0, 0), 0);
    EXPECT_EQ(FromPosixTime(-1, 0), -10000000);
    // The largest whole second that fits: one more, times 10000000, would pass the 64-bit limit of
    // 9223372036854775807.
    EXPECT_EQ(FromPosixTime(922337203685LL, 0), 9223372036850000000LL);
    EXPECT_EQ(FromPosixTime(0, 922337203685477580LL), 9223372036854775800LL);
    EXPECT_EQ(FromPosixTime(-11644473600LL, 0), -116444736000000000LL);

    // The message tells which check refused the input: the seconds, the microseconds, or the final
    // range check on the sum. The last row gives -116444736000000010, nine ticks below the
    // smallest value that ToPosixTime can return.
    struct {
        int64_t seconds;
        int64_t microseconds;
        const char* message;
    } failures[] = {
        {922337203686LL, 0, "Invalid timestamp: epoch 922337203686"},
        {-922337203686LL, 0, "Invalid timestamp: epoch -922337203686"},
        {INT64_MIN, 0, "Invalid timestamp: epoch -9223372036854775808"},
        {0, 922337203685477581LL, "Invalid timestamp: usec 922337203685477581"},
        {0, -922337203685477581LL, "Invalid timestamp: usec -922337203685477581"},
        // In range for the multiplication, but long before 1601.
        {-922337203685LL, 0, "Invalid utc timestamp for posix platform -9223372036850000000"},
        // One microsecond before 1601 lies below the smallest value.
        {-11644473600LL, -1, "Invalid utc timestamp for posix platform -116444736000000010"},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.message);
        EXPECT_EQ(ExpectInvalid([&] { FromPosixTime(f.seconds, f.microseconds); }), U16(f.message));
    }
    // Both parts in range but their sum past 64 bits: refused instead of wrapping around.
    ExpectInvalid([] { FromPosixTime(922337203685LL, 922337203685477580LL); });
}

// Ticks are divided with truncation, so -9999999 is still second 0 and shows 1970, while -10000000
// is second -1 and shows 23:59:59 of the day before. In POSIX zone strings the sign is reversed:
// CET-1 lies one hour east of UTC and EST5 five hours west.
TEST_F(DateTimeTest, ToBrokenDownLocalTimeTruncatesTowardZero) {
    struct {
        const char* zone;
        int64_t ticks;
        int year, mon, mday, hour, min, sec;
    } cases[] = {
        {"UTC0", 0, 70, 0, 1, 0, 0, 0},
        {"UTC0", -1, 70, 0, 1, 0, 0, 0},          // -1 tick is second 0
        {"UTC0", -9999999, 70, 0, 1, 0, 0, 0},
        {"UTC0", -10000000, 69, 11, 31, 23, 59, 59},
        {"UTC0", 17726940000000000LL, 126, 2, 5, 7, 0, 0},  // 2026-03-05 07:00:00
        {"UTC0", -116444736000000000LL, -299, 0, 1, 0, 0, 0},  // 1601-01-01
        {"CET-1", 0, 70, 0, 1, 1, 0, 0},
        {"EST5", -1, 69, 11, 31, 19, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.ticks));
        SetZone(c.zone);
        std::tm tm{};
        std::tm& filled = ToBrokenDownLocalTime(c.ticks, tm);
        // The result refers to the caller's own structure, not to a static buffer of the C
        // library.
        EXPECT_EQ(&filled, &tm);
        EXPECT_EQ(tm.tm_year, c.year);
        EXPECT_EQ(tm.tm_mon, c.mon);
        EXPECT_EQ(tm.tm_mday, c.mday);
        EXPECT_EQ(tm.tm_hour, c.hour);
        EXPECT_EQ(tm.tm_min, c.min);
        EXPECT_EQ(tm.tm_sec, c.sec);
    }
}

TEST_F(DateTimeTest, FromBrokenDownLocalTimeRoundTripsAndNormalises) {
    for (const char* zone : {"UTC0", "CET-1", "EST5"}) {
        SCOPED_TRACE(zone);
        SetZone(zone);
        for (int64_t ticks : {int64_t(0), int64_t(17726940000000000LL), int64_t(-116444736000000000LL)}) {
            std::tm tm{};
            ToBrokenDownLocalTime(ticks, tm);
            // A negative tm_isdst lets mktime work out whether daylight saving time applies,
            // instead of trusting the field.
            tm.tm_isdst = -1;
            EXPECT_EQ(FromBrokenDownLocalTime(tm), ticks);
        }
    }
    SetZone("UTC0");
    std::tm tm{};
    tm.tm_year = 126;
    tm.tm_mon = 0;
    tm.tm_mday = 32;  // January 32nd is February 1st
    EXPECT_EQ(FromBrokenDownLocalTime(tm), (1769904000LL) * 10000000LL);
    // The caller's structure is rewritten with the normalised date, so the argument is an output
    // too.
    EXPECT_EQ(tm.tm_mon, 1);
    EXPECT_EQ(tm.tm_mday, 1);
}

TEST_F(DateTimeTest, FromBrokenDownLocalTimeFailuresShowTheTime) {
    // The second before 1970 converts to -1, which the C library also uses for failure.
    std::tm tm{};
    tm.tm_year = 69;
    tm.tm_mon = 11;
    tm.tm_mday = 31;
    tm.tm_hour = 23;
    tm.tm_min = 59;
    tm.tm_sec = 59;
    // The message is built from the fields, with 1900 added to the year and 1 to the month: 69 and
    // 11 become 1969-12.
    EXPECT_EQ(ExpectInvalid([&] { FromBrokenDownLocalTime(tm); }),
              U16("Cannot convert time to calendar representation 1969-12-31 23:59:59.000"));

    // A year past what the calendar conversion can represent.
    std::tm far{};
    // Adding 1900 to INT_MAX passes the range of int, so the text must be made in a wider type to
    // show 2147485547.
    far.tm_year = INT_MAX;
    far.tm_mday = 1;
    const std::u16string message = ExpectInvalid([&] { FromBrokenDownLocalTime(far); });
    EXPECT_EQ(message, U16("Cannot convert time to calendar representation 2147485547-01-01 00:00:00.000"));
}

TEST_F(DateTimeTest, ErrorTextFormats) {
    std::tm tm{};
    tm.tm_year = 126;
    tm.tm_mon = 2;
    tm.tm_mday = 5;
    tm.tm_hour = 7;
    tm.tm_min = 8;
    tm.tm_sec = 9;
    EXPECT_EQ(detail::MakeErrorText("at ", tm).std_string(), U16("at 2026-03-05 07:08:09.000"));
    std::tm early{};
    // -1895 + 1900 is 5, which must be padded to four digits.
    early.tm_year = -1895;  // year 5
    early.tm_mday = 1;
    EXPECT_EQ(detail::MakeErrorText("", early).std_string(), U16("0005-01-01 00:00:00.000"));
    EXPECT_EQ(detail::MakeErrorText("n=", -42).std_string(), U16("n=-42"));
    EXPECT_EQ(detail::MakeErrorText("n=", INT64_MAX).std_string(), U16("n=9223372036854775807"));
}

TEST_F(DateTimeTest, SystemTimeIsTheRealTimeClock) {
    // Bounds from the precise real-time clock: time() reads a coarse one that can lag behind it by
    // a clock tick, which put a reading just past a second's turn after the bound that followed it.
    timespec before{};
    timespec after{};
    clock_gettime(CLOCK_REALTIME, &before);
    const oxa::LocalDateTime now = GetSystemTime();
    clock_gettime(CLOCK_REALTIME, &after);
    // Both sides are cut to whole seconds, so the reading may share a second with either bound but
    // not fall outside them.
    EXPECT_GE(now / ticksPerSecond, static_cast<int64_t>(before.tv_sec));
    EXPECT_LE(now / ticksPerSecond, static_cast<int64_t>(after.tv_sec));
}

TEST_F(DateTimeTest, CopiesArriveAsSystemException) {
    try {
        ToPosixTime(-5);
        FAIL();
    } catch (const oxa::Exception& e) {
        // The clone keeps the message but reports the name SystemException, so code that handles
        // copies cannot tell a TimeSystemError by what().
        std::unique_ptr<oxa::Exception> copy(e.Clone());
        EXPECT_STREQ(copy->what(), "SystemException");
        EXPECT_EQ(copy->GetMessage().std_string(), U16("Invalid utc timestamp for posix platform -5"));
    }
}

}  // namespace
