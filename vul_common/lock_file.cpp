#include "vul_common/lock_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "oxa/exception.h"
#include "oxa/result.h"
#include "oxa/text.h"
#include "vul_common/private_folder.h"
#include "vul_common/product_paths.h"

namespace vul::tools {

namespace {

// Where the lock file's failures say they come from: the unit's name in the product, not the path
// of the file that this build compiled.
constexpr char kSource[] = "vul_common/export/vul_common/lock_file";

#define VUL_LOCK_FILE_THROW(code, msg) OXA_THROW(::oxa::CheckResultFailedException(kSource, __LINE__, (code)), msg)

constexpr std::size_t kErrorTextBufferSize = 8192;
constexpr std::size_t kReadBufferSize = 8192;

// A lock file that this user may trust: a regular file of its own, not something planted by
// another user in the shared folder.
bool IsOwnRegularFile(int fd, std::string& problem)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        problem = GetErrorText(errno);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        problem = "not a regular file";
        return false;
    }
    if (status.st_uid != ::geteuid()) {
        problem = "owned by user " + std::to_string(status.st_uid) + ", not by user " + std::to_string(::geteuid());
        return false;
    }
    return true;
}

void CloseKeepingErrno(int fd) noexcept
{
    const int saved = errno;
    ::close(fd);
    errno = saved;
}

// Puts the written pid on the disk. A busy disk can take tens of milliseconds over it, and nothing
// waits for it (its outcome is not looked at): it runs on a short-lived thread of its own, on a
// descriptor of its own, so that the start goes on at once. The copy shares the lock's open file,
// whose lock Release drops explicitly, so the thread never keeps the lock held.
void SyncInBackground(int fd)
{
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) {
        (void)::fdatasync(fd);
        return;
    }
    try {
        std::thread([copy] {
            (void)::fdatasync(copy);
            ::close(copy);
        }).detach();
    } catch (const std::system_error&) {
        (void)::fdatasync(copy);
        ::close(copy);
    }
}

// The file name of `path` in `folder`.
std::string InFolder(const std::string& folder, const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string MessageOf(const oxa::Exception& e) {
    try {
        return oxa::text::Utf16ToUtf8(e.GetMessage());
    } catch (...) {
        return std::string();
    }
}

}  // namespace

std::string GetErrorText(int error)
{
    std::vector<char> buffer(kErrorTextBufferSize);
    const char* text = ::strerror_r(error, buffer.data(), buffer.size());
    return text ? std::string(text) : std::string();
}

std::string MakeLockFilePath(unsigned int uid)
{
    return std::string(vul::paths::kLockFilePrefix) + std::to_string(uid) + vul::paths::kLockFileSuffix;
}

std::string GetUserRuntimeFolder(unsigned int uid) {
    const char* folder = std::getenv("XDG_RUNTIME_DIR");
    if (folder != nullptr && *folder != '\0') return folder;
    return std::string(vul::paths::kUserRuntimeParent) + std::to_string(uid);
}

LockFile::LockFile(const std::string& lockPath, bool allowAlreadyLocked)
{
    Open(lockPath, allowAlreadyLocked);
    if (!locked)
        return;

    const std::string text = std::to_string(::getpid());
    (void)::ftruncate(fd, 0);
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0 || static_cast<std::size_t>(written) != text.size()) {
        Release();
        VUL_LOCK_FILE_THROW(oxa::errUnspecified, "Failed to write to " << path);
    }
    SyncInBackground(fd);
}

void LockFile::Open(const std::string& lockPath, bool allowAlreadyLocked)
{
    fd = -1;
    path = lockPath;
    locked = false;

    // O_NOFOLLOW: a symbolic link planted in the shared folder must not lead us to another file.
    // O_CLOEXEC: a program started from the GUI (a browser opened from a help link) must not keep
    // the lock once the GUI has gone.
    const int opened = ::open(path.c_str(), O_CREAT | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (opened < 0) {
        const int error = errno;
        VUL_LOCK_FILE_THROW(oxa::errUnspecified, "Could not open pid: " << path << ": " << GetErrorText(error));
    }
    std::string problem;
    if (!IsOwnRegularFile(opened, problem)) {
        ::close(opened);
        VUL_LOCK_FILE_THROW(oxa::errUnspecified, "Could not open pid: " << path << ": " << problem);
    }
    fd = opened;

    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        locked = true;
    } else {
        const int error = errno;
        if (error != EWOULDBLOCK) {
            const result_t code = oxa::posix::ResultCodeFromSystemError(static_cast<unsigned int>(error));
            if (OXA_FAILED(code)) {
                ::close(fd);
                fd = -1;
                VUL_LOCK_FILE_THROW(code, "Cannot acquire lock for " << path << ": " << GetErrorText(error));
            }
        }
    }

    if (!locked && !allowAlreadyLocked) {
        ::close(fd);
        fd = -1;
        VUL_LOCK_FILE_THROW(oxa::errAlreadyDone, "Another instance of this program is already running");
    }
}

