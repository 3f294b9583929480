// The client side of the stand-in service's control channel: a command in the control tool's words
// made into its JSON request, and one request sent and answered. The control tool and the tests'
// harnesses share them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <json/value.h>

namespace mivo::standin {

// The request of one command as mivo-standin-ctl takes it: {"set-role", "4", "--uid", "1000"},
// {"set-policy", "none"}, {"send", "{\"cmd\":\"reset\"}"} (see the service's README). False with a
// reason when the words do not make a command.
bool ControlRequestFromArguments(const std::vector<std::string>& arguments, Json::Value& request, std::string& error);

// Sends the request to the control channel at controlPath (the service's socket and ".ctl") and
// reads its one-line answer, waiting up to timeoutMs for each. False with a reason when the
// channel cannot be reached or gives no JSON answer.
bool SendControlRequest(const std::string& controlPath, const Json::Value& request, Json::Value& answer,
                        std::string& error, std::int64_t timeoutMs = 10000);

}  // namespace mivo::standin
