/*
 * Reads file status and size through POSIX calls, decodes hex digit pairs and collects error text
 * in a fixed buffer. The file calls turn errno into a result code as soon as a call fails. Hex
 * parsing relies on a lookup table built at compile time, and the error buffer keeps its remaining
 * room in its own last byte.
 */
#include "oxa/file_utils.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace oxa {
namespace detail {

namespace {

constexpr size_t kWindowSize = 4096;

result_t LastErrorCode() noexcept {
    return oxa::posix::ResultCodeFromSystemError(static_cast<unsigned>(errno));
}

// Letters go on past f, so g gives 16; hex callers must reject every value above 15, not just
// 0xFF.
struct DigitTable {
    uint8_t values[256];
    constexpr DigitTable() : values() {
        for (int i = 0; i < 256; ++i)
            values[i] = 0xFF;
        for (int i = 0; i < 10; ++i)
            values['0' + i] = static_cast<uint8_t>(i);
        for (int i = 0; i < 26; ++i) {
            values['A' + i] = static_cast<uint8_t>(10 + i);
            values['a' + i] = static_cast<uint8_t>(10 + i);
        }
    }
};

constexpr DigitTable kDigits;

}  // namespace

result_t StatLongPath(const char* path, struct stat* status) noexcept {
    if (!path) {
        // What fstatat reports for a null path, without handing it a null pointer.
        return oxa::posix::ResultCodeFromSystemError(EFAULT);
    }
    if (std::strlen(path) < kWindowSize) {
        if (fstatat(AT_FDCWD, path, status, AT_SYMLINK_NOFOLLOW) == 0)
            return 0;
        return LastErrorCode();
    }

    char* window = static_cast<char*>(std::malloc(kWindowSize));
    if (!window)
        return errOutOfMemory;

    int dirFd = AT_FDCWD;
    size_t offset = 0;
    const size_t length = std::strlen(path);
    result_t result = 0;
    for (;;) {
        // The rest is at least a full window long here, so the copy stays inside the path.
        std::memcpy(window, path + offset, kWindowSize);
        char* cut = static_cast<char*>(memrchr(window, '/', kWindowSize));
        if (!cut) {
            result = errFileNotFound;
            break;
        }
        *cut = '\0';
        // Resolved against the directory reached so far, so the old descriptor may be closed only
        // afterwards.
        const int newFd = openat(dirFd, window, O_RDONLY | O_CLOEXEC);
        if (newFd < 0) {
            result = LastErrorCode();
            break;
        }
        if (dirFd != AT_FDCWD)
            close(dirFd);
        dirFd = newFd;
        // Steps over the separator too. A 5000-byte path cut at index 4090 continues at 4091, and
        // its last 909 bytes plus terminator fit one window.
        offset += static_cast<size_t>(cut - window) + 1;

        const size_t rest = length - offset;
        if (rest + 1 <= kWindowSize) {
            std::memcpy(window, path + offset, rest + 1);
            result = fstatat(dirFd, window, status, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : LastErrorCode();
            break;
        }
    }
    if (dirFd != AT_FDCWD)
        close(dirFd);
    std::free(window);
    return result;
}

uint8_t HexDigitValue(char c) noexcept {
    // Plain char may be signed, and a negative value would index before the table.
    return kDigits.values[static_cast<unsigned char>(c)];
}

result_t ParseHexByte(const char*& cursor, uint8_t*& out) noexcept {
    const uint8_t high = HexDigitValue(*cursor++);
    // A terminator gives 0xFF and returns here, before the second read can pass the end of the
    // string. "4f" gives 4 * 16 + 15 = 79.
    if (high > 15)
        return errNonHexSymbol;
    const uint8_t low = HexDigitValue(*cursor++);
    if (low > 15)
        return errNonHexSymbol;
    *out++ = static_cast<uint8_t>(high * 16 + low);
    return 0;
}

void ErrorTextBuffer::Reset() noexcept {
    bytes[0] = '\0';
    bytes[255] = static_cast<char>(255);
}

void ErrorTextBuffer::Append(const char* text) noexcept {
    if (!text)
        text = "";
    const size_t room = Room();
    const size_t n = strnlen(text, room);
    // With 250 left, writing starts at index 5, over the old terminator. When the text fills all
    // 255 characters the room becomes 0, and that byte is also the terminator.
    char* end = bytes + (255 - room);
    std::memcpy(end, text, n);
    end[n] = '\0';
    bytes[255] = static_cast<char>(room - n);
}

result_t FileIO::GetSize(uint64_t& size) const noexcept {
    struct stat st;
    if (fstat(m_fd, &st) != 0)
        return LastErrorCode();
    size = static_cast<uint64_t>(st.st_size);
    return 0;
}

}  // namespace detail
}  // namespace oxa
