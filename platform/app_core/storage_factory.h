// The framework's storage factory: new trees in memory, and trees read from a stream that holds
// the JSON form the JSON serializer writes.
#pragma once

#include "platform/app_core/ref_counted.h"
#include "vul_common/storage_interfaces.h"

namespace app_core::standin {

class StorageFactory final : public RefCounted<oxa::IStorageFactory> {
 public:
  // The stream is not used: the tree lives in memory.
  result_t CreateStorage(oxa::IIO* stream, const char* rootName, oxa::IStorage** out) override;
  // Reads the whole stream as one JSON object; the root is named "root". The flag is not used.
  result_t LoadStorage(oxa::IIO* stream, bool flag, oxa::IStorage** out) override;
};

}  // namespace app_core::standin
