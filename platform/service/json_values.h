// Values of the world file and the control channel.
#pragma once

#include <cstdint>
#include <string>

#include <json/value.h>

#include "oxa/result.h"

namespace mivo::standin {

// A result code given as a number or as text ("0x80000045", "42"). False for anything else, or for
// a number that does not fit 32 bits; code is then unchanged.
bool ParseResultCode(const Json::Value& value, result_t& code);

// The control channel's answer: {"ok":true}, or {"ok":false,"error":error}.
Json::Value ControlReply(bool ok, const std::string& error = std::string());

// The two time bases of the service's records.
enum class TimeBase {
    Seconds1970,  // seconds since 1970-01-01 UTC (task starts, the last full scan)
    Ticks1601,    // 100-ns ticks since 1601-01-01 UTC (update and database dates, statistics, storage)
};

// A time of the world: a number in the field's base as it stands, or a text relative to now, so a
// world file keeps reading as recent: "now", or "now" followed by a sign, a whole number up to
// 36500 days' worth and one of s, m, h, d ("now-90m", "now-3d", "now+1h"). False for anything
// else; time is then unchanged.
bool ParseTime(const Json::Value& value, TimeBase base, std::int64_t& time);

}  // namespace mivo::standin
