#pragma once

// The run-time description of a serializable structure: its 32-bit serializable id, the operations
// that make, clone and destroy it, and the table of its fields that the settings serializer walks.

#include <cstddef>
#include <cstdint>
#include <new>

#include "oxa/interfaces.h"

namespace oxa {
namespace types {
typedef std::uint32_t serid_t;
}  // namespace types

namespace detail {

// Operations on structures of one type, in their fixed order.
struct structure_operations {
    // A default-built structure in memory of the allocator, or null.
    void* (*construct)(IAllocator* allocator);
    // A copy of source in memory of the allocator, or null.
    void* (*clone)(const void* source, IAllocator* allocator);
    // Destroys a structure in place; its memory is freed by whoever holds it.
    void (*destroy)(void* object);
};

// Flags of a field entry.
constexpr std::uint32_t fieldFlagsEnd = 0xFFFFFFFFu;        // terminates the field table
constexpr std::uint32_t fieldFlagBaseStructure = 0x40000u;  // the entry is the structure's base
constexpr std::uint32_t fieldFlagVector = 0x20000000u;      // a vector of the type id's values
constexpr std::uint32_t fieldKindMask = 0xFFFu;

// Extra type information of a field; the second word is the element's flags.
struct field_extra_info {
    std::uint32_t elementTypeId;
    std::uint32_t elementFlags;
};

// One entry of a field table: the field's type id (a variant tag for plain values, the serializable
// id of a structure), its name, its flags, optional extra type information and its offset.
struct field_descriptor {
    std::uint32_t typeId;
    const char* name;
    std::uint32_t flags;
    const field_extra_info* extra;
    std::size_t offset;
};

struct structure_descriptor {
    types::serid_t serid;                     // first field: the serializable id
    const structure_operations* operations;
    const char* name;                         // the type's name, for diagnostics
    std::size_t size;                         // bytes of one structure
    const field_descriptor* fields;           // ended by an entry whose flags are fieldFlagsEnd; may be null
};

// The operations of a C++ type: construction, copy construction and destruction through an allocator.
template <class T>
struct StructureOperationsOf {
    static void* Construct(IAllocator* allocator) {
        if (!allocator)
            return nullptr;
        void* memory = allocator->Allocate(sizeof(T));
        if (!memory)
            return nullptr;
        try {
            return ::new (memory) T();
        } catch (...) {
            allocator->Free(memory);
            return nullptr;
        }
    }
    static void* Clone(const void* source, IAllocator* allocator) {
        if (!allocator || !source)
            return nullptr;
        void* memory = allocator->Allocate(sizeof(T));
        if (!memory)
            return nullptr;
        try {
            return ::new (memory) T(*static_cast<const T*>(source));
        } catch (...) {
            allocator->Free(memory);
            return nullptr;
        }
    }
    static void Destroy(void* object) { static_cast<T*>(object)->~T(); }

    static constexpr structure_operations operations{&Construct, &Clone, &Destroy};
};

}  // namespace detail

// The serializable id of a record type: T::serid unless specialised.
template <class T>
struct serializable_traits {
    static constexpr types::serid_t id = T::serid;
};

// Descriptors by serializable id (the framework's structure-descriptor cache).
class IStructureDescriptorCache : public IObject {
public:
    OXA_DECLARE_IID(iidStructureDescriptorCache);
    // 0 with the descriptor; 0x8000004C when the id is not known. The descriptor stays valid for
    // the life of the process.
    virtual result_t GetDescriptor(types::serid_t serid, const detail::structure_descriptor** out) = 0;

protected:
    ~IStructureDescriptorCache() = default;
};

// Meta information of serializable types.
class IMetaInfoProvider : public IObject {
public:
    OXA_DECLARE_IID(iidMetaInfoProvider);
    // The serializable id of a type by its name; 0x80000076 when it is not registered.
    virtual result_t FindSerializableId(const char* name, types::serid_t* out) = 0;
    // 0 with the descriptor; 0x80000076 when the id is not registered.
    virtual result_t GetStructureDescriptor(types::serid_t serid, const detail::structure_descriptor** out) = 0;

protected:
    ~IMetaInfoProvider() = default;
};

// A descriptor for type T with the given fields (null: none).
template <class T>
constexpr detail::structure_descriptor MakeStructureDescriptor(types::serid_t serid, const char* name,
                                                               const detail::field_descriptor* fields = nullptr) {
    return detail::structure_descriptor{serid, &detail::StructureOperationsOf<T>::operations, name, sizeof(T),
                                        fields};
}

}  // namespace oxa
