// A program started by a benchmark: its arguments and environment given, its standard error read
// line by line (each line stamped with the time it arrived), stopped with SIGTERM at the end.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mivo::bench {

class BenchProcess {
 public:
  using Clock = std::chrono::steady_clock;

  // Starts argv[0] (looked up on PATH) with exactly the environment env ("NAME=value" entries).
  // Standard input and output are /dev/null; standard error is read by WaitForLine. Throws
  // std::runtime_error when the program cannot be started.
  BenchProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env);
  ~BenchProcess();
  BenchProcess(const BenchProcess&) = delete;
  BenchProcess& operator=(const BenchProcess&) = delete;

  pid_t Pid() const noexcept { return m_pid; }
  // When the program was started.
  Clock::time_point Started() const noexcept { return m_started; }

  // Reads standard error until a line for which accept gives true, and gives the time at which
  // that line arrived; none when the program closes its standard error or bound passes first.
  std::optional<Clock::time_point> WaitForLine(const std::function<bool(const std::string&)>& accept,
                                               Clock::duration bound);
  // Reads and drops whatever standard error holds now, without waiting.
  void Drain();

  // SIGTERM, then SIGKILL when the program has not ended within bound. The wait status.
  int Stop(Clock::duration bound = std::chrono::seconds(10));

 private:
  bool ReadMore(Clock::time_point deadline);

  pid_t m_pid = -1;
  int m_stderr = -1;
  bool m_ended = false;
  int m_status = 0;
  std::string m_pending;
  Clock::time_point m_started;
};

}  // namespace mivo::bench
