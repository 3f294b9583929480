/*
 * Serves memory from the C heap while recording each live block and its size, and can be told to
 * fail chosen requests. One mutex guards the block map, the counters and the failure plan.
 * Allocate and Reallocate consult the plan before they touch the heap; Free and Reallocate refuse
 * blocks missing from the map and count them as bad frees.
 */
#include "oxa/testing/counting_allocator.h"

#include <cstdlib>

namespace oxa {
namespace testing {

CountingAllocator::~CountingAllocator() {
  for (auto& entry : m_live) std::free(const_cast<void*>(entry.first));
}

objptr_t<CountingAllocator> CountingAllocator::Create() {
  CountingAllocator* a = new CountingAllocator();
  a->MakeSelfOwned();
  return objptr_t<CountingAllocator>(a, false);
}

// The caller must hold m_mutex. After FailAfter(2, 1), two requests pass, the third fails, and the
// fourth finds both counts at zero, ends the plan and passes.
bool CountingAllocator::ShouldFail() {
  if (!m_failing) return false;
  if (m_successesLeft > 0) {
    --m_successesLeft;
    return false;
  }
  if (m_failuresLeft == 0) {
    m_failing = false;
    return false;
  }
  // The largest value is never counted down, so failures go on until StopFailing or a new plan.
  if (m_failuresLeft != std::numeric_limits<std::size_t>::max()) --m_failuresLeft;
  return true;
}

void* CountingAllocator::Allocate(std::size_t size) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (ShouldFail()) {
    ++m_failed;
    return nullptr;
  }
  // Asking for at least one byte keeps null a sign of failure; the recorded size stays 0.
  void* p = std::malloc(size ? size : 1);
  if (!p) {
    ++m_failed;
    return nullptr;
  }
  m_live[p] = size;
  m_liveBytes += size;
  ++m_allocations;
  return p;
}

void* CountingAllocator::Reallocate(void* block, std::size_t size) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // The old block's entry is found before the realloc and dropped by its position after it: once
  // realloc has moved the block, the old pointer's value must not be read again.
  auto old = m_live.end();
  if (block) {
    old = m_live.find(block);
    if (old == m_live.end()) {
      ++m_badFrees;
      return nullptr;
    }
  }
  // A failure here leaves the old block valid and still recorded.
  if (ShouldFail()) {
    ++m_failed;
    return nullptr;
  }
  void* p = std::realloc(block, size ? size : 1);
  if (!p) {
    ++m_failed;
    return nullptr;
  }
  if (old != m_live.end()) {
    m_liveBytes -= old->second;
    m_live.erase(old);
  }
  m_live[p] = size;
  m_liveBytes += size;
  // A resize adds an allocation but no free: growing 10 bytes to 30 leaves 30 live bytes, two
  // allocations and no frees.
  ++m_allocations;
  return p;
}

void CountingAllocator::Free(void* block) {
  if (!block) return;
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_live.find(block);
  if (it == m_live.end()) {
    ++m_badFrees;  // not ours: leave it alone rather than corrupt the heap
    return;
  }
  m_liveBytes -= it->second;
  m_live.erase(it);
  ++m_frees;
  std::free(block);
}

void CountingAllocator::FailAfter(std::size_t successes, std::size_t failures) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_failing = true;
  m_successesLeft = successes;
  m_failuresLeft = failures;
}

void CountingAllocator::StopFailing() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_failing = false;
}

std::size_t CountingAllocator::Allocations() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_allocations;
}
std::size_t CountingAllocator::Frees() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_frees;
}
std::size_t CountingAllocator::FailedAllocations() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_failed;
}
std::size_t CountingAllocator::LiveBlocks() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_live.size();
}
std::size_t CountingAllocator::LiveBytes() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_liveBytes;
}
std::size_t CountingAllocator::BadFrees() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_badFrees;
}
bool CountingAllocator::Owns(const void* block) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_live.count(block) != 0;
}
std::size_t CountingAllocator::BlockSize(const void* block) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_live.find(block);
  // Zero means either an unknown block or a zero-size request; Owns tells them apart.
  return it == m_live.end() ? 0 : it->second;
}

}  // namespace testing
}  // namespace oxa
