/*
 * Converts storage trees to JSON text and back. CreateJsonStorage gives the caller an empty
 * MemoryStorage root whose commit handler runs TreeToJson over the finished tree and replaces the
 * stream's content. JsonTextToTree goes the other way, with JsonToNode recursing through the
 * parsed document. The two are not exact inverses: an array [5,6] becomes a child with values
 * item_0000 and item_0001, which is written again as an object with those two members.
 */
#include "platform/app_core/json_serializer.h"

#include <cstdio>
#include <new>
#include <stdexcept>

#include "oxa/text.h"

namespace app_core::standin {

namespace {

using oxa::types::variant_t;

// The results of get_if are used unchecked because each case has just matched the kind, and
// SetValue has already replaced references by owned copies. Kinds without a case, such as
// vt_struct or vt_object, become null.
Json::Value VariantToJson(const variant_t& value) {
  switch (value.value_type()) {
    case variant_t::vt_empty: return Json::Value();
    case variant_t::vt_bool: return Json::Value(*value.get_if<bool>());
    case variant_t::vt_int8: return Json::Value(static_cast<Json::Int>(*value.get_if<std::int8_t>()));
    case variant_t::vt_int16: return Json::Value(static_cast<Json::Int>(*value.get_if<std::int16_t>()));
    case variant_t::vt_int32: return Json::Value(static_cast<Json::Int>(*value.get_if<std::int32_t>()));
    case variant_t::vt_int64: return Json::Value(static_cast<Json::Int64>(*value.get_if<std::int64_t>()));
    case variant_t::vt_uint8: return Json::Value(static_cast<Json::UInt>(*value.get_if<std::uint8_t>()));
    case variant_t::vt_uint16: return Json::Value(static_cast<Json::UInt>(*value.get_if<std::uint16_t>()));
    case variant_t::vt_uint32: return Json::Value(static_cast<Json::UInt>(*value.get_if<std::uint32_t>()));
    case variant_t::vt_uint64: return Json::Value(static_cast<Json::UInt64>(*value.get_if<std::uint64_t>()));
    case variant_t::vt_datetime:
      return Json::Value(static_cast<Json::Int64>(value.get_if<oxa::types::variant_datetime_t>()->ticks));
    case variant_t::vt_string8: return Json::Value(value.get_if<oxa::types::string8_t>()->std_string());
    case variant_t::vt_string16: return Json::Value(oxa::text::Utf16ToUtf8(*value.get_if<oxa::types::string16_t>()));
    case variant_t::vt_byte_vector: {
      Json::Value bytes(Json::arrayValue);
      for (std::uint8_t b : *value.get_if<oxa::types::byte_vector_t>()) bytes.append(static_cast<Json::UInt>(b));
      return bytes;
    }
    default: return Json::Value();
  }
}

void JsonToNode(const Json::Value& json, MemoryStorage& node) {
  const bool array = json.isArray();
  Json::ArrayIndex index = 0;
  for (auto it = json.begin(); it != json.end(); ++it, ++index) {
    std::string name;
    if (array) {
      char buffer[32];
      // The width is a minimum: index 7 gives item_0007 and index 12345 gives item_12345.
      std::snprintf(buffer, sizeof buffer, "item_%04u", index);
      name = buffer;
    } else {
      name = it.name();
    }
    const Json::Value& member = *it;
    if (member.isObject() || member.isArray()) {
      oxa::objptr_t<oxa::IStorage> child;
      const result_t r = node.CreateChild(name.c_str(), child.TypedRef());
      // Thrown to leave the whole recursion at once; JsonTextToTree turns it into a result code.
      if (OXA_FAILED(r)) throw std::bad_alloc();
      // The cast holds because MemoryStorage::CreateChild makes and returns MemoryStorage nodes.
      JsonToNode(member, *static_cast<MemoryStorage*>(child.get()));
      continue;
    }
    variant_t value;
    // A number that fits uint64 is stored unsigned and a negative integer signed, so 5 becomes
    // uint64 and -5 int64. Other numbers, such as 1.5, are kept as text, and null stays an empty
    // variant so that its name is not lost.
    if (member.isBool())
      value = variant_t(member.asBool());
    else if (member.isInt64() && !member.isUInt64())
      value = variant_t(static_cast<std::int64_t>(member.asInt64()));
    else if (member.isUInt64())
      value = variant_t(static_cast<std::uint64_t>(member.asUInt64()));
    else if (!member.isNull())
      value = variant_t(member.asString().c_str());
    node.SetValue(name.c_str(), value, 0);
  }
}

}  // namespace

Json::Value TreeToJson(const MemoryStorage& node) {
  Json::Value object(Json::objectValue);
  for (const auto& value : node.Values()) object[value.first] = VariantToJson(value.second);
  // Children come after values, so a child replaces a value of the same name in the JSON object.
  for (const auto& child : node.Children()) object[child->Name()] = TreeToJson(*child);
  return object;
}

result_t JsonTextToTree(const std::string& text, MemoryStorage& node) {
  Json::Value root;
  Json::Reader reader;
  if (!reader.parse(text, root, false) || !root.isObject()) return oxa::errInvalidArgument;
  try {
    JsonToNode(root, node);
    return oxa::sOk;
  } catch (const std::exception&) {
    return oxa::errOutOfMemory;
  }
}

result_t JsonSerializer::CreateJsonStorage(oxa::IIO* stream, std::uint32_t, std::uint32_t, oxa::IStorage** out) {
  if (!out || !stream) return oxa::errInvalidArgument;
  *out = nullptr;
  try {
    // The handler captures this pointer by copy, which keeps the stream alive as long as the
    // storage can still commit.
    oxa::objptr_t<oxa::IIO> target(stream);
    *out = new MemoryStorage("root", [target](MemoryStorage& root) -> result_t {
      try {
        Json::FastWriter writer;
        const std::string text = writer.write(TreeToJson(root));
        // Truncating first means that a shorter document leaves no tail of the old one. Each later
        // step runs only if the ones before it succeeded.
        result_t r = target->SetSize(0);
        if (OXA_SUCCEEDED(r)) r = target->Seek(0, 0, nullptr);
        std::uint32_t written = 0;
        if (OXA_SUCCEEDED(r)) r = target->Write(text.data(), static_cast<std::uint32_t>(text.size()), &written);
        // A short write that reports success is still a failure, because the document would be cut
        // off.
        if (OXA_SUCCEEDED(r) && written != text.size()) r = oxa::errOutOfSpace;
        return r;
      } catch (const std::exception&) {
        return oxa::errOutOfMemory;
      }
    });
    return oxa::sOk;
  } catch (const std::bad_alloc&) {
    return oxa::errOutOfMemory;
  }
}

}  // namespace app_core::standin
