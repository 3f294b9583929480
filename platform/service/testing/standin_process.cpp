/*
 * Runs the service executable as a child process and talks to it over the control socket, whose
 * path is the service's socket path plus ".ctl". Start forks and then polls until that socket
 * accepts a connection, Control sends requests to it, and WaitForExit, Quit, Signal and Kill end
 * or reap the child. They share m_pid, which is positive while a child is still to be reaped and
 * -1 afterwards, so that no later call signals a pid the system has since given to another
 * process.
 */
#include "platform/service/testing/standin_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/remoting/unix_socket.h"
#include "platform/service/control_client.h"

extern char** environ;

namespace mivo::standin::testing {

namespace {

constexpr int kPollMs = 10;

void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs)); }

// Gives a channel failure the same shape as a refusal by the service, so a test can check "ok"
// alone.
Json::Value Failed(const std::string& error) {
    Json::Value failed(Json::objectValue);
    failed["ok"] = false;
    failed["error"] = error;
    return failed;
}

}  // namespace

StandinProcess::~StandinProcess() { Quit(); }

bool StandinProcess::Start(const std::string& socket, const std::vector<std::string>& extraArgs,
                           const std::vector<std::string>& extraEnv, const std::string& logFile) {
    if (m_pid > 0) {
        m_error = "the service is running already";
        return false;
    }
    m_socket = socket;
    m_error.clear();
    std::vector<std::string> args = {MIVO_STANDIN_SERVICE_EXE, "--socket", socket};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        // Names are compared up to and including the '=': an extra "HOME=/x" drops an inherited
        // "HOME=/root" but keeps "HOMEPAGE=y". Each extra entry therefore needs its '='.
        for (const std::string& extra : extraEnv)
            replaced = replaced || entry.compare(0, extra.find('=') + 1, extra, 0, extra.find('=') + 1) == 0;
        if (!replaced) env.push_back(entry);
    }
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    // The pointers refer into args and env, which must not change until the child has called
    // execve. All allocation happens before the fork, because another thread may hold the
    // allocator's lock at that moment.
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string out = logFile.empty() ? std::string("/dev/null") : logFile;

    m_pid = ::fork();
    if (m_pid < 0) {
        m_error = std::string("cannot fork: ") + std::strerror(errno);
        return false;
    }
    if (m_pid == 0) {
        // Only async-signal-safe calls between fork and exec: the test process has threads.
        const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd >= 0) ::dup2(fd, STDOUT_FILENO);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    for (int waited = 0; waited < kStandinTimeoutMs; waited += kPollMs) {
        oxa::remoting::UniqueFd fd;
        if (OXA_SUCCEEDED(oxa::remoting::ConnectUnix(m_socket + ".ctl", fd))) return true;
        int status = 0;
        // A child that ended early is noticed here instead of after the full timeout. The status
        // is waitpid's raw value: a failed execve exits with 127, which shows as 127 * 256 =
        // 32512.
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            m_error = std::string(MIVO_STANDIN_SERVICE_EXE) + " ended at start, status " + std::to_string(status);
            return false;
        }
        Pause();
    }
    Kill();
    m_error = std::string(MIVO_STANDIN_SERVICE_EXE) + " did not start listening on " + m_socket;
    return false;
}

Json::Value StandinProcess::Control(const Json::Value& request) {
    Json::Value answer;
    std::string error;
    if (!SendControlRequest(m_socket + ".ctl", request, answer, error, kStandinTimeoutMs)) return Failed(error);
    return answer;
}

Json::Value StandinProcess::Control(const std::vector<std::string>& arguments) {
    Json::Value request;
    std::string error;
    if (!ControlRequestFromArguments(arguments, request, error)) return Failed(error);
    return Control(request);
}

int StandinProcess::WaitForExit(int timeoutMs) {
    if (m_pid <= 0) return -1;
    // The bound is inclusive, so a timeout of 0 still checks once.
    for (int waited = 0; waited <= timeoutMs; waited += kPollMs) {
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            return status;
        }
        Pause();
    }
    return -1;
}

int StandinProcess::Quit() {
    if (m_pid <= 0) return -1;
    Json::Value quit(Json::objectValue);
    quit["cmd"] = "quit";
    // The answer is not needed: if the request fails, the wait below runs out and the child is
    // killed.
    Control(quit);
    const int status = WaitForExit(30000);
    if (m_pid > 0) Kill();
    return status;
}

int StandinProcess::Signal(int number) {
    if (m_pid <= 0) return -1;
    ::kill(m_pid, number);
    // This wait has no time limit, so the signal must be one that ends the service.
    int status = -1;
    ::waitpid(m_pid, &status, 0);
    m_pid = -1;
    return status;
}

void StandinProcess::Kill() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGKILL);
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    m_pid = -1;
}

}  // namespace mivo::standin::testing
