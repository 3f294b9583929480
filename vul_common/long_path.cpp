/*
 * Runs file-system calls on paths longer than Linux takes in one call. Most functions here ask
 * IsShort first and then either make the plain call or hand a lambda with the descriptor-relative
 * call to Walk, which opens the directories on the way and closes them again. Failures travel as
 * -1 with errno, so closing a descriptor must not disturb errno before it is read or turned into a
 * result code. LongPathResolver does the same walk but keeps the last directory open, so that its
 * user can make calls of its own.
 */
#include "vul_common/long_path.h"

#include <fcntl.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "oxa/text.h"

namespace vul::tools {

namespace {

constexpr long kProcSuperMagic = 0x9FA0;
constexpr long kUsbDevFsSuperMagic = 0x9FA2;
constexpr long kSysFsMagic = 0x62656572;

bool IsShort(int directory, const char* path, std::size_t length)
{
    // With a directory descriptor from the caller even a short path goes to Walk; its loop then
    // runs zero times and the final call gets the whole path.
    return directory == AT_FDCWD && path != nullptr && length <= kMaxShortPathLength;
}

// Walks a long path and runs the final call on (directory, rest). A path of 4096 bytes or more
// is cut into windows until the rest fits one system call together with its terminator; every
// descriptor opened on the way is closed before returning, with the errno of the failing call
// kept. Returns -1 with errno when a directory on the way cannot be opened.
template <class FinalCall>
auto Walk(int start, const char* path, FinalCall&& finalCall) -> decltype(finalCall(start, path))
{
    const std::size_t length = std::strlen(path);
    int directory = start;
    std::size_t offset = 0;
    // The extra byte holds the terminator when a window without "/" is taken whole.
    char window[kPathWindowSize + 1];

    // For a path of 5000 bytes whose last "/" in the first window is at index 4089, `cut` is 4090:
    // 4089 bytes are opened as a directory, the "/" is skipped, and the remaining 910 bytes go to
    // the final call.
    while (length - offset > kMaxShortPathLength) {
        const char* begin = path + offset;
        std::size_t cut = kPathWindowSize;
        while (cut > 0 && begin[cut - 1] != '/')
            --cut;
        // With no "/" in the window the whole window is the text, and the open fails.
        const std::size_t textLength = cut > 0 ? cut - 1 : kPathWindowSize;
        std::memcpy(window, begin, textLength);
        window[textLength] = '\0';

        const int next = ::openat(directory, window, O_DIRECTORY | O_CLOEXEC);
        // The previous directory can be closed only after the next one has been opened relative to
        // it. `start` belongs to the caller and stays open.
        if (directory != start)
            CloseRetryingOnInterrupt(directory);
        if (next < 0)
            return -1;
        directory = next;
        offset += cut > 0 ? cut : kPathWindowSize;
    }

    auto result = finalCall(directory, path + offset);
    if (directory != start)
        CloseRetryingOnInterrupt(directory);
    return result;
}

result_t ErrnoResult(int error)
{
    return oxa::posix::ResultCodeFromSystemError(static_cast<unsigned int>(error));
}

result_t PseudoFileSystemResult(const struct statfs& status)
{
    const long type = static_cast<long>(status.f_type);
    return (type == kProcSuperMagic || type == kUsbDevFsSuperMagic || type == kSysFsMagic) ? 0 : 1;
}

}  // namespace

void CloseRetryingOnInterrupt(int fd) noexcept
{
    const int savedErrno = errno;
    ::close(fd);
    errno = savedErrno;
}

int OpenFile(int directory, const char* path, int flags, mode_t mode)
{
    if (IsShort(directory, path, std::strlen(path)))
        return ::open(path, flags, mode);
    // The caller's flags and mode reach just the last component; Walk opens the directories before
    // it with its own flags.
    return Walk(directory, path, [&](int dir, const char* rest) { return ::openat(dir, rest, flags, mode); });
}

int OpenFile(const char* path, int flags, mode_t mode)
{
    return OpenFile(AT_FDCWD, path, flags, mode);
}

int OpenDirectory(int directory, const char* path)
{
    if (IsShort(directory, path, std::strlen(path))) return ::openat(AT_FDCWD, path, O_DIRECTORY | O_CLOEXEC);
    return Walk(directory, path,
                [](int dir, const char* rest) { return ::openat(dir, rest, O_DIRECTORY | O_CLOEXEC); });
}

int OpenDirectory(const char* path)
{
    return OpenDirectory(AT_FDCWD, path);
}

result_t RemoveFile(int directory, const char* path)
{
    int rc;
    if (IsShort(directory, path, std::strlen(path)))
        rc = ::unlinkat(AT_FDCWD, path, 0);
    else
        rc = Walk(directory, path, [](int dir, const char* rest) { return ::unlinkat(dir, rest, 0); });
    // A directory that cannot be opened and a failed unlinkat both arrive as -1, and errno still
    // belongs to the call that failed.
    return rc == 0 ? 0 : ErrnoResult(errno);
}

result_t RemoveFile(const char* path)
{
    return RemoveFile(AT_FDCWD, path);
}

int CanWriteParent(int directory, const char* path)
{
    std::string parent;
    try {
        // A trailing "/" counts as the last one: "a/b/" gives the parent "a/b".
        const char* slash = std::strrchr(path, '/');
        if (slash == path)
            parent = "/";
        else if (slash != nullptr)
            parent.assign(path, slash);
    } catch (...) {
        // Callers learn of a failure through errno, so an exception while building the text is
        // turned into one.
        errno = EINVAL;
        return -1;
    }

    // The parent's length decides, not the path's: a path of 4100 bytes with a parent of 4090
    // still takes the plain call.
    if (IsShort(directory, parent.c_str(), parent.size()))
        return ::access(parent.c_str(), W_OK | X_OK);
    return Walk(directory, parent.c_str(),
                [](int dir, const char* rest) { return ::faccessat(dir, rest, W_OK | X_OK, AT_EACCESS); });
}

int CanWriteParent(const char* path)
{
    return CanWriteParent(AT_FDCWD, path);
}

int LinkStatus(int directory, const char* path, struct stat& status)
{
    if (IsShort(directory, path, std::strlen(path)))
        return ::lstat(path, &status);
    return Walk(directory, path,
                [&](int dir, const char* rest) { return ::fstatat(dir, rest, &status, AT_SYMLINK_NOFOLLOW); });
}

int LinkStatus(const char* path, struct stat& status)
{
    return LinkStatus(AT_FDCWD, path, status);
}

int FileStatus(int directory, const char* path, struct stat& status)
{
    if (IsShort(directory, path, std::strlen(path)))
        return ::stat(path, &status);
    return Walk(directory, path, [&](int dir, const char* rest) { return ::fstatat(dir, rest, &status, 0); });
}

int FileStatus(const char* path, struct stat& status)
{
    return FileStatus(AT_FDCWD, path, status);
}

ssize_t GetExtendedAttribute(int directory, const char* path, const char* name, void* buffer, std::size_t size)
{
    if (IsShort(directory, path, std::strlen(path)))
        return ::lgetxattr(path, name, buffer, size);
    // The result type is spelled out because -1 is an int and fgetxattr gives ssize_t; without it
    // the two returns would not agree on a type.
    return Walk(directory, path, [&](int dir, const char* rest) -> ssize_t {
        const int fd = ::openat(dir, rest, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return -1;
        const ssize_t result = ::fgetxattr(fd, name, buffer, size);
        CloseRetryingOnInterrupt(fd);
        return result;
    });
}

ssize_t GetExtendedAttribute(const char* path, const char* name, void* buffer, std::size_t size)
{
    return GetExtendedAttribute(AT_FDCWD, path, name, buffer, size);
}

result_t IsOnPseudoFileSystem(int directory, const char* path)
{
    struct statfs status {};
    if (IsShort(directory, path, std::strlen(path))) {
        if (::statfs(path, &status) != 0)
            return ErrnoResult(errno);
        return PseudoFileSystemResult(status);
    }
    // `status` is filled through the reference while the descriptor is open, so it can be judged
    // after both the file and the walked directories are closed.
    const int rc = Walk(directory, path, [&](int dir, const char* rest) {
        const int fd = ::openat(dir, rest, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return -1;
        const int result = ::fstatfs(fd, &status);
        CloseRetryingOnInterrupt(fd);
        return result;
    });
    if (rc != 0)
        return ErrnoResult(errno);
    return PseudoFileSystemResult(status);
}

result_t IsOnPseudoFileSystem(const char* path)
{
    return IsOnPseudoFileSystem(AT_FDCWD, path);
}

result_t IsOnPseudoFileSystem(const oxa::types::string16_t& path)
{
    // Anything the conversion throws reaches the caller; it is not turned into a result code.
    const std::string utf8 = oxa::text::Utf16ToUtf8(path);
    return IsOnPseudoFileSystem(AT_FDCWD, utf8.c_str());
}

result_t ReadLink(const char* path, oxa::types::string8_t& out)
{
    std::string target;
    const result_t result = ReadLink(path, target);
    if (result == 0)
        out = oxa::types::string8_t(target);
    return result;
}

result_t ReadLink(const char* path, std::string& out)
{
    char buffer[kPathWindowSize];
    const ssize_t length = ::readlink(path, buffer, sizeof buffer);
    if (length < 0)
        return ErrnoResult(errno);
    // readlink writes no terminator, so the length it returned marks the end of the text.
    out.assign(buffer, static_cast<std::size_t>(length));
    return 0;
}

LongPathResolver::LongPathResolver(const char* path) noexcept : m_directory(AT_FDCWD)
{
    if (path == nullptr || std::strlen(path) <= kMaxShortPathLength) {
        // No copy is made: the caller's text must stay alive as long as Name() is used.
        m_name = path;
        return;
    }

    // The constructor is noexcept, so an allocation that threw would end the program.
    m_window.reset(new (std::nothrow) char[kPathWindowSize]);
    if (!m_window) {
        m_directory = -1;
        m_result = oxa::errOutOfMemory;
        return;
    }

    const std::size_t length = std::strlen(path);
    std::size_t offset = 0;
    int directory = AT_FDCWD;
    char* window = m_window.get();
    for (;;) {
        // A full window can be copied because at least 4096 bytes remain here: the check at the
        // top ensures it for the first round, the one at the end of the loop for later rounds.
        std::memcpy(window, path + offset, kPathWindowSize);
        std::size_t cut = kPathWindowSize;
        while (cut > 0 && window[cut - 1] != '/')
            --cut;
        // Unlike Walk, this gives up without trying to open the stretch.
        if (cut == 0) {
            m_result = oxa::errFileNotFound;
            break;
        }
        // The terminator replaces the "/", so this window needs no extra byte.
        window[cut - 1] = '\0';
        const int next = ::openat(directory, window, O_RDONLY | O_CLOEXEC);
        if (next < 0) {
            m_result = ErrnoResult(errno);
            break;
        }
        if (directory != AT_FDCWD)
            CloseRetryingOnInterrupt(directory);
        directory = next;
        offset += cut;
        if (length - offset <= kMaxShortPathLength) {
            // The copy includes the terminator; the longest rest, 4095 bytes, fills the window
            // exactly.
            std::memcpy(window, path + offset, length - offset + 1);
            // From here the object owns the descriptor, and the name points into its window; both
            // last until the destructor runs.
            m_directory = directory;
            m_name = window;
            return;
        }
    }

    // Each failure in the loop ends here with m_result already set. The directory reached so far
    // is still open and has no other owner.
    if (directory != AT_FDCWD)
        CloseRetryingOnInterrupt(directory);
    m_directory = -1;
    m_window.reset();
}

LongPathResolver::~LongPathResolver()
{
    // Neither -1 nor AT_FDCWD is a descriptor that was opened here, so there is nothing to close
    // for them.
    if (m_directory != -1 && m_directory != AT_FDCWD)
        CloseRetryingOnInterrupt(m_directory);
}

}  // namespace vul::tools
