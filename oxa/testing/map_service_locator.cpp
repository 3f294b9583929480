/*
 * Serves interface lookups from a map of registered pointers, each backed by one reference that
 * the map owns. Adding, replacing and removing a single id all go through RegisterRaw, which
 * changes the entry under the lock and lets the old reference go outside it. Call counts and
 * forced failures live in maps of their own, which Clear leaves as they are.
 */
#include "oxa/testing/map_service_locator.h"

#include <utility>
#include <vector>

namespace oxa {
namespace testing {

MapServiceLocator::~MapServiceLocator() { Clear(); }

objptr_t<MapServiceLocator> MapServiceLocator::Create() {
  MapServiceLocator* l = new MapServiceLocator();
  l->MakeSelfOwned();
  return objptr_t<MapServiceLocator>(l, false);
}

result_t MapServiceLocator::GetInterface(iid_t iid, std::uint32_t, void** out) {
  if (!out) return errInvalidArgument;
  *out = nullptr;
  IObject* counted = nullptr;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_totalCalls;
    // Counted before the outcome is chosen, so failed and unsupported lookups count too; a call
    // with a null out does not.
    ++m_calls[iid];
    auto failure = m_failures.find(iid);
    if (failure != m_failures.end()) return failure->second;
    auto it = m_entries.find(iid);
    if (it != m_entries.end()) {
      *out = it->second.pointer;
      counted = it->second.counted;
    } else if (iid == iidServiceLocator) {
      *out = static_cast<IServiceLocator*>(this);  // serves itself unless another locator is registered
      counted = this;
    } else {
      return errInterfaceNotSupported;
    }
    counted->AddRef();  // under the lock, so a concurrent Unregister cannot free it first
  }
  return sOk;
}

void MapServiceLocator::RegisterRaw(iid_t iid, IObject* counted, void* interfacePointer) {
  // Taken before the old reference is dropped, so registering the same object again cannot bring
  // its count to 0 in between.
  if (counted) counted->AddRef();
  Entry old;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    Entry& entry = m_entries[iid];
    old = entry;
    entry.counted = counted;
    entry.pointer = interfacePointer;
    if (!counted) m_entries.erase(iid);
  }
  // Outside the lock, because Release may run a destructor that calls back into this locator, and
  // m_mutex is not recursive.
  if (old.counted) old.counted->Release();
}

void MapServiceLocator::Unregister(iid_t iid) { RegisterRaw(iid, nullptr, nullptr); }

void MapServiceLocator::Clear() {
  std::map<iid_t, Entry> entries;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    entries.swap(m_entries);
  }
  for (auto& entry : entries) {
    if (entry.second.counted) entry.second.counted->Release();
  }
}

void MapServiceLocator::FailInterface(iid_t iid, result_t failure) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_failures[iid] = failure;
}

std::size_t MapServiceLocator::GetInterfaceCalls() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_totalCalls;
}

std::size_t MapServiceLocator::GetInterfaceCalls(iid_t iid) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_calls.find(iid);
  return it == m_calls.end() ? 0 : it->second;
}

}  // namespace testing
}  // namespace oxa
