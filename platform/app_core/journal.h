// What the stand-in host tells the outside about the calls it receives, and the failures it is
// told to inject. Both are for tests only and are driven by two environment variables of the
// stand-in's own, read at every call:
//   MIVO_STANDIN_HOST_JOURNAL  a file that receives one JSON line per call into the library:
//                              {"seq":N,"pid":P,"tid":T,"call":"Name","args":{...}}
//   MIVO_STANDIN_HOST_FAIL     "Name=code[,Name=code...]": the named call returns the code (hex with
//                              "0x" or decimal) instead of doing its work.
#pragma once

#include <string>

#include <json/value.h>

#include "oxa/result.h"
#include "oxa/string.h"

namespace app_core::standin {

constexpr char kJournalVariable[] = "MIVO_STANDIN_HOST_JOURNAL";
constexpr char kFailVariable[] = "MIVO_STANDIN_HOST_FAIL";

// Appends one line for call with its decoded arguments when the journal variable names a file.
// Never throws; a journal that cannot be written is skipped.
void Journal(const char* call, const Json::Value& args = Json::Value(Json::objectValue)) noexcept;

// True with the code to return when the failure variable names call.
bool InjectedFailure(const std::string& call, result_t& code);

// Helpers for the decoded arguments.
std::string Hex(std::uint32_t value);
Json::Value Text(const oxa::types::string16_t& text);
Json::Value Text(const oxa::types::string8_t& text);

}  // namespace app_core::standin
