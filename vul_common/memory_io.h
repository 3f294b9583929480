// A byte stream over a framework string: what a serializer writes into it becomes the string's
// content. The creator owns the string, which must outlive the stream.
#pragma once

#include "oxa/object.h"
#include "oxa/string.h"
#include "vul_common/memory_io_storage.h"

namespace oxa::memory_io {

namespace detail {

// The stream with every layer: it reads, writes, seeks and changes its size. Made concrete by
// oxa::Object<MemoryIO, oxa::SimpleObjectFactory>, which answers ids 0 and 0xA (oxa::IIO).
class MemoryIO : public MemoryIOStorageSizeable {
public:
    typedef InterfaceList<IIO> Interfaces;

    explicit MemoryIO(types::string8_t* target) noexcept : MemoryIOStorageSizeable(target) {}

protected:
    ~MemoryIO() = default;
};

}  // namespace detail

// A stream over target with one reference for the caller.
result_t CreateMemoryIO(types::string8_t* target, IIO** out);

}  // namespace oxa::memory_io
