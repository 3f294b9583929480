// The restart checker: detection of a replaced program file, the quit request to the GUI thread and
// the decision to execute the new file with the same arguments.
//
// The exec replaces the calling process, so the exec decision is checked in a child: this test
// program started again with RESTART_CHECKER_HELPER_FILE set runs a checker on that file before Qt
// is set up (so also without a Qt application object), reports, waits for a line on its input
// (the parent replaces the file meanwhile) and lets the checker go.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "gui/restart_checker.h"

namespace {

constexpr char kHelperFileVariable[] = "RESTART_CHECKER_HELPER_FILE";
constexpr char kHelperModeVariable[] = "RESTART_CHECKER_HELPER_MODE";

// The arguments of this process as main would get them.
std::vector<std::string> ReadOwnArguments() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> args;
    std::string current;
    for (char c : all) {
        if (c == '\0') {
            args.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    return args;
}

// Helper mode: runs before the test's Qt application object is made.
void RunHelper(const char* file, const char* mode) {
    static std::vector<std::string> args = ReadOwnArguments();
    static std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const bool viaThread = mode && std::strcmp(mode, "thread") == 0;
    const bool appAfterwards = mode && std::strcmp(mode, "app-afterwards") == 0;
    {
        vul::gui::RestartChecker checker(static_cast<int>(args.size()), argv.data(), file, file,
                                         std::chrono::milliseconds(viaThread ? 5 : 3600000));
        std::printf("watching=%d\n", checker.IsWatching() ? 1 : 0);
        std::fflush(stdout);
        char line[64];
        if (!std::fgets(line, sizeof line, stdin))
            std::_Exit(3);
        if (viaThread) {
            // The watcher sees the change on its own; the parent bounds the wait.
            while (!checker.IsStopped())
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        } else {
            checker.CheckBinary();
        }
        std::printf("requested=%d stopped=%d\n", checker.IsRestartRequested() ? 1 : 0,
                    checker.IsStopped() ? 1 : 0);
        std::fflush(stdout);
    }
    if (appAfterwards) {
        // A quit asked for before the application object existed ends its event loop at once.
        static int argc = static_cast<int>(args.size());
        {
            QCoreApplication app(argc, argv.data());
            QTimer::singleShot(30000, &app, [] { QCoreApplication::exit(7); });
            std::printf("exec=%d\n", app.exec());
        }
        // Once the application object is gone, a request must not reach for it: it waits for the
        // next one instead.
        vul::gui::RequestApplicationQuit();
        {
            QCoreApplication app(argc, argv.data());
            QTimer::singleShot(30000, &app, [] { QCoreApplication::exit(7); });
            std::printf("exec=%d\n", app.exec());
        }
    }
    std::printf("no-restart\n");
    std::fflush(stdout);
    std::_Exit(0);
}

bool WriteFile(const QString& path, const QByteArray& content, mode_t mode) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(content);
    file.close();
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// Replaces path by a new file (a new inode), as a package upgrade does.
bool ReplaceFile(const QString& path, const QByteArray& content, mode_t mode = 0755) {
    const QString staged = path + ".new";
    return WriteFile(staged, content, mode) &&
           ::rename(QFile::encodeName(staged).constData(), QFile::encodeName(path).constData()) == 0;
}

// Catches the quit requests posted to the application object (queued meta-calls) and keeps them from
// running, so that every test sees its own request and the test run itself goes on.
class QuitSpy : public QObject {
public:
    QuitSpy() { QCoreApplication::instance()->installEventFilter(this); }
    ~QuitSpy() override { QCoreApplication::instance()->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != QCoreApplication::instance() || event->type() != QEvent::MetaCall)
            return false;
        ++m_requests;
        if (m_loop)
            m_loop->exit(0);
        return true;
    }

    // Waits until a request arrives (the guard only ends a failing wait) and takes it.
    bool WaitForRequest(int guardMs = 30000) {
        if (m_requests == 0) {
            QEventLoop loop;
            m_loop = &loop;
            QTimer::singleShot(guardMs, &loop, [&loop] { loop.exit(1); });
            loop.exec();
            m_loop = nullptr;
        }
        return Take();
    }

    // Delivers what is queued now and takes a request found among it.
    bool RequestIsQueued() {
        QCoreApplication::sendPostedEvents();
        return Take();
    }

private:
    bool Take() {
        if (m_requests == 0)
            return false;
        --m_requests;
        return true;
    }

    int m_requests = 0;
    QEventLoop* m_loop = nullptr;
};

// A clock that cannot be read; it notes when it was asked.
std::mutex g_clockMutex;
std::vector<std::chrono::steady_clock::time_point> g_clockReads;  // guarded by g_clockMutex

int FailingClock(timespec*) {
    std::lock_guard<std::mutex> lock(g_clockMutex);
    g_clockReads.push_back(std::chrono::steady_clock::now());
    errno = EINVAL;
    return -1;
}

std::size_t ClockReads() {
    std::lock_guard<std::mutex> lock(g_clockMutex);
    return g_clockReads.size();
}

const QByteArray kNewProgram =
    "#!/bin/sh\nprintf 'restarted'\nfor a in \"$@\"; do printf ' [%s]' \"$a\"; done\necho\n";

}  // namespace

class RestartCheckerTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_file;
    std::vector<std::string> m_argStore{"mivo-gui", "--tray-only"};
    std::vector<char*> m_argv;
    std::unique_ptr<QuitSpy> m_quit;
    int m_runningFd = -1;  // keeps the watched file's inode in use, as a running program does

    int Argc() const { return static_cast<int>(m_argStore.size()); }

    // The watched file with the current contents removed, so that a checker that decided to
    // restart cannot replace this test process when it is destroyed.
    void DisarmRestart() { QFile::remove(m_file); }

private slots:
    void init() {
        QVERIFY(m_dir.isValid());
        m_file = m_dir.filePath("mivo-gui");
        QVERIFY(WriteFile(m_file, "#!/bin/sh\nexit 0\n", 0755));
        m_runningFd = ::open(QFile::encodeName(m_file).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(m_runningFd >= 0);
        m_quit = std::make_unique<QuitSpy>();
        m_argv.clear();
        for (std::string& arg : m_argStore)
            m_argv.push_back(arg.data());
        m_argv.push_back(nullptr);
    }

    void cleanup() {
        QFile::remove(m_file);
        if (m_runningFd >= 0)
            ::close(m_runningFd);
        m_runningFd = -1;
        const bool stray = m_quit->RequestIsQueued();
        m_quit.reset();
        QVERIFY(!stray);
    }

    void startedFromElsewhereIsNotWatched() {
        const QString other = m_dir.filePath("build-copy");
        QVERIFY(WriteFile(other, "#!/bin/sh\nexit 0\n", 0755));
        vul::gui::RestartChecker checker(Argc(), m_argv.data(), m_file.toStdString(), other.toStdString());
        QVERIFY(!checker.IsWatching());

        vul::gui::RestartChecker missing(Argc(), m_argv.data(), m_dir.filePath("absent").toStdString(),
                                         m_file.toStdString());
        QVERIFY(!missing.IsWatching());
    }

    void testProgramIsNotTheInstalledOne() {
        // This test program runs from the build folder, never from the installed path.
        vul::gui::RestartChecker checker(Argc(), m_argv.data());
        QVERIFY(!checker.IsWatching());
        QCOMPARE(checker.InstalledPath(), std::string("/opt/orvane/mivo/libexec/mivo-gui"));
    }

    void rewriteInPlaceIsNoRestart() {
        vul::gui::RestartChecker checker(Argc(), m_argv.data(), m_file.toStdString(), m_file.toStdString(),
                                         std::chrono::hours(1));
        QVERIFY(checker.IsWatching());
        QVERIFY(WriteFile(m_file, "#!/bin/sh\necho rewritten\n", 0755));
        checker.CheckBinary();
        QVERIFY(!checker.IsRestartRequested());
        QVERIFY(!checker.IsStopped());
    }

    void replacedFileRequestsRestartAndQuit() {
        vul::gui::RestartChecker checker(Argc(), m_argv.data(), m_file.toStdString(), m_file.toStdString(),
                                         std::chrono::hours(1));
        QVERIFY(checker.IsWatching());
        QVERIFY(ReplaceFile(m_file, kNewProgram));
        checker.CheckBinary();
        QVERIFY(checker.IsRestartRequested());
        QVERIFY(checker.IsStopped());
        QVERIFY(m_quit->WaitForRequest());
        DisarmRestart();
    }

    void removedFileWaitsForTheNewOne() {
        vul::gui::RestartChecker checker(Argc(), m_argv.data(), m_file.toStdString(), m_file.toStdString(),
                                         std::chrono::hours(1));
        QVERIFY(checker.IsWatching());
        QVERIFY(QFile::remove(m_file));
        checker.CheckBinary();
        QVERIFY(!checker.IsRestartRequested());
        QVERIFY(!checker.IsStopped());
        QVERIFY(!m_quit->RequestIsQueued());

        QVERIFY(WriteFile(m_file, kNewProgram, 0755));
        checker.CheckBinary();
        QVERIFY(checker.IsRestartRequested());
        QVERIFY(m_quit->WaitForRequest());
        DisarmRestart();
    }

    void lostExecutePermissionQuitsWithoutRestart() {
        vul::gui::RestartChecker checker(Argc(), m_argv.data(), m_file.toStdString(), m_file.toStdString(),
                                         std::chrono::hours(1));
        QVERIFY(checker.IsWatching());
        QVERIFY(::chmod(QFile::encodeName(m_file).constData(), 0644) == 0);
        checker.CheckBinary();
        QVERIFY(checker.IsStopped());
        QVERIFY(!checker.IsRestartRequested());
        QVERIFY(m_quit->WaitForRequest());
    }

    void watcherThreadSeesTheReplacement() {
        vul::gui::RestartChecker checker(Argc(), m_argv.data(), m_file.toStdString(), m_file.toStdString(),
                                         std::chrono::milliseconds(5));
        QVERIFY(checker.IsWatching());
        QVERIFY(ReplaceFile(m_file, kNewProgram));
        // The watcher thread posts the quit; it reaches this thread's event loop.
        QVERIFY(m_quit->WaitForRequest());
        QVERIFY(checker.IsRestartRequested());
        DisarmRestart();
    }

    // Without a clock reading the watcher has no deadline to wait for: it pauses between tries
    // instead of spinning, and still stops when asked.
    void aClockThatFailsIsAskedAgainAfterAPause() {
        {
            std::lock_guard<std::mutex> lock(g_clockMutex);
            g_clockReads.clear();
        }
        {
            vul::gui::RestartChecker checker(Argc(), m_argv.data(), m_file.toStdString(), m_file.toStdString(),
                                             std::chrono::milliseconds(5), &FailingClock);
            QVERIFY(checker.IsWatching());
            QTRY_VERIFY(ClockReads() >= 3);
        }
        std::lock_guard<std::mutex> lock(g_clockMutex);
        for (std::size_t i = 1; i < g_clockReads.size(); ++i)
            QVERIFY2(g_clockReads[i] - g_clockReads[i - 1] >= vul::gui::RestartChecker::kClockRetryPause / 2,
                     qPrintable(QString("read %1 came %2 us after the one before")
                                    .arg(i)
                                    .arg(std::chrono::duration_cast<std::chrono::microseconds>(g_clockReads[i] -
                                                                                               g_clockReads[i - 1])
                                             .count())));
    }

    void stopsCleanlyWithoutChange() {
        // A second instance only signals the first one and exits: the watcher starts and stops.
        vul::gui::RestartChecker checker(Argc(), m_argv.data(), m_file.toStdString(), m_file.toStdString(),
                                         std::chrono::milliseconds(1));
        QVERIFY(checker.IsWatching());
    }

    // The exec decision, in a child that runs the checker with no Qt application object.
    void restartExecutesNewFileWithSameArguments_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("expected");
        const QString restarted = "restarted [--tray-only] [two words]";
        QTest::newRow("replaced, direct check") << "direct" << "replace" << restarted;
        QTest::newRow("replaced, watcher thread") << "thread" << "replace" << restarted;
        QTest::newRow("rewritten in place") << "direct" << "rewrite" << "no-restart";
        QTest::newRow("execute permission lost") << "direct" << "chmod" << "no-restart";
        QTest::newRow("execute permission lost, watcher thread") << "thread" << "chmod" << "no-restart";
        QTest::newRow("quit without an application object") << "app-afterwards" << "chmod" << "no-restart";
    }

    void restartExecutesNewFileWithSameArguments() {
        QFETCH(QString, mode);
        QFETCH(QString, change);
        QFETCH(QString, expected);

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kHelperFileVariable, m_file);
        env.insert(kHelperModeVariable, mode);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QCoreApplication::applicationFilePath(), {"--tray-only", "two words"});
        QVERIFY(child.waitForStarted());
        QVERIFY(child.waitForReadyRead(60000) || child.canReadLine());
        while (!child.canReadLine())
            QVERIFY(child.waitForReadyRead(60000));
        QCOMPARE(child.readLine().trimmed(), QByteArray("watching=1"));

        if (change == "replace")
            QVERIFY(ReplaceFile(m_file, kNewProgram));
        else if (change == "rewrite")
            QVERIFY(WriteFile(m_file, kNewProgram, 0755));
        else
            QVERIFY(::chmod(QFile::encodeName(m_file).constData(), 0644) == 0);
        child.write("go\n");
        child.closeWriteChannel();

        if (!child.waitForFinished(60000)) {
            child.kill();
            child.waitForFinished();
            QFAIL("the helper did not finish");
        }
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        const QList<QByteArray> lines = child.readAllStandardOutput().trimmed().split('\n');
        QVERIFY2(!lines.isEmpty(), "no output");
        QCOMPARE(QString::fromUtf8(lines.last()), expected);
        if (change == "rewrite")
            QCOMPARE(lines.first(), QByteArray("requested=0 stopped=0"));
        if (change == "chmod")
            QCOMPARE(lines.first(), QByteArray("requested=0 stopped=1"));
        if (mode == "app-afterwards") {
            QCOMPARE(lines.value(1), QByteArray("exec=0"));
            QCOMPARE(lines.value(2), QByteArray("exec=0"));
        }
    }
};

// QTEST_GUILESS_MAIN, with the helper mode first.
int main(int argc, char** argv) {
    if (const char* file = std::getenv(kHelperFileVariable))
        RunHelper(file, std::getenv(kHelperModeVariable));
    QCoreApplication app(argc, argv);
    RestartCheckerTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "restart_checker_qtest.moc"
