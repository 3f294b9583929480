// The program's start-up and tear-down in-process, with every file and folder in a temporary folder
// and the stand-in infrastructure library of the build tree: the environment it prepares, the
// single-instance lock with a running instance that answers or not, a library that cannot be
// loaded, a whole run ended by SIGTERM, and failures that escape the start-up steps.

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <json/reader.h>
#include <json/value.h>

#include "gui/nulo_gui_app.h"
#include "gui/program_entry.h"
#include "gui/signal_relay.h"
#include "oxa/text.h"
#include "vul_common/app_settings.h"
#include "vul_common/lock_file.h"
#include "vul_common/startup_data.h"

namespace {

std::atomic<int> g_usr1Count{0};
void CountUsr1(int) { ++g_usr1Count; }

// An environment variable set or removed for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : m_name(name) {
    if (const char* old = ::getenv(name)) m_old = std::make_unique<std::string>(old);
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (m_old)
      ::setenv(m_name.c_str(), m_old->c_str(), 1);
    else
      ::unsetenv(m_name.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string m_name;
  std::unique_ptr<std::string> m_old;
};

std::vector<Json::Value> ReadJournal(const QString& path) {
  std::vector<Json::Value> entries;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return entries;
  while (!file.atEnd()) {
    const std::string line = file.readLine().trimmed().toStdString();
    Json::Value value;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    if (!line.empty() && reader->parse(line.data(), line.data() + line.size(), &value, &errors))
      entries.push_back(value);
  }
  return entries;
}

// The program's files and folders below one temporary folder.
struct Sandbox {
  QTemporaryDir folder;
  vul::gui::ProgramPaths paths;
  QString journal;
  std::ostringstream out;
  std::ostringstream err;

  explicit Sandbox(const QString& libraryFolder = QStringLiteral(STANDIN_HOST_DIR)) {
    const std::string root = folder.path().toStdString();
    paths.startup.productIni = root + "/mivo.ini";
    paths.startup.agreementsIni = root + "/agreements.ini";
    paths.startup.perUserTraceParent = root + "/traces-user/";
    paths.lockFile = root + "/.mivo-gui.pid";
    paths.lockFallbackFolder = root + "/runtime";
    paths.libraryFolder = oxa::text::CastToUtf16(libraryFolder.toUtf8().constData());
    paths.installedProgram = root + "/libexec/mivo-gui";
    paths.crashDumps.commonFolder = root + "/dumps/";
    paths.crashDumps.perUserParent = root + "/dumps-user/";
    journal = folder.filePath("journal.jsonl");
    // The shared parents of the per-user folders, as the install lays them out.
    for (const std::string& parent : {paths.startup.perUserTraceParent, paths.crashDumps.perUserParent})
      if (::mkdir(parent.c_str(), 0755) != 0 || ::chmod(parent.c_str(), 01777) != 0) qFatal("no %s", parent.c_str());
    // The user's runtime folder.
    if (::mkdir(paths.lockFallbackFolder.c_str(), 0700) != 0) qFatal("no %s", paths.lockFallbackFolder.c_str());
  }

  int Run(std::vector<std::string> arguments = {"mivo-gui"}) {
    ScopedEnv journalVariable("MIVO_STANDIN_HOST_JOURNAL", journal.toUtf8().constData());
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    return vul::gui::RunProgram(static_cast<int>(arguments.size()), argv.data(), paths, out, err);
  }

