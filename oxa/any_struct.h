#pragma once

// An owned serializable structure whose type is known at run time through its descriptor.

#include <cstddef>

#include "oxa/exception.h"
#include "oxa/interfaces.h"
#include "oxa/structure_descriptor.h"

namespace oxa {

// Holds one structure made through an allocator, with the descriptor that can clone and destroy it.
// A holder that holds an object also holds the allocator the object was made through.
class any_struct_t {
public:
    any_struct_t() noexcept = default;
    // Holds a copy of the structure, made through the allocator (null: std::bad_alloc).
    any_struct_t(const void* object, const detail::structure_descriptor* descriptor, IAllocator* allocator);
    // A clone in the source's allocator; a copy of an empty holder is empty.
    any_struct_t(const any_struct_t& other);
    // Takes object, descriptor and allocator over, leaving the source with none.
    any_struct_t(any_struct_t&& other) noexcept;
    ~any_struct_t();

    any_struct_t& operator=(const any_struct_t& other);
    any_struct_t& operator=(any_struct_t&& other) noexcept;

    // Destroys and frees the held structure; keeps descriptor and allocator.
    void reset() noexcept;
    // A deep copy of another holder's structure, in the given allocator or else the source's.
    // std::bad_alloc when there is neither or the clone fails; the holder is then unchanged.
    void assign(const any_struct_t& other, IAllocator* allocator = nullptr);
    // Holds a copy of the given structure (a null allocator: std::bad_alloc).
    void assign(const void* object, const detail::structure_descriptor* descriptor, IAllocator* allocator);
    // Takes ownership of a structure made through the allocator (no copy).
    void adopt(void* object, const detail::structure_descriptor* descriptor, IAllocator* allocator) noexcept;

    void swap(any_struct_t& other) noexcept;

    void* get() const noexcept { return m_object; }
    const detail::structure_descriptor* descriptor() const noexcept { return m_descriptor; }
    IAllocator* allocator() const noexcept { return m_allocator; }
    // The held structure's serializable id, 0 without a descriptor.
    types::serid_t serid() const noexcept { return m_descriptor ? m_descriptor->serid : 0; }
    bool empty() const noexcept { return m_object == nullptr; }

private:
    friend struct any_struct_layout;

    void* m_object = nullptr;
    const detail::structure_descriptor* m_descriptor = nullptr;
    IAllocator* m_allocator = nullptr;  // counted
};


namespace utils {

namespace detail {
[[noreturn]] void ThrowAnyptrMismatch();
}  // namespace detail

// The held structure as T; InvalidArgumentException 0x80000046 when it is of another type or absent.
template <class T>
T& AnyptrCast(any_struct_t& holder) {
    if (!holder.descriptor() || !holder.get() || holder.descriptor()->serid != serializable_traits<T>::id)
        detail::ThrowAnyptrMismatch();
    return *static_cast<T*>(holder.get());
}

template <class T>
const T& AnyptrCast(const any_struct_t& holder) {
    return AnyptrCast<T>(const_cast<any_struct_t&>(holder));
}

// A holder that refers to the record without copying it: the record's address, a descriptor that
// carries only the record type's serializable id, and no allocator, so destroying the holder never
// touches the record. Copying such a holder fails with std::bad_alloc (it has no allocator to clone into).
template <class T>
any_struct_t MakeAnyptr(const T& record) {
    static const oxa::detail::structure_descriptor descriptor{serializable_traits<T>::id, nullptr, nullptr, sizeof(T),
                                                              nullptr};
    any_struct_t holder;
    holder.adopt(const_cast<T*>(&record), &descriptor, nullptr);
    return holder;
}

// The descriptor of a serializable type from the locator's descriptor cache, else from its meta-info
// provider; InvalidResultException when neither knows it.
const oxa::detail::structure_descriptor* GetStructureDescriptor(IServiceLocator* locator, types::serid_t serid);

}  // namespace utils
}  // namespace oxa
