// Small helpers over the framework's settings-storage trees: the test for array element names and
// the creation of a tree through the storage factory.
#pragma once

#include <cstdint>
#include <string>

#include "oxa/interfaces.h"
#include "oxa/result.h"
#include "oxa/string.h"
#include "vul_common/storage_interfaces.h"

namespace vul::tools {

// "item_" followed by a decimal int that std::stoi reads to the last character (item_7, item_0012,
// item_-1). Never throws.
bool IsArrayItemName(const std::string& name);

// A tree from the locator's storage factory: read from the stream when it is given and not empty,
// otherwise a new empty tree whose root is named rootName.
result_t CreateStorage(oxa::IServiceLocator* locator, oxa::IIO* stream, bool flag,
                       const oxa::types::string8_t& rootName, oxa::IStorage** out);

// Names read through the storage's buffer protocol (asked for the size, then read); "" when the
// storage does not answer.
std::string GetStorageName(oxa::IStorage* node);
std::string GetStorageValueName(oxa::IStorage* node, std::uint32_t index);
std::string GetStorageChildName(oxa::IStorage* node, std::uint32_t index);

// The number of values or children; 0 when the storage does not answer.
std::uint32_t GetStorageValueCount(oxa::IStorage* node);
std::uint32_t GetStorageChildCount(oxa::IStorage* node);

}  // namespace vul::tools
