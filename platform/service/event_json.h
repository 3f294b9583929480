// Events and filters in the JSON form of the control channel and the journal:
//   {"id":1,"type":6,"dangerLevel":1,"initiator":2,"date":1700000000,
//    "user":{"id":1000,"name":"alice"},
//    "fields":[{"field":10,"kind":"string","value":"/tmp/x"},{"field":3,"kind":"u32","value":7}]}
// Field kinds: bool, i32, i64, u32, u64, datetime (100-ns ticks since 1601), string (UTF-16 on the
// wire), string8.
#pragma once

#include <string>

#include <json/value.h>

#include "vul_utils/event.h"
#include "vul_utils/event_filter.h"
#include "vul_utils/query_filter.h"

namespace mivo::standin {

// Throws std::invalid_argument with a text that names what is wrong.
vul::Event EventFromJson(const Json::Value& value);
Json::Value EventToJson(const vul::Event& event);
// A filter; a list of more than 1024 items shows its length and its first 1024 (ShortenedForm).
Json::Value FilterToJson(const vul::EventFilter& filter);
// A storage query: its conditions (only their number when there are more than 64: a hostile record
// can hold thousands), limit, offset and order.
Json::Value QueryFilterToJson(const vul::QueryFilter& filter);
Json::Value VariantToJson(const oxa::types::variant_t& value);

std::string Utf16ToUtf8(const oxa::types::string16_t& text);
oxa::types::string16_t Utf8ToUtf16(const std::string& text);

}  // namespace mivo::standin
