// The framework's settings-storage interfaces, served by the application-infrastructure library
// through the service locator: byte streams, storage trees, the storage factory, the settings and
// JSON serializers, and the errors of a deserialisation. Only declarations live here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "oxa/any_struct.h"
#include "oxa/interfaces.h"
#include "oxa/result.h"
#include "oxa/string.h"
#include "oxa/variant.h"

namespace oxa {

constexpr iid_t iidIO = 0xAu;
constexpr iid_t iidStorage = 0xFCBEDE64u;
constexpr iid_t iidStorageFactory = 0x47EAA67Du;
constexpr iid_t iidSettingsSerializer = 0x7CC64BFFu;
constexpr iid_t iidDeserializationError = 0xFEC74DE3u;
constexpr iid_t iidDeserializationErrorLocation = 0xFEC74DE4u;
constexpr iid_t iidJsonSerializer = 0xFA2D0570u;

// A byte stream with a position.
class IIO : public IObject {
public:
    OXA_DECLARE_IID(iidIO);
    virtual result_t Read(void* buffer, std::uint32_t size, std::uint32_t* read) = 0;
    virtual result_t Write(const void* data, std::uint32_t size, std::uint32_t* written) = 0;
    // origin: 0 from the beginning, 1 from the position, 2 from the end. newPosition may be null.
    virtual result_t Seek(std::uint32_t origin, std::int64_t offset, std::uint64_t* newPosition) = 0;
    virtual result_t GetPosition(std::uint64_t* position) = 0;
    virtual result_t GetSize(std::uint64_t* size) = 0;
    virtual result_t SetSize(std::uint64_t size) = 0;
    virtual result_t Flush() = 0;

protected:
    ~IIO() = default;
};

// One node of a storage tree: a name, named values and named child nodes. Names are NUL-terminated
// narrow texts. The name operations take a buffer and its size in characters including the
// terminator; a null or too small buffer gives 0x80000044 with the size needed in *size.
class IStorage : public IObject {
public:
    OXA_DECLARE_IID(iidStorage);
    // A new child node of that name (an existing one of the same name is opened instead).
    virtual result_t CreateChild(const char* name, IStorage** out) = 0;
    // Removes the child; the remaining children are numbered again from index 0.
    virtual result_t RemoveChild(const char* name) = 0;
    // 0x80010102 when there is no child of that name.
    virtual result_t OpenChild(const char* name, IStorage** out) = 0;
    virtual result_t GetName(char* buffer, std::size_t* size) = 0;
    virtual result_t GetChildCount(std::uint32_t* count) = 0;
    virtual result_t GetChildName(std::uint32_t index, char* buffer, std::size_t* size) = 0;
    virtual result_t GetChild(std::uint32_t index, IStorage** out) = 0;
    virtual result_t GetValueCount(std::uint32_t* count) = 0;
    virtual result_t GetValueName(std::uint32_t index, char* buffer, std::size_t* size) = 0;
    // Stores a copy of the value (of what a reference variant points to); replaces a value of the
    // same name in its place.
    virtual result_t SetValue(const char* name, const types::variant_t& value, std::uint32_t flags) = 0;
    // 0x8000004C when there is no value of that name.
    virtual result_t GetValue(const char* name, types::variant_t& value, std::uint32_t flags) = 0;
    virtual result_t RemoveValue(const char* name) = 0;
    // Writes the tree wherever it belongs (a stream-backed tree); 0 for a tree in memory.
    virtual result_t Commit() = 0;

protected:
    ~IStorage() = default;
};

class IStorageFactory : public IObject {
public:
    OXA_DECLARE_IID(iidStorageFactory);
    // A new, empty tree whose root has the given name; stream may be null.
    virtual result_t CreateStorage(IIO* stream, const char* rootName, IStorage** out) = 0;
    // A tree read from the stream.
    virtual result_t LoadStorage(IIO* stream, bool flag, IStorage** out) = 0;

protected:
    ~IStorageFactory() = default;
};

// What went wrong in a deserialisation.
class IDeserializationError : public IObject {
public:
    OXA_DECLARE_IID(iidDeserializationError);
    virtual result_t GetCode(std::int32_t* code) = 0;
    virtual result_t GetText(types::string16_t& text) = 0;

protected:
    ~IDeserializationError() = default;
};

// Where a deserialisation went wrong: the dotted path of the node ("" for the root) and the name
// of the value.
struct DeserializationErrorLocation {
    types::string8_t nodePath;
    types::string8_t valueName;
};

class IDeserializationErrorLocation : public IObject {
public:
    OXA_DECLARE_IID(iidDeserializationErrorLocation);
    virtual result_t GetStorage(IStorage** out) = 0;
    virtual result_t GetLocation(DeserializationErrorLocation& location) = 0;

protected:
    ~IDeserializationErrorLocation() = default;
};

// Flags of ISettingsSerializer::Serialize.
constexpr std::uint32_t serializeTypedValues = 0x1;  // values keep their own kinds instead of texts
constexpr std::uint32_t serializeNoIds = 0x4;        // no "unique_id" values

// Writes settings structures into storage trees and builds them from trees, by the descriptors of
// the framework's structure-descriptor cache.
class ISettingsSerializer : public IObject {
public:
    OXA_DECLARE_IID(iidSettingsSerializer);
    // Writes the structure into the node. By default every value is written as UTF-16 text and
    // every node carries "unique_id".
    virtual result_t Serialize(const any_struct_t& settings, IStorage* storage, std::uint32_t flags,
                               std::uint32_t reserved) = 0;
    // A new structure of the type named by the root's "unique_id". On failure a negative result and,
    // when error is not null, the error object.
    virtual result_t Deserialize(any_struct_t& settings, IStorage* storage, std::uint32_t flags,
                                 IDeserializationError** error) = 0;

protected:
    ~ISettingsSerializer() = default;
};

// Storage trees written as JSON text.
class IJsonSerializer : public IObject {
public:
    OXA_DECLARE_IID(iidJsonSerializer);
    // A writable tree that, on Commit, writes itself as one JSON document into the stream.
    virtual result_t CreateJsonStorage(IIO* stream, std::uint32_t flags, std::uint32_t reserved,
                                       IStorage** out) = 0;

protected:
    ~IJsonSerializer() = default;
};

// Type ids of plain fields in structure descriptors (a structure-typed field carries the
// structure's serializable id instead). The numeric codes compare after masking with 0x1FFF.
namespace field_types {
constexpr std::uint32_t boolean = 0x01;
constexpr std::uint32_t uint8 = 0x0F;
constexpr std::uint32_t int8 = 0x100F;
constexpr std::uint32_t uint16 = 0x11;
constexpr std::uint32_t int16 = 0x1011;
constexpr std::uint32_t uint32 = 0x12;
constexpr std::uint32_t int32 = 0x1012;
constexpr std::uint32_t uint64 = 0x13;
constexpr std::uint32_t int64 = 0x1013;
constexpr std::uint32_t float64 = 0x20;
constexpr std::uint32_t float32 = 0x44;
constexpr std::uint32_t string8 = 0x50;
constexpr std::uint32_t string16 = 0x51;
constexpr std::uint32_t datetime = 0x52;  // oxa::types::variant_datetime_t
constexpr std::uint32_t typeMask = 0x1FFF;
}  // namespace field_types

// A field of this flag is a vector_t of its type id's values.
constexpr std::uint32_t fieldFlagArray = 0x2000u;

}  // namespace oxa
