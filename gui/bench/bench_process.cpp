/*
 * Starts a program with its standard error on a pipe and turns what arrives there into lines.
 * WaitForLine takes whole lines from m_pending and calls ReadMore for further bytes when none is
 * left, while Drain throws both away. Stop ends and reaps the child once and keeps the status for
 * later calls; the destructor kills and reaps a child that Stop has not ended.
 */
#include "gui/bench/bench_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <thread>

namespace mivo::bench {

BenchProcess::BenchProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  if (argv.empty()) throw std::runtime_error("no program to start");
  // Built before the fork, since the child of a program with several threads may only make
  // async-signal-safe calls, and allocating is not one. The pointers borrow from argv and env.
  std::vector<char*> args, vars;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const std::string& v : env) vars.push_back(const_cast<char*>(v.c_str()));
  vars.push_back(nullptr);

  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
  m_started = Clock::now();
  m_pid = ::fork();
  if (m_pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    throw std::runtime_error("cannot fork");
  }
  if (m_pid == 0) {
    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    // The copies made by dup2 lack the close-on-exec flag, so they outlive the exec while the
    // pipe's own ends close. _exit skips the exit handlers and buffered output inherited from the
    // parent.
    if (null < 0 || ::dup2(null, 0) < 0 || ::dup2(null, 1) < 0 || ::dup2(fds[1], 2) < 0) ::_exit(126);
    ::execvpe(args[0], args.data(), vars.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  m_stderr = fds[0];
}

BenchProcess::~BenchProcess() {
  if (!m_ended) {
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, &m_status, 0);
  }
  ::close(m_stderr);
}

bool BenchProcess::ReadMore(Clock::time_point deadline) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Exactly 0 still polls once, which Drain relies on: its deadline has just passed, but 300 ns
    // late is cut to 0 ms, not to -1.
    if (left < 0) return false;
    pollfd p{m_stderr, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    char buffer[4096];
    const ssize_t n = ::read(m_stderr, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    m_pending.append(buffer, static_cast<std::size_t>(n));
    return true;
  }
}

std::optional<BenchProcess::Clock::time_point> BenchProcess::WaitForLine(
    const std::function<bool(const std::string&)>& accept, Clock::duration bound) {
  const Clock::time_point deadline = Clock::now() + bound;
  for (;;) {
    std::string::size_type end;
    // An unfinished last line stays in m_pending until a later read completes it.
    while ((end = m_pending.find('\n')) != std::string::npos) {
      const std::string line = m_pending.substr(0, end);
      m_pending.erase(0, end + 1);
      // What a read brings arrives at once: its lines share the time of the read.
      if (accept(line)) return Clock::now();
    }
    if (!ReadMore(deadline)) return std::nullopt;
  }
}

void BenchProcess::Drain() {
  m_pending.clear();
  while (ReadMore(Clock::now())) m_pending.clear();
}

int BenchProcess::Stop(Clock::duration bound) {
  // Once reaped, the process id may belong to another program, so no signal is sent again.
  if (m_ended) return m_status;
  ::kill(m_pid, SIGTERM);
  const Clock::time_point deadline = Clock::now() + bound;
  while (Clock::now() < deadline) {
    // Its output is read meanwhile: a program blocked on a full pipe would never end.
    Drain();
    const pid_t done = ::waitpid(m_pid, &m_status, WNOHANG);
    if (done == m_pid) {
      m_ended = true;
      return m_status;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(m_pid, SIGKILL);
  ::waitpid(m_pid, &m_status, 0);
  m_ended = true;
  return m_status;
}

}  // namespace mivo::bench
