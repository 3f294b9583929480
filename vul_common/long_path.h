// File-system calls for paths of any length.
//
// Linux refuses a path of 4096 bytes or more (PATH_MAX counts the terminator) in one system call.
// These wrappers pass a short path to the plain call and walk a long one directory by directory
// with descriptor-relative calls, through windows of 4096 bytes each cut at its last "/". Every form
// without a directory descriptor starts at AT_FDCWD.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string>

#include "oxa/result.h"
#include "oxa/string.h"

namespace vul::tools {

// Longest path handed to a plain system call; anything longer is walked.
inline constexpr std::size_t kMaxShortPathLength = 4095;
// Size of one window of the walk.
inline constexpr std::size_t kPathWindowSize = 4096;

// open / openat: a descriptor, or -1 with errno.
int OpenFile(int directory, const char* path, int flags, mode_t mode = 0);
int OpenFile(const char* path, int flags, mode_t mode = 0);

// openat(..., O_DIRECTORY): a descriptor, or -1 with errno.
int OpenDirectory(int directory, const char* path);
int OpenDirectory(const char* path);

// unlinkat(..., 0): 0, or the errno's result code.
result_t RemoveFile(int directory, const char* path);
result_t RemoveFile(const char* path);

// Whether the parent folder of the path can be written and searched: 0, or -1 with errno.
// The parent is the text before the last "/" ("/" when that is the first character; the empty
// text, failing with ENOENT, when there is none). A short parent is checked with the real ids
// (access), a walked one with the effective ids (faccessat with AT_EACCESS).
int CanWriteParent(int directory, const char* path);
int CanWriteParent(const char* path);

// lstat / fstatat(AT_SYMLINK_NOFOLLOW): 0, or -1 with errno.
int LinkStatus(int directory, const char* path, struct stat& status);
int LinkStatus(const char* path, struct stat& status);

// stat / fstatat(0): 0, or -1 with errno.
int FileStatus(int directory, const char* path, struct stat& status);
int FileStatus(const char* path, struct stat& status);

// lgetxattr for a short path; a walked path opens its last component for reading (following a
// final symbolic link) and asks the descriptor. The attribute's length, or -1 with errno.
ssize_t GetExtendedAttribute(int directory, const char* path, const char* name, void* buffer,
                             std::size_t size);
ssize_t GetExtendedAttribute(const char* path, const char* name, void* buffer, std::size_t size);

// Whether the path lies on proc, usbdevfs or sysfs: 0 yes, 1 no, or the errno's result code.
result_t IsOnPseudoFileSystem(int directory, const char* path);
result_t IsOnPseudoFileSystem(const char* path);
// The UTF-16 path is converted to UTF-8 first.
result_t IsOnPseudoFileSystem(const oxa::types::string16_t& path);

// readlink into a 4096-byte buffer: 0 with the target in out (cut to 4096 bytes), or the errno's
// result code with out unchanged. No walk.
result_t ReadLink(const char* path, oxa::types::string8_t& out);
result_t ReadLink(const char* path, std::string& out);

// Closes a descriptor once, keeping errno as it was. A close interrupted by a signal is not
// repeated: Linux has released the descriptor already, and a second close could hit a descriptor
// that another thread has opened meanwhile.
void CloseRetryingOnInterrupt(int fd) noexcept;

// Turns a path of any length into a directory descriptor and a short name relative to it.
class LongPathResolver {
public:
    // Resolves the path at once; Result() tells how it went. A null path, or one of at most
    // 4095 bytes, is used unchanged relative to AT_FDCWD.
    explicit LongPathResolver(const char* path) noexcept;
    ~LongPathResolver();
    LongPathResolver(const LongPathResolver&) = delete;
    LongPathResolver& operator=(const LongPathResolver&) = delete;

    // 0; 0x80000041 when the window cannot be allocated; 0x80010102 when a 4096-byte stretch holds
    // no "/"; the errno's code of a failed open. On failure nothing stays open.
    result_t Result() const noexcept { return m_result; }
    // AT_FDCWD, -1 after a failure, or a descriptor that the resolver owns.
    int Directory() const noexcept { return m_directory; }
    // The text to use relative to Directory(): the caller's path, or the resolver's own window.
    const char* Name() const noexcept { return m_name; }

private:
    int m_directory;
    std::unique_ptr<char[]> m_window;
    const char* m_name = nullptr;
    result_t m_result = 0;
};

}  // namespace vul::tools
