// The stand-in service as the tests run it: a process of its own on a socket that the test chooses,
// driven through its control channel by this process itself (no control tool per command). Used
// by the service's own tests and by the GUI's tests; it reports failures as results and texts, not
// through a test framework.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include <json/value.h>

namespace mivo::standin::testing {

// How long a start, a control command or an exit may take before the test counts it as failed.
constexpr int kStandinTimeoutMs = 20000;

class StandinProcess {
public:
    StandinProcess() = default;
    // Asks a running service to quit (killed when it does not).
    ~StandinProcess();
    StandinProcess(const StandinProcess&) = delete;
    StandinProcess& operator=(const StandinProcess&) = delete;

    // Starts the service built with this tree (mivo-standin-service --socket SOCKET ARGS) and waits
    // until its control channel answers. extraEnv entries ("NAME=value") are added to (or replace)
    // the environment; its standard output goes to logFile (none: /dev/null). False with Error()
    // when it does not start, ends at once or does not answer in time.
    bool Start(const std::string& socket, const std::vector<std::string>& extraArgs = {},
               const std::vector<std::string>& extraEnv = {}, const std::string& logFile = std::string());

    bool Running() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }
    const std::string& Socket() const { return m_socket; }
    const std::string& Error() const { return m_error; }

    // One control request and its answer; {"ok":false,"error":...} when the channel gives none.
    Json::Value Control(const Json::Value& request);
    // One command in the control tool's words ({"set-role", "4"}, {"send", REQUEST-JSON}).
    Json::Value Control(const std::vector<std::string>& arguments);

    // Waits until the service has ended by itself (after a quit command): its exit status (as from
    // waitpid), -1 when it did not end in time or was not running.
    int WaitForExit(int timeoutMs = kStandinTimeoutMs);
    // Asks the service to quit and gives its exit status; killed (-1) when it does not end in time.
    int Quit();
    // Sends the signal and gives the exit status.
    int Signal(int number);
    void Kill();

private:
    std::string m_socket;
    std::string m_error;
    pid_t m_pid = -1;
};

}  // namespace mivo::standin::testing
