#include "platform/service/json_values.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace mivo::standin {

bool ParseResultCode(const Json::Value& value, result_t& code) {
    if (value.isInt()) {
        code = static_cast<result_t>(value.asInt());
        return true;
    }
    if (value.isUInt()) {
        code = OXA_RESULT(value.asUInt());
        return true;
    }
    if (!value.isString()) return false;
    const std::string text = value.asString();
    char* end = nullptr;
    const unsigned long long parsed = std::strtoull(text.c_str(), &end, 0);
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

}  // namespace mivo::standin
