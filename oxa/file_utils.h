#pragma once

#include <sys/stat.h>
#include <cstdint>

#include "oxa/result.h"

namespace oxa {
namespace detail {

// The status of a path of any length, without following a final symbolic link. Paths of 4096 bytes
// or more are walked directory by directory through 4096-byte windows, each cut at its last "/".
// Never throws; failures are the errno's result code, 0x80000041 when no memory is left, or
// 0x80010102 when a 4096-byte stretch of the path holds no separator.
result_t StatLongPath(const char* path, struct stat* status) noexcept;

// The value of a digit character: 0-9 for "0"-"9", 10-35 for "A"-"Z" and "a"-"z", 0xFF otherwise.
uint8_t HexDigitValue(char c) noexcept;

// Parses two hex digits at the cursor into one byte stored at out. The cursor moves past every
// character read, also on failure; out moves on success only. A non-hex digit gives 0x80000302.
result_t ParseHexByte(const char*& cursor, uint8_t*& out) noexcept;

// A fixed 256-byte error text: bytes 0-254 hold a NUL-terminated text, byte 255 the room left.
struct ErrorTextBuffer {
    char bytes[256];

    ErrorTextBuffer() noexcept { Reset(); }

    // Empties the text and sets the room to 255 characters.
    void Reset() noexcept;
    // Appends as much of the text as there is room for; a null text is the empty text.
    void Append(const char* text) noexcept;
    const char* Text() const noexcept { return bytes; }
    unsigned Room() const noexcept { return static_cast<unsigned char>(bytes[255]); }
};
static_assert(sizeof(ErrorTextBuffer) == 256, "the error text buffer is 256 bytes");

// A byte stream over an open file descriptor; the descriptor stays the caller's.
class FileIO {
public:
    explicit FileIO(int fd) noexcept : m_fd(fd) {}

    int Descriptor() const noexcept { return m_fd; }
    // The size of the open file; the errno's result code on failure.
    result_t GetSize(uint64_t& size) const noexcept;

private:
    int m_fd;
};

}  // namespace detail
}  // namespace oxa
