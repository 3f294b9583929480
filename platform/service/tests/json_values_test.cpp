// Values of the world file: times given as numbers or relative to now.
#include "platform/service/json_values.h"

#include <ctime>

#include <gtest/gtest.h>

namespace mivo::standin {
namespace {

constexpr std::int64_t kTicksPerSecond = 10000000;
constexpr std::int64_t kTicks1601To1970 = 116444736000000000LL;

TEST(ParseTime, NumbersStandAndTextsCountFromNow) {
    const struct {
        const char* text;
        std::int64_t offsetSeconds;
    } relative[] = {{"now", 0}, {"now-90s", -90}, {"now-15m", -900}, {"now-2h", -7200}, {"now+3d", 259200},
                    {"now-36500d", -36500LL * 86400}};
    for (const auto& c : relative) {
        for (const TimeBase base : {TimeBase::Seconds1970, TimeBase::Ticks1601}) {
            const std::int64_t before = static_cast<std::int64_t>(std::time(nullptr)) + c.offsetSeconds;
            std::int64_t time = 0;
            ASSERT_TRUE(ParseTime(Json::Value(c.text), base, time)) << c.text;
            const std::int64_t after = static_cast<std::int64_t>(std::time(nullptr)) + c.offsetSeconds;
            if (base == TimeBase::Ticks1601) {
                EXPECT_EQ((time - kTicks1601To1970) % kTicksPerSecond, 0) << c.text;
                time = (time - kTicks1601To1970) / kTicksPerSecond;
            }
            EXPECT_GE(time, before) << c.text;
            EXPECT_LE(time, after) << c.text;
        }
    }

    std::int64_t time = 0;
    ASSERT_TRUE(ParseTime(Json::Value(Json::Int64(133444736000000000)), TimeBase::Ticks1601, time));
    EXPECT_EQ(time, 133444736000000000);
    ASSERT_TRUE(ParseTime(Json::Value(-5), TimeBase::Seconds1970, time));
    EXPECT_EQ(time, -5);
}

TEST(ParseTime, AnythingElseIsRefusedAndChangesNothing) {
    const Json::Value bad[] = {Json::Value("later"),    Json::Value("now-"),       Json::Value("now-2"),
                               Json::Value("now-2w"),   Json::Value("now2h"),      Json::Value("now--2h"),
                               Json::Value("now-2 h"),  Json::Value(" now"),       Json::Value("now-36501d"),
                               Json::Value("now-99999999999999999999d"),           Json::Value(""),
                               Json::Value(1.5),        Json::Value(true),         Json::Value(Json::nullValue),
                               Json::Value(Json::UInt64(18446744073709551615ull))};
    for (const Json::Value& value : bad) {
        std::int64_t time = 42;
        EXPECT_FALSE(ParseTime(value, TimeBase::Seconds1970, time)) << value.toStyledString();
        EXPECT_EQ(time, 42);
    }
}

}  // namespace
}  // namespace mivo::standin
