// A byte stream over a framework string: what a serializer writes into it becomes the string's
// content. The creator owns the string, which must outlive the stream.
#pragma once

#include <cstdint>

#include "oxa/object.h"
#include "oxa/string.h"
#include "vul_common/storage_interfaces.h"

namespace oxa::memory_io {

namespace detail {

class MemoryIO final : public SimpleObjectBase<NoServiceStrategy, IIO> {
public:
    explicit MemoryIO(types::string8_t* target) noexcept : m_target(target) {}

    // Ids 0 and 0xA; any other id gives null and 0x80000001.
    result_t QueryInterface(iid_t iid, void** out) override;

    // Up to size bytes from the position; nothing (and 0) at or past the end.
    result_t Read(void* buffer, std::uint32_t size, std::uint32_t* read) override;
    // Writes at the position, growing the string first (with zeros up to the position).
    result_t Write(const void* data, std::uint32_t size, std::uint32_t* written) override;
    // 0x80000046 (position unchanged) for a position below 0 or beyond 64 bits.
    result_t Seek(std::uint32_t origin, std::int64_t offset, std::uint64_t* newPosition) override;
    result_t GetPosition(std::uint64_t* position) override;
    result_t GetSize(std::uint64_t* size) override;
    // Grows with zeros or cuts; the position stays. 0x80000041 when the string cannot grow.
    result_t SetSize(std::uint64_t size) override;
    result_t Flush() override { return sOk; }

private:
    types::string8_t* m_target;
    std::uint64_t m_position = 0;
};

}  // namespace detail

// A stream over target with one reference for the caller.
result_t CreateMemoryIO(types::string8_t* target, IIO** out);

}  // namespace oxa::memory_io
