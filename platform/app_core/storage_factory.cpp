/*
 * Creates empty in-memory trees or fills one from the JSON text of a stream. Loading collects the
 * whole text first and then has JsonTextToTree build the tree, which reaches the caller only when
 * parsing succeeded.
 */
#include "platform/app_core/storage_factory.h"

#include <new>
#include <string>

#include "platform/app_core/json_serializer.h"
#include "platform/app_core/memory_storage.h"

namespace app_core::standin {

result_t StorageFactory::CreateStorage(oxa::IIO*, const char* rootName, oxa::IStorage** out) {
  if (!out || !rootName) return oxa::errInvalidArgument;
  try {
    *out = new MemoryStorage(rootName);
    return oxa::sOk;
  } catch (const std::bad_alloc&) {
    *out = nullptr;
    return oxa::errOutOfMemory;
  }
}

result_t StorageFactory::LoadStorage(oxa::IIO* stream, bool, oxa::IStorage** out) {
  if (!out || !stream) return oxa::errInvalidArgument;
  *out = nullptr;
  try {
    std::string text;
    // Rewinds first, so the stream's current position does not matter.
    result_t r = stream->Seek(0, 0, nullptr);
    if (OXA_FAILED(r)) return r;
    char buffer[4096];
    for (;;) {
      std::uint32_t read = 0;
      r = stream->Read(buffer, sizeof buffer, &read);
      if (OXA_FAILED(r)) return r;
      // A successful read of zero bytes marks the end; a shorter read than the buffer does not.
      if (read == 0) break;
      text.append(buffer, read);
    }
    oxa::objptr_t<MemoryStorage> root(new MemoryStorage("root"), false);
    // On a parse error the smart pointer drops the partly filled tree and the caller's pointer
    // stays null.
    r = JsonTextToTree(text, *root);
    if (OXA_FAILED(r)) return r;
    *out = root.Detach();
    return oxa::sOk;
  } catch (const std::bad_alloc&) {
    return oxa::errOutOfMemory;
  }
}

}  // namespace app_core::standin
