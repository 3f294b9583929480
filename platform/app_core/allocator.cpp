/*
 * Backs oxa::IAllocator with malloc, realloc and free, raising a size of zero to one byte before
 * each request.
 */
#include "platform/app_core/allocator.h"

#include <cstdlib>

namespace app_core::standin {

void* HeapAllocator::Allocate(std::size_t size) { return std::malloc(size ? size : 1); }

void* HeapAllocator::Reallocate(void* block, std::size_t size) { return std::realloc(block, size ? size : 1); }

void HeapAllocator::Free(void* block) { std::free(block); }

}  // namespace app_core::standin
