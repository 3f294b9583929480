// The layers of the memory stream over a framework string, each an oxa::IIO that builds on the one
// before: reading and seeking, then writing within the string (growing it through the stream's own
// SetSize), then changing its size. The creator owns the string, which must outlive the stream; a
// layer leaves what it does not offer to 0x80000042 ("Not supported").
#pragma once

#include <cstdint>

#include "oxa/string.h"
#include "vul_common/storage_interfaces.h"

namespace oxa::memory_io {

class MemoryIOStorageReadOnly : public IIO {
public:
    // Up to size bytes from the position; nothing (and 0) at or past the end.
    result_t Read(void* buffer, std::uint32_t size, std::uint32_t* read) override;
    // Nothing is written: 0x80000042.
    result_t Write(const void* data, std::uint32_t size, std::uint32_t* written) override;
    // 0x80000046 (position unchanged) for a position below 0 or beyond 64 bits; an unknown origin
    // goes to the beginning.
    result_t Seek(std::uint32_t origin, std::int64_t offset, std::uint64_t* newPosition) override;
    result_t GetPosition(std::uint64_t* position) override;
    result_t GetSize(std::uint64_t* size) override;
    // The size stays: 0x80000042.
    result_t SetSize(std::uint64_t size) override;
    result_t Flush() override { return sOk; }

protected:
    explicit MemoryIOStorageReadOnly(types::string8_t* target) noexcept : m_target(target) {}
    ~MemoryIOStorageReadOnly() = default;

    types::string8_t* m_target;
    std::uint64_t m_position = 0;
};

class MemoryIOStorageWritable : public MemoryIOStorageReadOnly {
public:
    // Writes at the position. Past the end the string first grows through SetSize; when this layer
    // is the last one (no growth), only the bytes up to the end are written, and at or past the end
    // the result is 0x80000042.
    result_t Write(const void* data, std::uint32_t size, std::uint32_t* written) override;

protected:
    using MemoryIOStorageReadOnly::MemoryIOStorageReadOnly;
    ~MemoryIOStorageWritable() = default;
};

class MemoryIOStorageSizeable : public MemoryIOStorageWritable {
public:
    // Grows with zeros or cuts; the position stays. 0x80000041 when the string cannot grow.
    result_t SetSize(std::uint64_t size) override;

protected:
    using MemoryIOStorageWritable::MemoryIOStorageWritable;
    ~MemoryIOStorageSizeable() = default;
};

}  // namespace oxa::memory_io