  std::vector<std::string> Calls() const {
    std::vector<std::string> calls;
    for (const Json::Value& e : ReadJournal(journal))
      if (e["call"].asString() != "RootLocator.GetInterface") calls.push_back(e["call"].asString());
    return calls;
  }
  Json::Value Find(const std::string& call) const {
    for (const Json::Value& e : ReadJournal(journal))
      if (e["call"].asString() == call) return e;
    return Json::Value();
  }
  bool LockFileExists() const { return QFileInfo::exists(QString::fromStdString(paths.lockFile)); }
  std::string FallbackLockFile() const { return paths.lockFallbackFolder + "/.mivo-gui.pid"; }
  // Puts a link in the lock file's place, as another user can in the shared folder.
  void PlantLink() {
    const QString target = folder.filePath("target");
    QFile(target).open(QIODevice::WriteOnly);
    QVERIFY(QFile::link(target, QString::fromStdString(paths.lockFile)));
  }
};

void DefaultSignalDispositions() {
  for (int signum : {SIGINT, SIGTERM, SIGUSR1, SIGPIPE, SIGHUP}) ::signal(signum, SIG_DFL);
}

// The id of a process that has ended and been reaped.
pid_t EndedProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

// Replaces the pid in a lock file that this process holds, through a descriptor of its own.
void WritePid(const std::string& path, const std::string& text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  QVERIFY(fd >= 0);
  QCOMPARE(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  ::close(fd);
}

}  // namespace

class ProgramEntryTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    DefaultSignalDispositions();
    g_usr1Count = 0;
  }
  void cleanupTestCase() { DefaultSignalDispositions(); }

  void theLocaleComesFromLang_data() {
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("set");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("applied");
    QTest::newRow("not set") << "" << false << "en_US.UTF-8" << true;
    QTest::newRow("Russian") << "ru_RU.UTF-8" << true << "ru_RU.UTF-8" << true;
    QTest::newRow("cannot be applied") << "xx_YY.NOPE" << true << "xx_YY.NOPE" << false;
  }
  void theLocaleComesFromLang() {
    QFETCH(QString, lang);
    QFETCH(bool, set);
    QFETCH(QString, locale);
    QFETCH(bool, applied);
    const std::string before = std::setlocale(LC_ALL, nullptr);
    {
      ScopedEnv langVariable("LANG", set ? lang.toUtf8().constData() : nullptr);
      ScopedEnv lcAll("LC_ALL", nullptr);
      vul::settings::AppSettings settings;
      vul::loader::StartupData data;
      data.locale = "de_DE.UTF-8";  // what the INI file said
      vul::gui::ApplyStartupEnvironment(settings, data);
      QCOMPARE(QString::fromUtf8(data.locale.c_str()), locale);
      QCOMPARE(data.localeApplied, applied);
      if (applied) {
        QCOMPARE(QString::fromUtf8(std::setlocale(LC_ALL, nullptr)), locale);
        QCOMPARE(QString::fromUtf8(::getenv("LC_ALL")), locale);
      }
    }
    std::setlocale(LC_ALL, before.c_str());
  }

  void allComponentsLoggingForcesTheDetailedLevel_data() {
    QTest::addColumn<bool>("set");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("level");
    QTest::newRow("not set") << false << "" << 3;
    QTest::newRow("empty") << true << "" << 2;
    QTest::newRow("0") << true << "0" << 2;
  }
  void allComponentsLoggingForcesTheDetailedLevel() {
    QFETCH(bool, set);
    QFETCH(QString, value);
    QFETCH(int, level);
    const std::string before = std::setlocale(LC_ALL, nullptr);
    {
      ScopedEnv logging("VUL_ENABLE_ALL_COMPONENTS_LOGGING", set ? value.toUtf8().constData() : nullptr);
      vul::settings::AppSettings settings;
      settings.traceLevel = 3;  // what the INI file said
      vul::loader::StartupData data;
      vul::gui::ApplyStartupEnvironment(settings, data);
      QCOMPARE(static_cast<int>(settings.traceLevel), level);
    }
    std::setlocale(LC_ALL, before.c_str());
  }

  void theQtEnvironment() {
    {
      ScopedEnv xkb("QT_XKB_CONFIG_ROOT", nullptr);
      ScopedEnv force("QML_FORCE_DISK_CACHE", "1");
      ScopedEnv disable("QML_DISABLE_DISK_CACHE", "0");
      ScopedEnv glyphs("QT_ENABLE_GLYPH_CACHE_WORKAROUND", nullptr);
      vul::gui::SetQtEnvironment();
      QCOMPARE(QString::fromUtf8(::getenv("QT_ENABLE_GLYPH_CACHE_WORKAROUND")), QString("1"));
      QCOMPARE(QString::fromUtf8(::getenv("QT_XKB_CONFIG_ROOT")), QString("/usr/share/X11/xkb/"));
      QVERIFY(!::getenv("QML_FORCE_DISK_CACHE"));
      QCOMPARE(QString::fromUtf8(::getenv("QML_DISABLE_DISK_CACHE")), QString("1"));
    }
    {
      // The user's own keyboard configuration and glyph cache choice stay.
      ScopedEnv xkb("QT_XKB_CONFIG_ROOT", "/home/user/xkb");
      ScopedEnv glyphs("QT_ENABLE_GLYPH_CACHE_WORKAROUND", "0");
      vul::gui::SetQtEnvironment();
      QCOMPARE(QString::fromUtf8(::getenv("QT_XKB_CONFIG_ROOT")), QString("/home/user/xkb"));
      QCOMPARE(QString::fromUtf8(::getenv("QT_ENABLE_GLYPH_CACHE_WORKAROUND")), QString("0"));
    }
  }

  void aRunningInstanceIsNotifiedAndNothingIsLoaded() {
    Sandbox sandbox;
    vul::tools::LockFile first(sandbox.paths.lockFile, false);  // this process plays the first instance
    QVERIFY(first.locked);
    struct sigaction action {};
    action.sa_handler = &CountUsr1;
    sigemptyset(&action.sa_mask);
    QCOMPARE(::sigaction(SIGUSR1, &action, nullptr), 0);

    QCOMPARE(sandbox.Run(), 0);
    QCOMPARE(g_usr1Count.load(), 1);
    QCOMPARE(sandbox.out.str(),
             "Already running instance with pid " + std::to_string(::getpid()) + " has been notified\n");
    QCOMPARE(sandbox.err.str(), std::string());
    QVERIFY(sandbox.Calls().empty());
    // The first instance's lock file stays.
    QVERIFY(sandbox.LockFileExists());
  }

  void aRunningInstanceThatCannotBeSignalled_data() {
    QTest::addColumn<QString>("pid");
    QTest::addColumn<QString>("message");
    const pid_t ended = EndedProcess();
    QTest::newRow("ended") << QString::number(ended)
                           << QString("Another instance with pid %1 is already running but not responding: %2\n")
                                  .arg(ended)
                                  .arg(QString::fromStdString(vul::tools::GetErrorText(ESRCH)));
    // Never a process group or every process of the user.
    QTest::newRow("zero") << "0" << "cannot be signalled";
    QTest::newRow("negative") << "-1" << "cannot be signalled";
    QTest::newRow("not a number") << "abc" << "cannot be signalled";
  }
  void aRunningInstanceThatCannotBeSignalled() {
    QFETCH(QString, pid);
    QFETCH(QString, message);
    Sandbox sandbox;
    vul::tools::LockFile first(sandbox.paths.lockFile, false);
    QVERIFY(first.locked);
    WritePid(sandbox.paths.lockFile, pid.toStdString() + "\n");

    QCOMPARE(sandbox.Run(), 1);
    QCOMPARE(sandbox.out.str(), std::string());
    QVERIFY2(QString::fromStdString(sandbox.err.str()).contains(message), sandbox.err.str().c_str());
    QVERIFY(sandbox.Calls().empty());
  }

  void aLibraryThatCannotBeLoaded() {
    QTemporaryDir empty;
    Sandbox sandbox(empty.path());
    QCOMPARE(sandbox.Run(), 1);
    QCOMPARE(sandbox.err.str(), std::string("Cannot create application loader. Code: 80010100\n"));
    QCOMPARE(sandbox.out.str(), std::string());
    // The lock was released and its file removed.
    QVERIFY(!sandbox.LockFileExists());
    QVERIFY(!vul::gui::NuloGuiApp::GetInstance());
  }

  void aFailureThatEscapesTheStartUpGivesOne_data() {
    QTest::addColumn<QString>("lockFile");
    QTest::addColumn<QString>("message");
    // Neither place of the lock can be used: the user has no runtime folder.
    QTest::newRow("no folder for the lock") << "/missing/.mivo-gui.pid" << "Could not open pid: ";
    QTest::newRow("a link in the lock's place") << "link" << "Could not open pid: ";
  }
  void aFailureThatEscapesTheStartUpGivesOne() {
    QFETCH(QString, lockFile);
    QFETCH(QString, message);
    Sandbox sandbox;
    sandbox.paths.lockFallbackFolder = sandbox.folder.path().toStdString() + "/no-runtime";
    const QString target = sandbox.folder.filePath("target");
    if (lockFile == "link") {
      sandbox.PlantLink();
    } else {
      sandbox.paths.lockFile = sandbox.folder.path().toStdString() + lockFile.toStdString();
    }
    QCOMPARE(sandbox.Run(), 1);
    // Why the runtime folder could not be used either, then the failure itself.
    const QString err = QString::fromStdString(sandbox.err.str());
    const int failure = err.indexOf("\nmivo-gui: ") + 1;
    QVERIFY2(err.startsWith("The lock cannot be taken anywhere else either: the folder ") && failure > 0 &&
                 err.indexOf(message, failure) > 0,
             sandbox.err.str().c_str());
    QVERIFY(sandbox.Calls().empty());
    if (lockFile == "link") QCOMPARE(QFileInfo(target).size(), 0);
  }

  // Something in the lock file's place (another user's doing) moves the lock to the user's runtime
  // folder; the program starts, and a second start finds and signals it there.
  void somethingInTheLocksPlaceMovesTheLock() {
    Sandbox sandbox;
    sandbox.PlantLink();
    {
      ScopedEnv fail("MIVO_STANDIN_HOST_FAIL", "ApplicationLoader.RunApplication=7");
      QCOMPARE(sandbox.Run(), 7);
    }
    QVERIFY2(QString::fromStdString(sandbox.err.str())
                 .contains(QString::fromStdString("the lock is taken in " + sandbox.FallbackLockFile() + " instead\n")),
             sandbox.err.str().c_str());
    QVERIFY(!QFileInfo::exists(QString::fromStdString(sandbox.FallbackLockFile())));
    QVERIFY(QFileInfo(QString::fromStdString(sandbox.paths.lockFile)).isSymLink());
    QCOMPARE(QFileInfo(sandbox.folder.filePath("target")).size(), 0);

    vul::tools::LockFile first(sandbox.FallbackLockFile(), false);  // this process plays the first instance
    QVERIFY(first.locked);
    struct sigaction action {};
    action.sa_handler = &CountUsr1;
    sigemptyset(&action.sa_mask);
    QCOMPARE(::sigaction(SIGUSR1, &action, nullptr), 0);
    sandbox.out.str("");
    QCOMPARE(sandbox.Run(), 0);
    QCOMPARE(g_usr1Count.load(), 1);
    QCOMPARE(sandbox.out.str(),
             "Already running instance with pid " + std::to_string(::getpid()) + " has been notified\n");
  }

  void theLoadersResultIsTheExitCode() {
    Sandbox sandbox;
    ScopedEnv fail("MIVO_STANDIN_HOST_FAIL", "ApplicationLoader.RunApplication=7");
    ScopedEnv logging("VUL_ENABLE_ALL_COMPONENTS_LOGGING", "");
    QCOMPARE(sandbox.Run(), 7);
    // The loader ran nothing, and went before the library was closed.
    const std::vector<std::string> calls = sandbox.Calls();
    QVERIFY(std::find(calls.begin(), calls.end(), "StateReporter.StateChanged") == calls.end());
    const auto destroyed = std::find(calls.begin(), calls.end(), "ApplicationLoader.Destroyed");
    QVERIFY(destroyed != calls.end());
    QVERIFY(std::find(destroyed, calls.end(), "Library.Unload") != calls.end());
    const Json::Value run = sandbox.Find("ApplicationLoader.RunApplication")["args"];
    QCOMPARE(run["startFlags"].asInt(), 1);
    QVERIFY(run["optionalText"].isNull());
    QVERIFY(run["controller"].asBool());
    // The detailed level, in this user's own trace folder.
    QCOMPARE(run["traceSettings"]["fileTrace"]["level"].asInt(), 800);
    QVERIFY(run["traceSettings"]["fileTrace"]["enabled"].asBool());
    QCOMPARE(run["traceSettings"]["fileTrace"]["folder"].asString(),
             sandbox.paths.startup.perUserTraceParent + std::to_string(::getuid()));
    QVERIFY(QString::fromStdString(run["crashDumpSettings"]["dumpNamePattern"].asString()).endsWith("_%d_%p.dmp"));
    QVERIFY(!sandbox.LockFileExists());
    QVERIFY(!vul::gui::NuloGuiApp::GetInstance());
  }

  void aWholeRunEndedBySigterm() {
    Sandbox sandbox;
    ScopedEnv fail("MIVO_STANDIN_HOST_FAIL", nullptr);
    // SIGUSR1 as soon as the lock is taken (a second start while this one is starting up; its
    // default action would end the process), SIGTERM as soon as the program has its handler.
    std::atomic<bool> stop{false};
    std::atomic<bool> sent{false};
    const QString lockFile = QString::fromStdString(sandbox.paths.lockFile);
    std::thread terminator([&] {
      bool usr1Sent = false;
      while (!stop) {
        if (!usr1Sent && QFileInfo::exists(lockFile)) {
          ::kill(::getpid(), SIGUSR1);
          usr1Sent = true;
        }
        struct sigaction current {};
        ::sigaction(SIGTERM, nullptr, &current);
        if (current.sa_handler == &vul::gui::OnSignal) {
          ::kill(::getpid(), SIGTERM);
          sent = true;
          return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
    const int exitCode = sandbox.Run({"mivo-gui", "--tray-only"});
    stop = true;
    terminator.join();
    QVERIFY(sent);
    QCOMPARE(exitCode, 0);
    const std::vector<std::string> calls = sandbox.Calls();
    QVERIFY(std::find(calls.begin(), calls.end(), "TransportInitializer.Deinitialize") != calls.end());
    QCOMPARE(calls.back(), std::string("Library.Unload"));
    QCOMPARE(sandbox.Find("Library.Unload")["args"]["liveObjects"].asInt(), 0);
    QCOMPARE(sandbox.out.str(), std::string());
    QVERIFY(!sandbox.LockFileExists());
    QVERIFY(!vul::gui::NuloGuiApp::GetInstance());
  }
};

// Qt's offscreen platform never frees its screen; full stacks let the suppression find its frames.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
extern "C" const char* __lsan_default_suppressions() { return "leak:libqoffscreen.so\n"; }

// No application object before the test: the program makes its own.
int main(int argc, char** argv) {
  ProgramEntryTest test;
  // The program's signal handling is part of what is tested.
  std::vector<char*> args(argv, argv + argc);
  char noCrashHandler[] = "-nocrashhandler";
  args.push_back(noCrashHandler);
  return QTest::qExec(&test, static_cast<int>(args.size()), args.data());
}

#include "program_entry_qtest.moc"
