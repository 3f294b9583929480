#include "gui/restart_checker.h"

#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <mutex>
#include <utility>

#include <QCoreApplication>
#include <QMetaObject>

#include "vul_common/product_paths.h"

namespace vul::gui {

namespace {

// The Qt application object as far as other threads may reach it. It is recorded by a start-up
// routine that every QCoreApplication runs in its constructor and cleared by a post routine that its
// destructor runs first, both on the GUI thread; the watcher thread posts only under the same mutex,
// so it never posts to an object that is being torn down or gone.
std::mutex& ApplicationMutex() {
    static std::mutex mutex;
    return mutex;
}
QCoreApplication* g_application = nullptr;  // guarded by ApplicationMutex()
bool g_quitPending = false;                 // guarded by ApplicationMutex()

void PostQuit(QCoreApplication* application) {
    QMetaObject::invokeMethod(application, "quit", Qt::QueuedConnection);
}

void OnApplicationDestroyed() {
    std::lock_guard<std::mutex> lock(ApplicationMutex());
    g_application = nullptr;
}

void OnApplicationCreated() {
    qAddPostRoutine(&OnApplicationDestroyed);
    std::lock_guard<std::mutex> lock(ApplicationMutex());
    g_application = QCoreApplication::instance();
    if (g_quitPending && g_application) {
        // The installed program was replaced before the event loop existed: end it as soon as it runs.
        g_quitPending = false;
        PostQuit(g_application);
    }
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(OnApplicationCreated)

void RequestApplicationQuit() {
    std::lock_guard<std::mutex> lock(ApplicationMutex());
    if (g_application)
        PostQuit(g_application);
    else
        g_quitPending = true;
}

constexpr std::chrono::milliseconds RestartChecker::kDefaultInterval;
constexpr std::chrono::milliseconds RestartChecker::kClockRetryPause;

namespace {

int ReadMonotonicClock(timespec* now) { return clock_gettime(CLOCK_MONOTONIC, now); }

timespec ToTimespec(std::chrono::milliseconds duration) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration);
    timespec result{};
    result.tv_sec = static_cast<time_t>(seconds.count());
    result.tv_nsec =
        static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(duration - seconds).count());
    return result;
}

}  // namespace

RestartChecker::RestartChecker(int argc, char** argv)
    : RestartChecker(argc, argv, vul::paths::kGuiExecutable, vul::paths::kProcSelfExe, kDefaultInterval) {}

RestartChecker::RestartChecker(int argc, char** argv, std::string installedPath, std::string runningPath,
                               std::chrono::milliseconds interval, ClockReader readClock)
    : m_installedPath(std::move(installedPath)),
      m_interval(interval),
      m_readClock(readClock ? readClock : &ReadMonotonicClock) {
    m_args.reserve(static_cast<size_t>(argc > 0 ? argc : 0) + 1);
    for (int i = 0; i < argc; ++i) m_args.push_back(argv[i]);
    m_args.push_back(nullptr);
    Init(runningPath);
}

void RestartChecker::Init(const std::string& runningPath) {
    if (::stat(runningPath.c_str(), &m_exeStat) != 0)
        return;
    struct stat installed {};
    if (::stat(m_installedPath.c_str(), &installed) != 0)
        return;
    // A program started from anywhere else is never restarted.
    if (installed.st_dev != m_exeStat.st_dev || installed.st_ino != m_exeStat.st_ino)
        return;

    pthread_condattr_t attr;
    if (pthread_condattr_init(&attr) != 0)
        return;
    const bool ready = pthread_condattr_setclock(&attr, CLOCK_MONOTONIC) == 0 &&
                       pthread_cond_init(&m_condition, &attr) == 0;
    pthread_condattr_destroy(&attr);
    if (!ready)
        return;
    m_conditionReady = true;

    m_thread = oxa::detail::ThreadControlBlock::Start(oxa::detail::MakeThreadRunnable(&RestartChecker::RunThread, *this));
}

RestartChecker::~RestartChecker() {
    if (m_thread) {
        SetStopEvent();
        oxa::detail::ThreadControlBlock::JoinAndFree(m_thread);
    }
    if (m_restartRequested.load())
        Restart();
    if (m_conditionReady)
        pthread_cond_destroy(&m_condition);
    pthread_mutex_destroy(&m_mutex);
}

void RestartChecker::SetStopEvent() {
    pthread_mutex_lock(&m_mutex);
    m_signalled = true;
    if (m_conditionReady) {
        if (m_autoReset)
            pthread_cond_signal(&m_condition);
        else
            pthread_cond_broadcast(&m_condition);
    }
    pthread_mutex_unlock(&m_mutex);
}

bool RestartChecker::IsStopped() {
    pthread_mutex_lock(&m_mutex);
    const bool signalled = m_signalled;
    pthread_mutex_unlock(&m_mutex);
    return signalled;
}

int RestartChecker::RunThread() {
    for (;;) {
        timespec deadline {};
        if (m_readClock(&deadline) != 0) {
            // Without a clock reading there is no deadline: look at the event, pause, try again.
            if (IsStopped()) break;
            timespec pause = ToTimespec(kClockRetryPause);
            while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) {
            }
            continue;
        }
        const timespec interval = ToTimespec(m_interval);
        deadline.tv_sec += interval.tv_sec;
        deadline.tv_nsec += interval.tv_nsec;
        if (deadline.tv_nsec >= 1000000000L) {
            deadline.tv_sec += 1;
            deadline.tv_nsec -= 1000000000L;
        }

        pthread_mutex_lock(&m_mutex);
        bool timedOut = false;
        while (!m_signalled) {
            const int rc = pthread_cond_timedwait(&m_condition, &m_mutex, &deadline);
            if (rc == ETIMEDOUT) {
                timedOut = true;
                break;
            }
        }
        if (!timedOut) {
            if (m_autoReset)
                m_signalled = false;
            pthread_mutex_unlock(&m_mutex);
            return 0;
        }
        pthread_mutex_unlock(&m_mutex);
        CheckBinary();
    }
    if (m_autoReset) {
        pthread_mutex_lock(&m_mutex);
        m_signalled = false;
        pthread_mutex_unlock(&m_mutex);
    }
    return 0;
}

void RestartChecker::CheckBinary() {
    if (::access(m_installedPath.c_str(), X_OK) != 0 && errno == EACCES) {
        // The installed program may no longer be run: end the GUI without a restart.
        SetStopEvent();
        RequestApplicationQuit();
        return;
    }
    struct stat installed {};
    if (::stat(m_installedPath.c_str(), &installed) != 0)
        return;  // absent for a moment during an upgrade: look again later
    if (installed.st_dev == m_exeStat.st_dev && installed.st_ino == m_exeStat.st_ino)
        return;
    SetStopEvent();
    m_restartRequested.store(true);
    RequestApplicationQuit();
}

void RestartChecker::Restart() {
    ::execv(m_installedPath.c_str(), m_args.data());
}

}  // namespace vul::gui
