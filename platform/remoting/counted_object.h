// The reference count and interface query of the remoting's own objects (connection, locator,
// proxies). Created with one reference for the creator; the last Release deletes the object.
#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>

#include "oxa/interfaces.h"

namespace oxa::remoting {

namespace detail {
template <class I, class = void>
struct HasIid : std::false_type {};
template <class I>
struct HasIid<I, std::void_t<decltype(I::IID)>> : std::true_type {};
}  // namespace detail

// I is the one interface the object implements; it answers id 0 and I's own id (when I has one).
template <class I>
class CountedObject : public I {
public:
    CountedObject() = default;
    CountedObject(const CountedObject&) = delete;
    CountedObject& operator=(const CountedObject&) = delete;

    std::uint32_t AddRef() override { return m_count.fetch_add(1) + 1; }
    std::uint32_t Release() override {
        const std::uint32_t count = m_count.fetch_sub(1) - 1;
        if (count == 0) delete this;
        return count;
    }
    result_t QueryInterface(iid_t iid, void** out) override {
        if (!out) return errInvalidArgument;
        bool known = iid == iidObject;
        if constexpr (detail::HasIid<I>::value) known = known || iid == I::IID;
        if (!known) {
            *out = nullptr;
            return errInterfaceNotSupported;
        }
        AddRef();
        *out = static_cast<I*>(this);
        return sOk;
    }

protected:
    virtual ~CountedObject() = default;

private:
    std::atomic<std::uint32_t> m_count{1};
};

}  // namespace oxa::remoting
