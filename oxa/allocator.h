// The allocator handle that framework strings and vectors carry, and the allocator of objects without one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "oxa/interfaces.h"

namespace oxa {

// One counted oxa::IAllocator pointer; null means the C heap (malloc / free). A handle that holds
// an allocator holds one reference on it for its whole life.
class abi_v1_allocator {
 public:
  abi_v1_allocator() noexcept = default;
  explicit abi_v1_allocator(IAllocator* allocator) noexcept : m_allocator(allocator) {
    if (m_allocator) m_allocator->AddRef();
  }
  abi_v1_allocator(const abi_v1_allocator& other) noexcept : abi_v1_allocator(other.m_allocator) {}
  abi_v1_allocator(abi_v1_allocator&& other) noexcept : m_allocator(other.m_allocator) {
    other.m_allocator = nullptr;
  }
  ~abi_v1_allocator() { intrusive_ptr_release<IAllocator>(m_allocator); }

  abi_v1_allocator& operator=(const abi_v1_allocator& other) noexcept {
    abi_v1_allocator(other).swap(*this);
    return *this;
  }
  abi_v1_allocator& operator=(abi_v1_allocator&& other) noexcept {
    abi_v1_allocator(std::move(other)).swap(*this);
    return *this;
  }
  void swap(abi_v1_allocator& other) noexcept { std::swap(m_allocator, other.m_allocator); }

  // The allocator's Allocate, or malloc for the default handle. Null when no memory is left.
  void* allocate(std::size_t bytes) const noexcept {
    if (m_allocator) return m_allocator->Allocate(bytes);
    // No object may be larger than PTRDIFF_MAX bytes: malloc refuses such a request anyway, and
    // saying so here keeps the compiler from warning about the largest lengths a string allows.
    if (bytes > static_cast<std::size_t>(PTRDIFF_MAX)) return nullptr;
    return std::malloc(bytes);
  }
  // The allocator's Free, or free for the default handle.
  void deallocate(void* block) const noexcept {
    if (!block) return;
    if (m_allocator)
      m_allocator->Free(block);
    else
      std::free(block);
  }

  IAllocator* get() const noexcept { return m_allocator; }

  friend bool operator==(const abi_v1_allocator& a, const abi_v1_allocator& b) noexcept {
    return a.m_allocator == b.m_allocator;
  }
  friend bool operator!=(const abi_v1_allocator& a, const abi_v1_allocator& b) noexcept {
    return a.m_allocator != b.m_allocator;
  }

 private:
  IAllocator* m_allocator = nullptr;
};

static_assert(sizeof(abi_v1_allocator) == sizeof(void*), "the handle is one pointer");

// The allocator of framework objects that carry no allocator handle (oxa::detail::ObjectImpl): the
// C heap, through static operations; a block goes back with the size it was asked for.
struct abi_v2_allocator {
  // Null when no memory is left.
  static void* allocate(std::size_t bytes) noexcept { return std::malloc(bytes); }
  static void deallocate(void* block, std::size_t /*bytes*/) noexcept { std::free(block); }
};

}  // namespace oxa