void LockFile::ReadContents(std::string& out) const
{
    const int readFd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (readFd < 0) {
        const int error = errno;
        VUL_LOCK_FILE_THROW(oxa::errUnspecified, "Cannot reopen " << path << ": " << GetErrorText(error));
    }
    std::string problem;
    if (!IsOwnRegularFile(readFd, problem)) {
        ::close(readFd);
        VUL_LOCK_FILE_THROW(oxa::errUnspecified, "Cannot reopen " << path << ": " << problem);
    }

    out.clear();
    char buffer[kReadBufferSize];
    for (;;) {
        const ssize_t count = ::read(readFd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        const void* lineEnd = std::memchr(buffer, '\n', static_cast<std::size_t>(count));
        if (lineEnd != nullptr) {
            out.append(buffer, static_cast<std::size_t>(static_cast<const char*>(lineEnd) - buffer));
            break;
        }
        out.append(buffer, static_cast<std::size_t>(count));
    }
    CloseKeepingErrno(readFd);
}

int LockFile::GetPid() const
{
    std::string contents;
    ReadContents(contents);
    const int savedErrno = errno;
    const int pid = std::stoi(contents);
    errno = savedErrno;
    return pid;
}

std::optional<pid_t> LockFile::GetHolderPid(std::string& problem) const noexcept
{
    try {
        std::string contents;
        ReadContents(contents);
        const bool digitsOnly =
            !contents.empty() && contents.find_first_not_of("0123456789") == std::string::npos;
        if (!digitsOnly) {
            problem = "the lock file " + path + " holds no process id: \"" + contents.substr(0, 64) + "\"";
            return std::nullopt;
        }
        const long long value = contents.size() <= 18 ? std::stoll(contents) : -1;
        if (value <= 0 || value > std::numeric_limits<pid_t>::max()) {
            problem = "the lock file " + path + " holds no valid process id: \"" + contents.substr(0, 64) + "\"";
            return std::nullopt;
        }
        return static_cast<pid_t>(value);
    } catch (const oxa::Exception& e) {
        try {
            problem = oxa::text::Utf16ToUtf8(e.GetDescription());
        } catch (...) {
            problem = "the lock file " + path + " cannot be read";
        }
    } catch (const std::exception& e) {
        problem = e.what();
    } catch (...) {
        problem = "unknown error";
    }
    return std::nullopt;
}

void LockFile::Release() noexcept
{
    if (locked) {
        ::unlink(path.c_str());
        ::flock(fd, LOCK_UN);
        locked = false;
    }
    if (fd != -1) {
        ::close(fd);
        fd = -1;
    }
}

LockFile::~LockFile()
{
    Release();
}

std::unique_ptr<LockFile> TakeInstanceLock(const std::string& path, const std::string& fallbackFolder,
                                           std::ostream& err) {
    std::string fallbackProblem;
    const bool fallbackUsable = IsFolderOfUserAlone(fallbackFolder, fallbackProblem);
    const std::string fallbackPath = fallbackUsable ? InFolder(fallbackFolder, path) : std::string();

    std::unique_ptr<LockFile> lock;
    try {
        lock = std::make_unique<LockFile>(path, true);
    } catch (const oxa::CheckResultFailedException& e) {
        if (!fallbackUsable) {
            err << "The lock cannot be taken anywhere else either: " << fallbackProblem << std::endl;
            throw;
        }
        err << "The lock file " << path << " cannot be used (" << MessageOf(e) << "); the lock is taken in "
            << fallbackPath << " instead" << std::endl;
        return std::make_unique<LockFile>(fallbackPath, true);
    }

    struct stat status {};
    if (lock->locked && fallbackUsable && ::lstat(fallbackPath.c_str(), &status) == 0) {
        // An instance that had to take the fallback may still run there.
        try {
            auto other = std::make_unique<LockFile>(fallbackPath, true);
            if (!other->locked) {
                lock.reset();
                return other;
            }
        } catch (const oxa::CheckResultFailedException&) {
            // Nothing in the user's own folder that cannot be opened is the lock of an instance.
        }
    }
    return lock;
}

int NotifyRunningInstance(const LockFile& lock, int signal, std::ostream& out, std::ostream& err)
{
    std::string problem;
    const std::optional<pid_t> pid = lock.GetHolderPid(problem);
    if (!pid) {
        err << "Another instance holds the lock " << lock.path << " but cannot be signalled: " << problem
            << std::endl;
        return 1;
    }
    if (::kill(*pid, signal) != 0) {
        const int error = errno;
        err << "Another instance with pid " << *pid << " is already running but not responding: "
            << GetErrorText(error) << std::endl;
        return 1;
    }
    out << "Already running instance with pid " << *pid << " has been notified" << std::endl;
    return 0;
}

}  // namespace vul::tools
