// An oxa::IAllocator for tests: counts allocations and frees, knows its live blocks, reports
// frees of blocks it did not hand out, and fails allocations on request.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <mutex>
#include <unordered_map>

#include "oxa/interfaces.h"
#include "oxa/testing/test_object.h"

namespace oxa {
namespace testing {

class CountingAllocator : public TestObject<IAllocator> {
 public:
  CountingAllocator() = default;
  ~CountingAllocator() override;

  // A heap allocator owned by its references (count 1 for the caller).
  static objptr_t<CountingAllocator> Create();

  void* Allocate(std::size_t size) override;
  void* Reallocate(void* block, std::size_t size) override;
  void Free(void* block) override;

  // After `successes` more successful allocations, the next `failures` allocations give null
  // (by default every later one).
  void FailAfter(std::size_t successes, std::size_t failures = std::numeric_limits<std::size_t>::max());
  // Every allocation succeeds again.
  void StopFailing();

  std::size_t Allocations() const;        // successful Allocate / Reallocate calls
  std::size_t Frees() const;              // blocks given back
  std::size_t FailedAllocations() const;  // allocations answered with null
  std::size_t LiveBlocks() const;
  std::size_t LiveBytes() const;
  std::size_t BadFrees() const;           // Free of a block this allocator did not hand out
  bool Owns(const void* block) const;
  std::size_t BlockSize(const void* block) const;  // 0 when not owned

 private:
  bool ShouldFail();  // under m_mutex

  mutable std::mutex m_mutex;
  std::unordered_map<const void*, std::size_t> m_live;
  std::size_t m_liveBytes = 0;
  std::size_t m_allocations = 0;
  std::size_t m_frees = 0;
  std::size_t m_failed = 0;
  std::size_t m_badFrees = 0;
  bool m_failing = false;
  std::size_t m_successesLeft = 0;
  std::size_t m_failuresLeft = 0;
};

}  // namespace testing
}  // namespace oxa
