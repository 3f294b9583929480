// The allocator that the root locator hands out: the C heap behind oxa::IAllocator.
#pragma once

#include "oxa/interfaces.h"
#include "platform/app_core/ref_counted.h"

namespace app_core::standin {

class HeapAllocator final : public RefCounted<oxa::IAllocator> {
 public:
  void* Allocate(std::size_t size) override;
  void* Reallocate(void* block, std::size_t size) override;
  void Free(void* block) override;
};

}  // namespace app_core::standin
