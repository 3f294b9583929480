// The AF_UNIX stream socket underneath the remoting: connecting, listening on a path, peer
// credentials, and whole-buffer writes and reads bounded by a deadline.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "oxa/result.h"

namespace oxa::remoting {

using Clock = std::chrono::steady_clock;

// An owned file descriptor.
class UniqueFd {
public:
    UniqueFd() noexcept = default;
    explicit UniqueFd(int fd) noexcept : m_fd(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : m_fd(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { Reset(); }

    int Get() const noexcept { return m_fd; }
    int Release() noexcept {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void Reset(int fd = -1) noexcept;
    explicit operator bool() const noexcept { return m_fd >= 0; }

private:
    int m_fd = -1;
};

struct PeerCredentials {
    pid_t pid = 0;
    uid_t uid = static_cast<uid_t>(-1);
    gid_t gid = static_cast<gid_t>(-1);
};

// The result code of an errno value.
result_t ResultFromErrno(int error) noexcept;

// Connects to the socket at path. 0 with the descriptor, or the failure code.
result_t ConnectUnix(const std::string& path, UniqueFd& out);

// Binds and listens at path. An existing file there is removed only when it is a socket (a stale
// one left by a process that died); any other kind of file makes the call fail with
// 0x80010105 (already exists) and is left alone. mode is applied to the socket file.
result_t ListenUnix(const std::string& path, unsigned mode, UniqueFd& out);

// Accepts a client of the listening socket: its descriptor (close-on-exec), or -1. When the process
// or the system has no descriptor or memory left for it, it first waits up to 100 ms (less when
// wake becomes readable), so that an accept loop does not spin while the client waits in the
// backlog.
int AcceptClient(int listener, int wake);

// The credentials the kernel recorded for the peer of a connected socket.
result_t GetPeerCredentials(int fd, PeerCredentials& out);

// Writes all bytes, waiting while the socket is full, until the deadline. Never raises SIGPIPE.
// 0, 0x80000221 at the deadline, or the failure code of the socket.
result_t WriteAll(int fd, const std::uint8_t* data, std::size_t size, Clock::time_point deadline);

// Waits until fd is readable or the deadline passes: 1 readable, 0 timed out, negative error.
int WaitReadable(int fd, Clock::time_point deadline);

// A deadline `ms` milliseconds from now; 0 or less means "no deadline" (far future).
Clock::time_point DeadlineAfter(std::int64_t ms);

}  // namespace oxa::remoting
