/*
 * Turns JSON values into result codes and times, and builds the control channel's reply. Both
 * parsers try a JSON number first, then a text, and write their output only once the whole value
 * is accepted. For a text time, ParseOffset reads what follows "now", and ParseTime adds it to the
 * clock and converts the sum to the base asked for.
 */
#include "platform/service/json_values.h"

#include <cstdlib>
#include <ctime>
#include <string>

namespace mivo::standin {

namespace {

constexpr std::int64_t kTicksPerSecond = 10000000;
constexpr std::int64_t kTicks1601To1970 = 116444736000000000LL;
constexpr std::int64_t kLongestOffsetSeconds = 36500LL * 86400;

// The seconds of "+N<unit>" / "-N<unit>"; false when the text is not of that form or too far.
bool ParseOffset(const std::string& text, std::int64_t& seconds) {
    if (text.size() < 3 || (text[0] != '+' && text[0] != '-')) return false;
    std::int64_t unit = 0;
    switch (text.back()) {
    case 's': unit = 1; break;
    case 'm': unit = 60; break;
    case 'h': unit = 3600; break;
    case 'd': unit = 86400; break;
    default: return false;
    }
    std::int64_t amount = 0;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        amount = amount * 10 + (text[i] - '0');
        // Checked after each digit, so a long run of digits is refused before amount can overflow:
        // with d, 36500 passes and 36501 fails.
        if (amount * unit > kLongestOffsetSeconds) return false;
    }
    seconds = text[0] == '-' ? -amount * unit : amount * unit;
    return true;
}

}  // namespace

bool ParseResultCode(const Json::Value& value, result_t& code) {
    if (value.isInt()) {
        code = static_cast<result_t>(value.asInt());
        return true;
    }
    // isInt stops at 2147483647, so 0x80000045 given as the number 2147483717 arrives here.
    if (value.isUInt()) {
        code = OXA_RESULT(value.asUInt());
        return true;
    }
    if (!value.isString()) return false;
    const std::string text = value.asString();
    char* end = nullptr;
    const unsigned long long parsed = std::strtoull(text.c_str(), &end, 0);
    // An empty text would otherwise parse as 0; a number too large for strtoull comes back as its
    // maximum and fails the range check.
    if (text.empty() || *end != '\0' || parsed > 0xFFFFFFFFull) return false;
    code = OXA_RESULT(static_cast<std::uint32_t>(parsed));
    return true;
}

Json::Value ControlReply(bool ok, const std::string& error) {
    Json::Value reply(Json::objectValue);
    reply["ok"] = ok;
    if (!ok) reply["error"] = error;
    return reply;
}

bool ParseTime(const Json::Value& value, TimeBase base, std::int64_t& time) {
    if (value.isInt64()) {
        time = value.asInt64();
        return true;
    }
    if (!value.isString()) return false;
    const std::string text = value.asString();
    if (text.compare(0, 3, "now") != 0) return false;
    std::int64_t offset = 0;
    if (text.size() > 3 && !ParseOffset(text.substr(3), offset)) return false;
    const std::int64_t seconds = static_cast<std::int64_t>(std::time(nullptr)) + offset;
    // The shift between the epochs is itself in ticks, so the seconds are scaled first: second 1
    // of 1970 becomes 116444736010000000.
    time = base == TimeBase::Seconds1970 ? seconds : seconds * kTicksPerSecond + kTicks1601To1970;
    return true;
}

}  // namespace mivo::standin
