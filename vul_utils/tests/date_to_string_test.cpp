/*
 * Checks both forms of DateToString: one formats a broken-down time as given, the other takes
 * seconds and converts them to local time first. The first form is fed by MakeTime, and its
 * refusals go through ExpectTooLong, which pins the exception type and its exact message. Results
 * of the second form depend on the time zone of the process, so those tests hold a ScopedTimeZone
 * while they call it.
 */
#include "vul_utils/date_to_string.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "oxa/testing/scoped_locale.h"

namespace {

// Fixes the time zone for the seconds form and restores it afterwards.
class ScopedTimeZone {
  public:
    explicit ScopedTimeZone(const char* zone)
    {
        const char* old = getenv("TZ");
        m_had = old != nullptr;
        // Copied before setenv, which may overwrite or release the text that getenv points to.
        if (m_had) m_old = old;
        setenv("TZ", zone, 1);
        // localtime_r need not look at TZ again by itself, so the change is applied explicitly,
        // here and on restoring.
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_had) setenv("TZ", m_old.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

  private:
    bool m_had = false;
    std::string m_old;
};

// Gives 2024-03-05 14:07:09: years count from 1900 and months from 0, so 2 is March.
tm MakeTime()
{
    // Fields not set below stay zero, including the weekday, which then reads Sunday although the
    // date is a Tuesday. Formats that print it would need it filled in.
    tm t {};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 14;
    t.tm_min = 7;
    t.tm_sec = 9;
    return t;
}

void ExpectTooLong(const tm& time, const std::string& format)
{
    try {
        vul::utils::DateToString(time, format.c_str());
        // Reached only when nothing was thrown. An exception of another type is not caught here
        // and fails the calling test.
        FAIL() << "no exception for a format of " << format.size() << " characters";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ("Format specification is too long", e.what());
    }
}

TEST(DateToString, FormatsABrokenDownTime)
{
    EXPECT_EQ("2024-03-05 14:07:09", vul::utils::DateToString(MakeTime(), "%Y-%m-%d %H:%M:%S"));
}

TEST(DateToString, EmptyAndNullFormatsGiveEmptyText)
{
    EXPECT_EQ("", vul::utils::DateToString(MakeTime(), ""));
    // A null format counts as an empty one and is not an error.
    EXPECT_EQ("", vul::utils::DateToString(MakeTime(), nullptr));
}

TEST(DateToString, FormatLengthLimit)
{
    // 2047 characters are accepted (the expansion fits in the 4096-byte buffer), 2048 are not.
    EXPECT_EQ(std::string(2047, 'x'), vul::utils::DateToString(MakeTime(), std::string(2047, 'x').c_str()));
    ExpectTooLong(MakeTime(), std::string(2048, 'x'));
    ExpectTooLong(MakeTime(), std::string(5000, 'x'));
}

TEST(DateToString, EmptyOrOversizedExpansionIsRefused)
{
    // A short format whose expansion does not fit the buffer: 1000 times "%Y-%m-%d" is 10000 bytes.
    std::string big;
    for (int i = 0; i < 1000; ++i) big += "%Y-%m-%d";
    ExpectTooLong(MakeTime(), big);
}

TEST(DateToString, EmptyAmPmTextIsRefused)
{
    // ru_RU has no AM/PM strings, so "%p" expands to nothing.
    oxa::testing::ScopedLocale locale("ru_RU.UTF-8");
    if (!locale.ok()) GTEST_SKIP() << "ru_RU.UTF-8 is not available";
    // A non-empty format that expands to nothing gets the same exception as one that is too long,
    // while an empty format gives an empty text.
    ExpectTooLong(MakeTime(), "%p");
}

TEST(DateToString, SecondsAreShownInLocalTime)
{
    // The sign in a TZ value is the reverse of the usual notation: "CET-1" is one hour ahead of
    // UTC and "EST5" five hours behind. The case of -1 second is a valid time just before the
    // epoch, not an error mark.
    struct Case {
        const char* zone;
        time_t seconds;
        const char* expected;
    } cases[] = {
        {"UTC0", 0, "1970-01-01 00:00:00"},
        {"CET-1", 0, "1970-01-01 01:00:00"},
        {"EST5", 0, "1969-12-31 19:00:00"},
        {"UTC0", 1709647629, "2024-03-05 14:07:09"},
        {"UTC0", -1, "1969-12-31 23:59:59"},
    };
    for (const Case& c : cases) {
        // Lives for one pass, so each zone is undone before the next is set.
        ScopedTimeZone zone(c.zone);
        EXPECT_EQ(c.expected, vul::utils::DateToString(c.seconds, "%Y-%m-%d %H:%M:%S")) << c.zone << " " << c.seconds;
    }
}

TEST(DateToString, UnrepresentableSecondsThrowASystemError)
{
    ScopedTimeZone zone("UTC0");
    try {
        // The year of this time is in the hundreds of billions and does not fit the int tm_year,
        // so the conversion fails with EOVERFLOW.
        vul::utils::DateToString(static_cast<time_t>(INT64_MAX), "%Y");
        FAIL() << "no exception";
    } catch (const std::system_error& e) {
        EXPECT_EQ(EOVERFLOW, e.code().value());
        // The message is matched letter for letter, including the source position at its end, so
        // moving that call in the implementation means updating this text.
        EXPECT_NE(std::string::npos,
                  std::string(e.what()).find("System funcction '::localtime_r' ends with error. In "
                                             "vul_utils/export/vul_utils/date_to_string_and_viceversa:57"))
            << e.what();
    }
}

}  // namespace
