/*
 * Opens, accepts and writes to Unix stream sockets, turning errno values into the result codes the
 * rest of the remoting uses. A new socket stays in a local UniqueFd until everything has succeeded
 * and is only then moved to the caller, so each early return closes it and leaves the caller's
 * descriptor as it was. Listening first tries to connect to the same path to find out whether a
 * service is alive there. Writing never blocks in the send itself: when the socket is full it goes
 * through the same poll loop as waiting for input, which is what holds it to the deadline.
 */
#include "platform/remoting/unix_socket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace oxa::remoting {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
}

// fd must not be the descriptor already held: it would be closed first and its dead number then
// stored.
void UniqueFd::Reset(int fd) noexcept {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = fd;
}

result_t ResultFromErrno(int error) noexcept {
    switch (error) {
    case 0:
        return sOk;
    case EPERM:
    case EACCES:
        return errAccessDenied;
    case ENOENT:
        return errFileNotFound;
    case ENOMEM:
        return errOutOfMemory;
    case EEXIST:
        return errAlreadyExists;
    case ENOTDIR:
        return errPathNotFound;
    case EINVAL:
        return errInvalidArgument;
    case ENAMETOOLONG:
        return errInvalidSize;
    case ETIMEDOUT:
        return errOperationTimeout;
    case ECONNREFUSED:
    case ECONNRESET:
    case EPIPE:
    case ENOTCONN:
        return errNetworkError;
    default:
        // An errno without a case of its own goes into the low 16 bits, so EIO (5) becomes
        // 0x80060005; the range check keeps larger values from spilling into the upper half.
        return error > 0 && error <= 0xFFFF ? MakeResult(0x80060000u | static_cast<std::uint32_t>(error))
                                            : errPlatformUnspecified;
    }
}

namespace {

bool MakeAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    // The size must stay below that of sun_path, so that the zeroed buffer still ends the name
    // with a NUL. An embedded NUL would cut the name short, and an empty path names no file.
    if (path.empty() || path.size() >= sizeof(address.sun_path) || path.find('\0') != std::string::npos)
        return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

}  // namespace

result_t ConnectUnix(const std::string& path, UniqueFd& out) {
    sockaddr_un address;
    if (!MakeAddress(path, address)) return errInvalidArgument;
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd) return ResultFromErrno(errno);
    int rc;
    do {
        rc = ::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) return ResultFromErrno(errno);
    out = std::move(fd);
    return sOk;
}

result_t ListenUnix(const std::string& path, unsigned mode, UniqueFd& out) {
    sockaddr_un address;
    if (!MakeAddress(path, address)) return errInvalidArgument;
    struct stat st;
    // lstat judges a symbolic link itself and not its target, so a link at the path is refused as
    // a file that is not a socket.
    if (::lstat(path.c_str(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode)) return errAlreadyExists;
        // A socket nobody answers on is a leftover; one that answers belongs to a live service.
        UniqueFd probe;
        if (OXA_SUCCEEDED(ConnectUnix(path, probe))) return errAlreadyExists;
        // ENOENT is fine here: someone else removed the leftover in the meantime.
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) return ResultFromErrno(errno);
    } else if (errno != ENOENT) {
        return ResultFromErrno(errno);
    }
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd) return ResultFromErrno(errno);
    if (::bind(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
        return ResultFromErrno(errno);
    // The mode is set before listening starts; until then connects are refused, so no client gets
    // in under the mode that bind gave the file.
    if (::chmod(path.c_str(), mode) != 0 || ::listen(fd.Get(), 128) != 0) {
        // Saved because unlink may overwrite errno.
        const int error = errno;
        ::unlink(path.c_str());
        return ResultFromErrno(error);
    }
    out = std::move(fd);
    return sOk;
}

int AcceptClient(int listener, int wake) {
    const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) return fd;
    const int error = errno;
    // The client stays in the backlog, and the listener readable: without a pause the loop would
    // come straight back here.
    if (error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM) {
        pollfd woken{wake, POLLIN, 0};
        ::poll(&woken, 1, 100);
    }
    return -1;
}

result_t GetPeerCredentials(int fd, PeerCredentials& out) {
    ucred cred{};
    socklen_t length = sizeof(cred);
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0) return ResultFromErrno(errno);
    out.pid = cred.pid;
    out.uid = cred.uid;
    out.gid = cred.gid;
    return sOk;
}

namespace {

int RemainingMs(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return 0;
    // The cap, about 16.7 minutes, keeps far deadlines within poll's int; WaitFor simply polls
    // again.
    return left > 1000000 ? 1000000 : static_cast<int>(left);
}

int WaitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd p{fd, events, 0};
        const int rc = ::poll(&p, 1, RemainingMs(deadline));
        if (rc < 0) {
            if (errno == EINTR) continue;
            return -errno;
        }
        // poll can time out early, because of the cap or because 0.4 ms left is rounded down to 0,
        // so the clock decides whether time is really up.
        if (rc == 0) {
            if (Clock::now() >= deadline) return 0;
            continue;
        }
        // Also reached when poll reports an error or a hang-up, which the caller's next call on
        // the descriptor then finds.
        return 1;
    }
}

}  // namespace

int WaitReadable(int fd, Clock::time_point deadline) { return WaitFor(fd, POLLIN, deadline); }

result_t WriteAll(int fd, const std::uint8_t* data, std::size_t size, Clock::time_point deadline) {
    while (size > 0) {
        // MSG_DONTWAIT makes just this call non-blocking, even on a blocking descriptor; otherwise
        // a full socket could hold the thread past the deadline.
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            data += n;
            size -= static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const int rc = WaitFor(fd, POLLOUT, deadline);
            if (rc == 0) return errOperationTimeout;
            if (rc < 0) return ResultFromErrno(-rc);
            continue;
        }
        return ResultFromErrno(n < 0 ? errno : EPIPE);
    }
    return sOk;
}

Clock::time_point DeadlineAfter(std::int64_t ms) {
    if (ms <= 0) return Clock::now() + std::chrono::hours(24 * 365);
    return Clock::now() + std::chrono::milliseconds(ms);
}

}  // namespace oxa::remoting
