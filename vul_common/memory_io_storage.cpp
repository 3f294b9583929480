/*
 * Implements the stream layers over one string and one shared position. Reads and writes advance
 * m_position, while Seek may place it past the end, where Read yields nothing and Write first asks
 * the virtual SetSize for room. That call lands in the most derived layer, so the same Write
 * either grows the string or stops at its end. The string's size is not cached, so changes made to
 * it between calls are seen.
 */
#include "vul_common/memory_io_storage.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "oxa/exception.h"

namespace oxa::memory_io {

result_t MemoryIOStorageReadOnly::Read(void* buffer, std::uint32_t size, std::uint32_t* read) {
    if (read) *read = 0;
    const std::uint64_t length = m_target->size();
    if (m_position >= length) return sOk;
    // The subtraction cannot wrap because the position is below length here, and n is at most
    // size, so the cast back to 32 bits loses nothing.
    const std::uint64_t n = std::min<std::uint64_t>(size, length - m_position);
    if (n && !buffer) return errInvalidArgument;
    std::memcpy(buffer, m_target->data() + m_position, static_cast<std::size_t>(n));
    m_position += n;
    if (read) *read = static_cast<std::uint32_t>(n);
    return sOk;
}

result_t MemoryIOStorageReadOnly::Write(const void*, std::uint32_t, std::uint32_t* written) {
    if (written) *written = 0;
    return errNotSupported;
}

result_t MemoryIOStorageReadOnly::SetSize(std::uint64_t) { return errNotSupported; }

result_t MemoryIOStorageReadOnly::Seek(std::uint32_t origin, std::int64_t offset, std::uint64_t* newPosition) {
    std::uint64_t position = 0;
    if (origin == 0) {
        position = static_cast<std::uint64_t>(offset);
    } else if (origin == 1 || origin == 2) {
        const std::uint64_t base = origin == 1 ? m_position : static_cast<std::uint64_t>(m_target->size());
        if (offset < 0) {
            // The magnitude of a negative 64-bit offset, also for the smallest one.
            const std::uint64_t back = static_cast<std::uint64_t>(-(offset + 1)) + 1;
            // Checked before subtracting, since the unsigned result would wrap: with base 10,
            // offset -3 gives back 3 and position 7, while -11 is refused.
            if (back > base) return errInvalidArgument;
            position = base - back;
        } else {
            if (static_cast<std::uint64_t>(offset) > std::numeric_limits<std::uint64_t>::max() - base)
                return errInvalidArgument;
            position = base + static_cast<std::uint64_t>(offset);
        }
    }
    m_position = position;
    if (newPosition) *newPosition = position;
    return sOk;
}

result_t MemoryIOStorageReadOnly::GetPosition(std::uint64_t* position) {
    if (!position) return errInvalidArgument;
    *position = m_position;
    return sOk;
}

result_t MemoryIOStorageReadOnly::GetSize(std::uint64_t* size) {
    if (!size) return errInvalidArgument;
    *size = m_target->size();
    return sOk;
}

result_t MemoryIOStorageWritable::Write(const void* data, std::uint32_t size, std::uint32_t* written) {
    if (written) *written = 0;
    if (size && !data) return errInvalidArgument;
    const std::uint64_t length = m_target->size();
    std::uint64_t count = size;
    // Keeps the sum below from wrapping round to a small value that would pass as lying inside the
    // string.
    if (m_position > std::numeric_limits<std::uint64_t>::max() - size) return errInvalidArgument;
    if (m_position + size > length) {
        // With 10 bytes in the string, position 8 and size 5, this asks for 13. A layer that
        // cannot grow answers errNotSupported and count becomes 2, so the caller must look at
        // written to notice a short write.
        const result_t grown = SetSize(m_position + size);
        if (grown == errNotSupported && m_position < length)
            count = length - m_position;
        else if (OXA_FAILED(grown))
            return grown;
    }
    std::memcpy(m_target->data() + m_position, data, static_cast<std::size_t>(count));
    m_position += count;
    if (written) *written = static_cast<std::uint32_t>(count);
    return sOk;
}

result_t MemoryIOStorageSizeable::SetSize(std::uint64_t size) {
    if (size == m_target->size()) return sOk;
    if (size > types::string8_t::max_size()) return errOutOfMemory;
    try {
        const std::size_t wanted = static_cast<std::size_t>(size);
        if (wanted > m_target->capacity()) {
            // Room for the larger of the new size and twice the old capacity, so that writes
            // a few bytes at a time do not copy the whole text every time.
            const std::size_t doubled = m_target->capacity() <= types::string8_t::max_size() / 2
                                            ? m_target->capacity() * 2
                                            : types::string8_t::max_size();
            const std::size_t old = m_target->size();
            // The temporary enlargement makes the string allocate its spare room. With size and
            // capacity 16 and wanted 20, it resizes to 32, back to 16, then to 20.
            m_target->resize(std::max(wanted, doubled), '\0');
            m_target->resize(old);
        }
        m_target->resize(wanted, '\0');
        return sOk;
    } catch (...) {
        return ResultFromCurrentException();
    }
}

}  // namespace oxa::memory_io
