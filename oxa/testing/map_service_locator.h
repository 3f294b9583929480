// An oxa::IServiceLocator for tests: a map from interface id to a registered object, each held
// with one reference. Lookups of ids that are not registered give 0x80000001 and a null out;
// the locator's own id gives the locator itself unless something else is registered for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>

#include "oxa/interfaces.h"
#include "oxa/testing/test_object.h"

namespace oxa {
namespace testing {

class MapServiceLocator : public TestObject<IServiceLocator> {
 public:
  MapServiceLocator() = default;
  ~MapServiceLocator() override;

  static objptr_t<MapServiceLocator> Create();

  result_t GetInterface(iid_t iid, std::uint32_t provider, void** out) override;

  // Serves object as interface I (by I's id); takes a reference. Replaces what the id had.
  template <class I>
  void Register(I* object) {
    RegisterRaw(iid_of<I>, object, static_cast<void*>(object));
  }
  // Serves iid with the given interface pointer; counted is the same object as an IObject.
  void RegisterRaw(iid_t iid, IObject* counted, void* interfacePointer);
  // Stops serving iid and releases its reference.
  void Unregister(iid_t iid);
  // Drops every registration.
  void Clear();
  // A failure code that GetInterface answers for iid even while it is registered.
  void FailInterface(iid_t iid, result_t failure);

  std::size_t GetInterfaceCalls() const;
  std::size_t GetInterfaceCalls(iid_t iid) const;

 private:
  struct Entry {
    IObject* counted = nullptr;
    void* pointer = nullptr;
  };

  mutable std::mutex m_mutex;
  std::map<iid_t, Entry> m_entries;
  std::map<iid_t, result_t> m_failures;
  std::map<iid_t, std::size_t> m_calls;
  std::size_t m_totalCalls = 0;
};

}  // namespace testing
}  // namespace oxa
