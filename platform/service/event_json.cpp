/*
 * Converts events, their typed field values and filters to JSON, and events back from it.
 * EventFromJson reads field by field through Int and FieldValue and gives up with an exception at
 * the first thing they refuse. EventToJson and the two filter writers share VariantToJson, which
 * puts a kind beside each value so that FieldValue can restore the same type. Text is UTF-16 in
 * the events and UTF-8 in JSON, and the two converters at the top replace what they cannot decode
 * instead of failing.
 */
#include "platform/service/event_json.h"

#include <algorithm>
#include <stdexcept>

#include "platform/service/call_journal.h"

namespace mivo::standin {

using oxa::types::variant_t;

// Does not fail on broken text: a surrogate without its partner becomes U+FFFD, so the output is
// well-formed UTF-8 for any input.
std::string Utf16ToUtf8(const oxa::types::string16_t& text) {
    std::string out;
    const char16_t* p = text.data();
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t c = p[i];
        // A high surrogate counts only with a low one right after it; the test of i + 1 comes
        // first so that the last unit does not read past the end.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && p[i + 1] >= 0xDC00 && p[i + 1] <= 0xDFFF) {
            // Each half carries 10 bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            // The extra step of i then skips the low half, which would otherwise be put out again
            // as U+FFFD.
            c = 0x10000 + ((c - 0xD800) << 10) + (p[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // The lead byte takes the bits above the lowest six, and each following byte takes six
            // more: U+00E9 becomes C3 A9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

oxa::types::string16_t Utf8ToUtf16(const std::string& text) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // These defaults stand when the byte starts no sequence or the text ends before the
        // sequence does. One byte is then consumed and U+FFFD put out, so the loop always moves
        // forward.
        std::uint32_t c = 0xFFFD;
        std::size_t len = 1;
        // The top bits of the first byte tell the length: 110 starts two bytes, 1110 three and
        // 11110 four. Each branch checks that the remaining bytes exist before it reads them.
        if (b < 0x80) {
            c = b;
        } else if ((b >> 5) == 6 && i + 1 < text.size()) {
            c = ((b & 0x1F) << 6) | (text[i + 1] & 0x3F);
            len = 2;
        } else if ((b >> 4) == 14 && i + 2 < text.size()) {
            c = ((b & 0x0F) << 12) | ((text[i + 1] & 0x3F) << 6) | (text[i + 2] & 0x3F);
            len = 3;
        } else if ((b >> 3) == 30 && i + 3 < text.size()) {
            c = ((b & 0x07) << 18) | ((text[i + 1] & 0x3F) << 12) | ((text[i + 2] & 0x3F) << 6) | (text[i + 3] & 0x3F);
            len = 4;
        }
        i += len;
        if (c >= 0x10000 && c <= 0x10FFFF) {
            // The reverse of the pairing in Utf16ToUtf8: 0x1F600 less 0x10000 is 0xF600, whose
            // upper bits 0x3D give D83D and whose lower ten bits 0x200 give DE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            // Four bytes can hold values up to 0x1FFFFF, beyond the last code point, and those are
            // replaced too.
            out += static_cast<char16_t>(c > 0x10FFFF ? 0xFFFD : c);
        }
    }
    return oxa::types::string16_t(out);
}

namespace {

// Being noreturn, it lets FieldValue end in a call to it without a return statement.
[[noreturn]] void Bad(const std::string& what) { throw std::invalid_argument(what); }

// A missing key of a const JSON object reads as null, which is no integer, so an absent number is
// refused here like one of the wrong type. The name serves only the message.
std::int64_t Int(const Json::Value& v, const char* name) {
    if (!v.isInt64()) Bad(std::string("\"") + name + "\" must be an integer");
    return v.asInt64();
}

// A field without a kind is read as text. Every kind checks the JSON type before converting,
// because the jsoncpp conversions are lenient and would, for example, turn true into 1. A u32 of
// -1 is refused, since isUInt takes no negative number.
variant_t FieldValue(const Json::Value& field) {
    const std::string kind = field.get("kind", "string").asString();
    const Json::Value& v = field["value"];
    if (kind == "bool") {
        if (!v.isBool()) Bad("a bool field needs true or false");
        return variant_t(v.asBool());
    }
    if (kind == "i32") {
        if (!v.isInt()) Bad("an i32 field needs a 32-bit integer");
        return variant_t(static_cast<std::int32_t>(v.asInt()));
    }
    if (kind == "u32") {
        if (!v.isUInt()) Bad("a u32 field needs an unsigned 32-bit integer");
        return variant_t(static_cast<std::uint32_t>(v.asUInt()));
    }
    if (kind == "i64") return variant_t(static_cast<std::int64_t>(Int(v, "value")));
    if (kind == "u64") {
        if (!v.isUInt64()) Bad("a u64 field needs an unsigned integer");
        return variant_t(static_cast<std::uint64_t>(v.asUInt64()));
    }
    // The number is taken as ticks without conversion, just as VariantToJson writes it.
    if (kind == "datetime") return variant_t(oxa::types::variant_datetime_t{Int(v, "value")});
    if (kind == "string") {
        if (!v.isString()) Bad("a string field needs a text");
        return variant_t(Utf8ToUtf16(v.asString()));
    }
    if (kind == "string8") {
        if (!v.isString()) Bad("a string8 field needs a text");
        return variant_t(oxa::types::string8_t(v.asString()));
    }
    Bad("unknown field kind \"" + kind + "\"");
}

}  // namespace

// Only the type is required; other absent keys leave the defaults of vul::Event in place. The
// event is built locally, so a caller gets either a complete one or an exception.
vul::Event EventFromJson(const Json::Value& value) {
    if (!value.isObject()) Bad("an event is a JSON object");
    vul::Event event;
    if (value.isMember("id")) event.id = Int(value["id"], "id");
    if (!value.isMember("type")) Bad("an event needs \"type\"");
    event.type = static_cast<vul::types::EventName::Type>(Int(value["type"], "type"));
    if (value.isMember("dangerLevel"))
        event.dangerLevel = static_cast<vul::types::DangerLevel::Type>(Int(value["dangerLevel"], "dangerLevel"));
    if (value.isMember("initiator"))
        event.initiator = static_cast<vul::types::Initiator::Type>(Int(value["initiator"], "initiator"));
    if (value.isMember("date")) event.date = Int(value["date"], "date");
    if (value.isMember("user")) {
        const Json::Value& user = value["user"];
        if (!user.isObject()) Bad("\"user\" is an object");
        vul::Event::UserInfo info;
        // An empty user object still sets userInfo, with id 0 and an empty name, which differs
        // from having no user.
        info.userId = static_cast<std::uint32_t>(Int(user.get("id", 0), "user.id"));
        info.userName = Utf8ToUtf16(user.get("name", "").asString());
        event.userInfo.emplace(std::move(info));
    }
    if (value.isMember("fields")) {
        const Json::Value& fields = value["fields"];
        if (!fields.isArray()) Bad("\"fields\" is an array");
        // Fields keep their order and repeated ones are all kept. One bad field refuses the whole
        // event.
        for (const Json::Value& field : fields) {
            if (!field.isObject()) Bad("a field is an object");
            vul::AdditionalField entry{static_cast<vul::types::AdditionalName::Type>(Int(field["field"], "field")),
                                       FieldValue(field)};
            event.additionalData.push_back(std::move(entry));
        }
    }
    return event;
}

// Each case asks get_if for exactly the type the switch has found, which is why the pointer is
// used without a null check. A new case must keep that match, and needs a branch of the same kind
// in FieldValue to be readable again.
Json::Value VariantToJson(const variant_t& value) {
    Json::Value out(Json::objectValue);
    switch (value.value_type()) {
    case variant_t::vt_bool:
        out["kind"] = "bool";
        out["value"] = *value.get_if<bool>();
        break;
    case variant_t::vt_int32:
        out["kind"] = "i32";
        out["value"] = *value.get_if<std::int32_t>();
        break;
    case variant_t::vt_uint32:
        out["kind"] = "u32";
        out["value"] = *value.get_if<std::uint32_t>();
        break;
    case variant_t::vt_int64:
        out["kind"] = "i64";
        out["value"] = Json::Int64(*value.get_if<std::int64_t>());
        break;
    case variant_t::vt_uint64:
        out["kind"] = "u64";
        out["value"] = Json::UInt64(*value.get_if<std::uint64_t>());
        break;
    case variant_t::vt_datetime:
        out["kind"] = "datetime";
        out["value"] = Json::Int64(value.get_if<oxa::types::variant_datetime_t>()->ticks);
        break;
    case variant_t::vt_string16:
        out["kind"] = "string";
        out["value"] = Utf16ToUtf8(*value.get_if<oxa::types::string16_t>());
        break;
    case variant_t::vt_string8:
        out["kind"] = "string8";
        out["value"] = value.get_if<oxa::types::string8_t>()->std_string();
        break;
    default:
        // Other types show only the number of their type. FieldValue knows no kind "tag", so such
        // a field cannot be read back.
        out["kind"] = "tag";
        out["value"] = static_cast<Json::UInt>(value.type());
        break;
    }
    return out;
}

Json::Value EventToJson(const vul::Event& event) {
    Json::Value out(Json::objectValue);
    out["id"] = Json::Int64(event.id);
    out["type"] = static_cast<int>(event.type);
    out["dangerLevel"] = static_cast<int>(event.dangerLevel);
    out["initiator"] = static_cast<int>(event.initiator);
    out["date"] = Json::Int64(event.date);
    // The key is left out when there is no user, so reading the JSON back keeps that difference.
    if (event.userInfo) {
        out["user"]["id"] = event.userInfo->userId;
        out["user"]["name"] = Utf16ToUtf8(event.userInfo->userName);
    }
    Json::Value fields(Json::arrayValue);
    for (const vul::AdditionalField& field : event.additionalData) {
        Json::Value entry = VariantToJson(field.value);
        // VariantToJson returns an object with kind and value, and the field id joins them in that
        // same object.
        entry["field"] = static_cast<int>(field.field);
        fields.append(entry);
    }
    out["fields"] = fields;
    return out;
}

namespace {

// The first kShownItems items of a list, or its length and those first items when it has more:
// a hostile filter can list a million types, and every item of a JSON list costs a hundred bytes.
// (A filter that a subscription keeps has fewer.)
constexpr std::size_t kShownItems = 1024;

template <class List, class ToJson>
Json::Value ListToJson(const List& list, ToJson toJson) {
    Json::Value items(Json::arrayValue);
    const std::size_t shown = std::min<std::size_t>(list.size(), kShownItems);
    for (std::size_t i = 0; i < shown; ++i) items.append(toJson(list[i]));
    // Equal sizes mean nothing was cut: 1024 items stay a plain array, while 1025 go through
    // ShortenedForm with their true length. Readers of the JSON have to expect both forms.
    return shown < list.size() ? ShortenedForm(list.size(), std::move(items)) : items;
}

}  // namespace

// An empty list is written as an empty array, so all three keys are present for any filter.
Json::Value FilterToJson(const vul::EventFilter& filter) {
    Json::Value out(Json::objectValue);
    const auto type = [](vul::types::EventName::Type t) { return Json::Value(static_cast<int>(t)); };
    out["eventTypes"] = ListToJson(filter.eventTypes, type);
    out["excludedEventTypes"] = ListToJson(filter.excludedEventTypes, type);
    out["fieldValues"] = ListToJson(filter.fieldValues, [](const vul::AdditionalField& field) {
        Json::Value entry = VariantToJson(field.value);
        entry["field"] = static_cast<int>(field.field);
        return entry;
    });
    return out;
}

Json::Value QueryFilterToJson(const vul::QueryFilter& filter) {
    Json::Value out(Json::objectValue);
    // Exactly one of two keys appears: "conditions" for up to 64 of them, "conditionCount" from 65
    // on.
    if (filter.conditions.size() <= 64) {
        Json::Value conditions(Json::arrayValue);
        for (const vul::QueryCondition& condition : filter.conditions) {
            Json::Value entry(Json::objectValue);
            entry["field"] = Utf16ToUtf8(condition.fieldName);
            entry["relation"] = Utf16ToUtf8(condition.relation);
            entry["value"] = VariantToJson(condition.value);
            entry["logic"] = Utf16ToUtf8(condition.logic);
            conditions.append(std::move(entry));
        }
        out["conditions"] = std::move(conditions);
    } else {
        out["conditionCount"] = static_cast<Json::UInt64>(filter.conditions.size());
    }
    // Written as the record holds it, so a query without a limit shows the number of NoLimit.
    out["limit"] = filter.limit;
    out["offset"] = filter.offset;
    out["order"] = Utf16ToUtf8(filter.orderBy);
    return out;
}

}  // namespace mivo::standin
