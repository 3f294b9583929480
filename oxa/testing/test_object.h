// Reference counting shared by the framework test doubles. Counts change atomically, so a double
// may be used from several threads. A double created on the stack (or as a member) never deletes
// itself; one made by its class's Create() is deleted by the Release that reaches 0.
#pragma once

#include <atomic>
#include <cstdint>

#include "oxa/interfaces.h"

namespace oxa {
namespace testing {

template <class Interface>
class TestObject : public Interface {
 public:
  TestObject() = default;
  TestObject(const TestObject&) = delete;
  TestObject& operator=(const TestObject&) = delete;
  virtual ~TestObject() = default;

  std::uint32_t AddRef() override { return m_refs.fetch_add(1, std::memory_order_seq_cst) + 1; }

  std::uint32_t Release() override {
    const std::uint32_t left = m_refs.fetch_sub(1, std::memory_order_seq_cst) - 1;
    if (left == 0 && m_selfDelete) delete this;
    return left;
  }

  result_t QueryInterface(iid_t iid, void** out) override {
    if (!out) return errInvalidArgument;
    if (iid == iidObject || iid == Interface::IID) {
      *out = static_cast<Interface*>(this);
      AddRef();
      return sOk;
    }
    *out = nullptr;
    return errInterfaceNotSupported;
  }

  // References held by others (a stack double starts at 0, a created one at 1).
  std::uint32_t RefCount() const { return m_refs.load(std::memory_order_seq_cst); }

 protected:
  // For Create(): the count starts at 1 and the last Release deletes the object.
  void MakeSelfOwned() {
    m_selfDelete = true;
    m_refs.store(1, std::memory_order_seq_cst);
  }

 private:
  std::atomic<std::uint32_t> m_refs{0};
  bool m_selfDelete = false;
};

}  // namespace testing
}  // namespace oxa
