#include "vul_common/lock_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <system_error>
#include <thread>
#include <vector>

#include "oxa/exception.h"
#include "oxa/result.h"
#include "oxa/text.h"
#include "vul_common/product_paths.h"

namespace vul::tools {

namespace {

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
        OXA_THROW_RESULT(oxa::errUnspecified, "Failed to write to " << path);
    }
    SyncInBackground(fd);
}

void LockFile::Open(const std::string& lockPath, bool allowAlreadyLocked)
{
    fd = -1;
    path = lockPath;
    locked = false;

    // O_NOFOLLOW: a symbolic link planted in the shared folder must not lead us to another file.
    const int opened = ::open(path.c_str(), O_CREAT | O_RDWR | O_NOFOLLOW, 0600);
    if (opened < 0) {
        const int error = errno;
        OXA_THROW_RESULT(oxa::errUnspecified, "Could not open pid: " << path << ": " << GetErrorText(error));
    }
    std::string problem;
    if (!IsOwnRegularFile(opened, problem)) {
        ::close(opened);
        OXA_THROW_RESULT(oxa::errUnspecified, "Could not open pid: " << path << ": " << problem);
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
                OXA_THROW_RESULT(code, "Cannot acquire lock for " << path << ": " << GetErrorText(error));
            }
        }
    }

    if (!locked && !allowAlreadyLocked) {
        ::close(fd);
        fd = -1;
        OXA_THROW_RESULT(oxa::errAlreadyDone, "Another instance of this program is already running");
    }
}

void LockFile::ReadContents(std::string& out) const
{
    const int readFd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW);
    if (readFd < 0) {
        const int error = errno;
        OXA_THROW_RESULT(oxa::errUnspecified, "Cannot reopen " << path << ": " << GetErrorText(error));
    }
    std::string problem;
    if (!IsOwnRegularFile(readFd, problem)) {
        ::close(readFd);
        OXA_THROW_RESULT(oxa::errUnspecified, "Cannot reopen " << path << ": " << problem);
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
