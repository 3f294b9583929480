// Values of the world file and the control channel.
#pragma once

#include <string>

#include <json/value.h>

#include "oxa/result.h"

namespace mivo::standin {

// A result code given as a number or as text ("0x80000045", "42"). False for anything else, or for
// a number that does not fit 32 bits; code is then unchanged.
bool ParseResultCode(const Json::Value& value, result_t& code);

// The control channel's answer: {"ok":true}, or {"ok":false,"error":error}.
Json::Value ControlReply(bool ok, const std::string& error = std::string());

}  // namespace mivo::standin
