// The framework's JSON serializer: storage trees that write themselves as one JSON document into a
// stream when they are committed, and the conversions between trees and JSON text.
#pragma once

#include <string>

#include <json/json.h>

#include "platform/app_core/memory_storage.h"
#include "platform/app_core/ref_counted.h"
#include "vul_common/storage_interfaces.h"

namespace app_core::standin {

class JsonSerializer final : public RefCounted<oxa::IJsonSerializer> {
 public:
  // A tree named "root"; its Commit replaces the stream's content with the tree as JSON.
  result_t CreateJsonStorage(oxa::IIO* stream, std::uint32_t flags, std::uint32_t reserved,
                             oxa::IStorage** out) override;
};

// A node as a JSON object: values by their kinds (texts as strings, UTF-16 as UTF-8, booleans and
// integers as JSON numbers and booleans, an empty value as null, bytes as an array of numbers),
// children as nested objects.
Json::Value TreeToJson(const MemoryStorage& node);

// Fills the node from a JSON object: objects and arrays become children (array elements named
// "item_" with four digits), other members values. 0x80000046 when the text is not a JSON object.
result_t JsonTextToTree(const std::string& text, MemoryStorage& node);

}  // namespace app_core::standin
