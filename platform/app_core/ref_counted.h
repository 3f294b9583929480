// The reference counting and interface query shared by every object of the stand-in host.
#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>

#include "oxa/interfaces.h"
#include "oxa/result.h"

namespace app_core::standin {

// Objects alive in the library; reported when the library is unloaded, so a test can see that
// every object handed out was released before the host was closed.
std::atomic<int>& LiveObjectCount() noexcept;

// Implements oxa::IObject for one or more interfaces. Created with a count of 1 (the creator's
// reference); the Release that brings the count to 0 deletes the object.
template <class First, class... Rest>
class RefCounted : public First, public Rest... {
 public:
  RefCounted() { LiveObjectCount().fetch_add(1); }
  RefCounted(const RefCounted&) = delete;
  RefCounted& operator=(const RefCounted&) = delete;

  std::uint32_t AddRef() override { return m_count.fetch_add(1) + 1; }

  std::uint32_t Release() override {
    const std::uint32_t count = m_count.fetch_sub(1) - 1;
    if (count == 0) {
      OnFinalRelease();
      delete this;
    }
    return count;
  }

  result_t QueryInterface(oxa::iid_t iid, void** out) override {
    if (!out) return oxa::errInvalidArgument;
    void* found = nullptr;
    if (iid == oxa::iidObject)
      found = static_cast<oxa::IObject*>(static_cast<First*>(this));
    else
      found = Find<First, Rest...>(iid);
    if (!found) return oxa::errInterfaceNotSupported;
    AddRef();
    *out = found;
    return oxa::sOk;
  }

 protected:
  virtual ~RefCounted() { LiveObjectCount().fetch_sub(1); }
  // Runs once, just before the object is deleted.
  virtual void OnFinalRelease() {}

 private:
  template <class I, class... More>
  void* Find(oxa::iid_t iid) {
    if (iid == oxa::iid_of<I>) return static_cast<I*>(this);
    if constexpr (sizeof...(More) > 0)
      return Find<More...>(iid);
    else
      return nullptr;
  }

  std::atomic<std::uint32_t> m_count{1};
};

}  // namespace app_core::standin
