// Restarts the GUI after the product has been upgraded.
//
// While the running program is the installed program file, a watcher thread compares that file with
// the running one every few seconds. When the file has been replaced (another device or inode), the
// checker asks the Qt event loop to end and, when it is destroyed at the very end of main, executes
// the new file with the same arguments. When the installed file has lost its execute permission, the
// checker only ends the event loop.
#pragma once

#include <pthread.h>
#include <sys/stat.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "oxa/noncopyable.h"
#include "oxa/thread.h"

namespace vul::gui {

class RestartChecker : public oxa::NonCopyable {
public:
    static constexpr std::chrono::milliseconds kDefaultInterval{5000};
    // How long the watcher waits before it reads the clock again after a failed read. Without a
    // reading there is no deadline to wait for, so it sleeps, and it looks at the stop event
    // between the sleeps.
    static constexpr std::chrono::milliseconds kClockRetryPause{100};

    // Reads the monotonic clock like clock_gettime(CLOCK_MONOTONIC, ...): 0, or -1 with errno.
    using ClockReader = int (*)(timespec* now);

    // Watches the installed program file against the running program ("/proc/self/exe").
    RestartChecker(int argc, char** argv);

    // The same with the watched file, the file that stands for the running program, the polling
    // interval and the clock given by the caller (tests use temporary files, a short interval and a
    // clock that fails; none: the system's).
    RestartChecker(int argc, char** argv, std::string installedPath, std::string runningPath,
                   std::chrono::milliseconds interval = kDefaultInterval, ClockReader readClock = nullptr);

    // Stops the watcher; when the installed file was replaced, executes it with the saved arguments,
    // replacing this process. When that fails, destruction simply goes on.
    ~RestartChecker();

    // Body of the watcher thread; returns 0 once the stop event is set.
    int RunThread();

    // One comparison of the installed file with the running one.
    void CheckBinary();

    // Replaces the process image with the installed file and the saved arguments. Returns only when
    // execv fails.
    void Restart();

    // Whether the watcher thread runs (the program is the installed file and set-up succeeded).
    bool IsWatching() const { return m_thread != nullptr; }

    // Whether a replacement of the installed file was seen.
    bool IsRestartRequested() const { return m_restartRequested.load(); }

    // Whether the watcher was stopped (by a check or by destruction).
    bool IsStopped();

    const std::string& InstalledPath() const { return m_installedPath; }

private:
    void Init(const std::string& runningPath);
    void SetStopEvent();

    std::vector<char*> m_args;
    struct stat m_exeStat {};
    oxa::detail::ThreadControlBlock* m_thread = nullptr;

    // The stop event: wakes and stops the watcher.
    pthread_mutex_t m_mutex = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t m_condition;
    bool m_conditionReady = false;
    bool m_autoReset = false;
    bool m_signalled = false;

    std::atomic<bool> m_restartRequested{false};

    const std::string m_installedPath;
    const std::chrono::milliseconds m_interval;
    const ClockReader m_readClock;
};

// Asks the GUI thread to end the Qt event loop through a queued invocation of quit. Callable from any
// thread. The request is posted only while the Qt application object exists; a request made before
// it exists is kept and posted as soon as it has been constructed, and a request made after its
// destruction has begun is dropped.
void RequestApplicationQuit();

}  // namespace vul::gui
