// The application object's run sequence, hosted by the real stand-in infrastructure library of the
// build tree the way the program hosts it: the calls the library sees (its journal), what a failing
// call does to the rest of the sequence, the interface language, the "--tray-only" option and the
// signals of the running event loop.

#include <dlfcn.h>
#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <json/reader.h>
#include <json/value.h>

#include "gui/common/product_connection.h"
#include "gui/nulo_gui_app.h"
#include "gui/signal_relay.h"
#include "oxa/testing/recording_tracer.h"
#include "oxa/text.h"
#include "platform/include/app_core/application_loader.h"
#include "platform/loader_bootstrap/application_loader_bootstrap.h"
#include "vul_common/app_settings.h"
#include "vul_common/crash_dump_settings.h"
#include "vul_common/startup_data.h"
#include "vul_common/trace_settings.h"

namespace {

// Runs the application object inside the library's RunApplication and checks the journal, the
// trace files and what the object still holds afterwards. main creates one RunApp on the start-up
// data this pointer leads to, so tests set the locale, arguments and translations folder on shared
// objects before a run. HostedRun::Run loads the library, hands it the application and, once the
// event loop turns, calls the test's function, which has to get the loop ended. The journal is
// parsed after the library is closed. The signal tests at the end call the application object
// directly, without a hosted run.
vul::loader::StartupData* g_startupData = nullptr;

// The application object with the test's view into it.
class RunApp : public vul::gui::NuloGuiApp {
 public:
  using NuloGuiApp::NuloGuiApp;

  // The cast holds because main puts a RunApp into the holder before the first test; the holder
  // must not be empty here.
  static RunApp& Instance() { return static_cast<RunApp&>(*GetInstance()); }

  void SetArguments(std::vector<std::string> arguments) {
    // The strings reach their final place before pointers to them are taken. A later change of
    // m_arguments would leave m_pointers dangling, so the two are refilled together.
    m_arguments = std::move(arguments);
    m_pointers.clear();
    for (std::string& a : m_arguments) m_pointers.push_back(a.data());
    // As in main's argv, a null pointer ends the list without being counted: "mivo-gui" and
    // "--tray-only" give three pointers and a count of 2.
    m_pointers.push_back(nullptr);
    m_count = static_cast<int>(m_arguments.size());
    // m_argc is a pointer, so the count needs a home that lives as long as the application object;
    // a local would be gone when this method returns.
    m_argc = &m_count;
    m_argv = m_pointers.data();
    // One application object serves all the runs, so the flag left by an earlier "--tray-only" run
    // is cleared with the arguments.
    m_trayOnly = false;
  }
  void SetTranslationsFolder(const QString& folder) { m_translationsFolder = folder; }
  QQmlApplicationEngine* Engine() const { return m_engine; }
  bool TrayOnly() const { return m_trayOnly; }
  bool HasConnection() const { return m_productConnection != nullptr; }
  // True while either of the two is still held, so a false answer after a run means that both were
  // given up.
  bool HasFrameworkServices() const { return m_sl || m_tracer; }
  std::int32_t RefCount() const { return m_refCount.load(); }
  // A test that sets a tracer puts null back at its end, because the application object stays in
  // use after the test's own tracer has gone.
  void SetTracer(oxa::ITracer* tracer) { m_tracer.reset(tracer); }
  void InstallSignalHandlers() { InitSignalHandlers(); }

 private:
  std::vector<std::string> m_arguments;
  std::vector<char*> m_pointers;
  int m_count = 0;
};

// The journal holds one JSON document per line. A file that cannot be opened gives an empty list,
// and blank or unparsable lines are skipped without a message, so damage to the journal shows up
// as a missing call.
std::vector<Json::Value> ReadJournal(const QString& path) {
  std::vector<Json::Value> entries;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return entries;
  while (!file.atEnd()) {
    const std::string line = file.readLine().trimmed().toStdString();
    if (line.empty()) continue;
    Json::Value value;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    if (reader->parse(line.data(), line.data() + line.size(), &value, &errors)) entries.push_back(value);
  }
  return entries;
}

// One hosted run: the library loaded from the build tree, the records main hands over, Run called
// back by the library, everything released and the library closed again.
struct HostedRun {
  // Each run has its own folder, so journals and traces of two runs do not mix. It is deleted with
  // this object, and TraceLines reads from disk, so traces can be searched just as long as the run
  // object lives.
  QTemporaryDir folder;
  QString journal;
  QString traces;
  // Stays at -1 when the library or its loader cannot be had, so such a run does not pass for one
  // that ended with 0.
  int exitCode = -1;
  std::vector<Json::Value> entries;

  HostedRun() {
    journal = folder.filePath("journal.jsonl");
    // The slash at the end belongs to the value: TraceLines puts the file names straight behind
    // it.
    traces = folder.filePath("traces") + "/";
    QDir().mkpath(traces);
  }

  // during runs inside the event loop (after one tick); without it the loop is ended at once.
  int Run(const char* fail = nullptr, std::function<void()> during = nullptr) {
    ::setenv("MIVO_STANDIN_HOST_JOURNAL", journal.toUtf8().constData(), 1);
    // The text names a call and the result it is to fail with, as in
    // "StateReporter.StateChanged=0x80000045"; for a lookup the interface id follows the call
    // after a colon. Without it the variable is removed, so that a value inherited from the
    // environment cannot make a call fail.
    if (fail)
      ::setenv("MIVO_STANDIN_HOST_FAIL", fail, 1);
    else
      ::unsetenv("MIVO_STANDIN_HOST_FAIL");

    void* handle = nullptr;
    app_core::loader::IApplicationLoader* loader = nullptr;
    // Adjacent literals are joined and take over the u prefix, so the folder from STANDIN_HOST_DIR
    // arrives as one char16_t string.
    const result_t loaded = vul::LoadApplicationLoader(u"" STANDIN_HOST_DIR, &handle, &loader);
    if (OXA_SUCCEEDED(loaded) && loader) {
      vul::settings::AppSettings settings;
      settings.traceFolder = oxa::text::CastToUtf16(traces.toUtf8().constData());
      settings.traceLevel = 2;
      const vul::loader::TraceSettings traceSettings(settings, "mivo-gui", nullptr,
                                                     folder.filePath("per-user").toStdString());
      vul::loader::CrashDumpSettings crashDumpSettings;
      int startFlag = 0;
      vul::SetStartFlag(startFlag);
      // Fires once the event loop runs; a run that never gets there leaves nothing behind.
      QTimer starter;
      starter.setSingleShot(true);
      // With a during function, ending the loop is left to it: one that neither quits nor raises
      // an ending signal keeps Run waiting. It is copied into the lambda, but what it captures by
      // reference must outlive the run, as the tests' locals do.
      QObject::connect(&starter, &QTimer::timeout, [during] {
        if (during)
          during();
        else
          QCoreApplication::quit();
      });
      starter.start(0);
      // The settings are locals of this block passed by pointer. That is enough because the call
      // comes back after the application's run is over.
      exitCode = loader->RunApplication(&traceSettings, &startFlag, &crashDumpSettings, nullptr, &RunApp::Instance());
    }
    // Released before the library is closed, because the loader's code lives in that library and
    // would no longer be mapped after dlclose.
    if (loader) loader->Release();
    if (handle) ::dlclose(handle);
    ::unsetenv("MIVO_STANDIN_HOST_JOURNAL");
    ::unsetenv("MIVO_STANDIN_HOST_FAIL");
    // Read after dlclose, since the last expected entry, Library.Unload with its count of live
    // objects, is written as the library goes.
    entries = ReadJournal(journal);
    return exitCode;
  }

  // The calls in order, without the locator lookups.
  std::vector<std::string> Calls() const {
    std::vector<std::string> calls;
    for (const Json::Value& e : entries)
      if (e["call"].asString() != "RootLocator.GetInterface") calls.push_back(e["call"].asString());
    return calls;
  }
  // Repeats are kept in the order of asking, which the comparisons rely on: 0x6ef3329b occurs more
  // than once in a full run.
  std::vector<std::string> LookedUp() const {
    std::vector<std::string> ids;
    for (const Json::Value& e : entries)
      if (e["call"].asString() == "RootLocator.GetInterface") ids.push_back(e["args"]["iid"].asString());
    return ids;
  }
  bool Called(const std::string& call) const {
    for (const Json::Value& e : entries)
      if (e["call"].asString() == call) return true;
    return false;
  }
  // Gives the first entry of that name. Without one the result is a null value, whose nested
  // members jsoncpp reads as null as well, so asInt on them gives 0 and asString an empty text
  // instead of an error.
  Json::Value Find(const std::string& call) const {
    for (const Json::Value& e : entries)
      if (e["call"].asString() == call) return e;
    return Json::Value();
  }
  // Every line of the trace files the library's tracer wrote.
  QStringList TraceLines() const {
    // The files are joined in the order of the folder listing, which need not be the order of
    // writing, so the lines serve for searching and not for checking sequences.
    QStringList lines;
    for (const QString& name : QDir(traces).entryList(QDir::Files)) {
      QFile file(traces + name);
      if (file.open(QIODevice::ReadOnly)) lines += QString::fromUtf8(file.readAll()).split('\n');
    }
    return lines;
  }
  // A part of a line is enough, so whatever the tracer writes before the text does not matter. The
  // files are read anew on each call.
  bool Traced(const QString& text) const {
    for (const QString& line : TraceLines())
      if (line.contains(text)) return true;
    return false;
  }
};

// Dispositions belong to the process and outlast a run. SetSignalHandler reports failure when it
// finds a handler other than the default or ignore, so the handlers of one run have to go before
// the next one starts.
void DefaultSignalDispositions() {
  for (int signum : {SIGINT, SIGTERM, SIGUSR1, SIGPIPE, SIGHUP}) ::signal(signum, SIG_DFL);
}

// With a null new action sigaction just reports the current one, so looking does not change
// anything.
sighandler_t Disposition(int signum) {
  struct sigaction current {};
  ::sigaction(signum, nullptr, &current);
  return current.sa_handler;
}

// Stands for a handler installed by somebody else: neither SIG_DFL nor SIG_IGN, and different from
// OnSignal.
void ForeignHandler(int) {}

}  // namespace

// Qt Test finds the slots by name: one ending in _data supplies rows for the test it is named
// after, and init runs before each row, not just once per test.
class NuloGuiAppRunTest : public QObject {
  Q_OBJECT

 private slots:
  // Undoes what tests change on the shared start-up data and application object. The translations
  // folder set here is an empty one, so texts come out as their ids unless a test brings
  // catalogues of its own.
  void init() {
    DefaultSignalDispositions();
    g_startupData->locale = "en_US.UTF-8";
    RunApp::Instance().SetArguments({"mivo-gui"});
    RunApp::Instance().SetTranslationsFolder(m_noTranslations.path());
  }
  // The last test's handlers would otherwise stay in force while the process shuts down.
  void cleanupTestCase() { DefaultSignalDispositions(); }

  void aFullRunStartsAndEndsEveryServiceInOrder() {
    HostedRun run;
    QCOMPARE(run.Run(), 0);
    // In this order (the library may journal more between them).
    const std::vector<std::string> expected{
        "oxaGetObjectFactory", "ObjectFactory.CreateInstance", "ApplicationLoader.RunApplication",
        "StateReporter.StateChanged", "InfrastructureLoader.GetRootServiceLocator",
        "InfrastructureLoader.StartServiceManager", "TransportInitializer.Deinitialize",
        "InfrastructureLoader.StopServiceManager", "ApplicationLoader.RunApplication.Returned",
        "ApplicationLoader.Destroyed", "Library.Unload"};
    const std::vector<std::string> calls = run.Calls();
    // Each search starts behind the previous hit, so further calls in between are accepted but a
    // changed order is not: a journal of A, X, B satisfies A, B, while B, A leaves the search for
    // B at the end. The step past the hit makes a repeated name need a second entry.
    auto next = calls.begin();
    for (const std::string& call : expected) {
      next = std::find(next, calls.end(), call);
      QVERIFY2(next != calls.end(), call.c_str());
      ++next;
    }
    // The transport, then the application's tracer (the service manager's set-up asks for one of
    // its own before); then the product connection's first check, before the event loop runs,
    // makes a remote client from the tracer and the connection factory and tries the start-up data's
    // socket.
    const std::vector<std::string> ids = run.LookedUp();
    // Keeps ids.end() - 4 within the list. Lookups before the last four are left unchecked.
    QVERIFY(ids.size() >= 4);
    // In the terms of the comment above, 0xb807f8e2 is the transport, 0x6ef3329b the tracer, asked
    // for first by the application and then for the remote client, and 0x8003a97e the connection
    // factory.
    QCOMPARE(std::vector<std::string>(ids.end() - 4, ids.end()),
             (std::vector<std::string>{"0xb807f8e2", "0x6ef3329b", "0x6ef3329b", "0x8003a97e"}));
    QCOMPARE(run.Find("ConnectionFactory.CreateRemoteRpc")["args"]["address"].asString(),
             std::string(g_startupData->controlSocketPath.c_str()));

    const Json::Value state = run.Find("StateReporter.StateChanged")["args"];
    QCOMPARE(state["state"].asUInt(), 1u);
    QCOMPARE(state["waitHint"].asUInt(), 1000u);
    QCOMPARE(state["control"].asUInt(), 0u);
    QCOMPARE(state["code"].asString(), std::string("0x00000000"));

    const Json::Value config = run.Find("InfrastructureLoader.StartServiceManager")["args"]["config"];
    QCOMPARE(config["settingsStoragePath"].asString(),
             std::string("/var/opt/orvane/mivo/private/storage/vdat-user/mivo-gui_settings.vdat"));
    QCOMPARE(config["dataStoragePath"].asString(),
             std::string("/var/opt/orvane/mivo/private/storage/vdat-user/mivo-gui_storage.vdat"));
    QCOMPARE(config["manifests"][0]["path"].asString(), std::string("/opt/orvane/mivo/lib64/mivo_gui.smf"));
    QCOMPARE(config["servicesModulePath"].asString(), std::string("/opt/orvane/mivo/lib64/libquorin_services.so"));
    QVERIFY(!config["saveSettings"].asBool());
    QVERIFY(!config["saveData"].asBool());

    // The library takes this entry when the application has returned to it, so the service manager
    // must have been stopped by the application before that.
    QVERIFY(!run.Find("ApplicationLoader.RunApplication.Returned")["args"]["serviceManagerRunning"].asBool());
    // Everything the library handed out was given back before it was closed.
    QCOMPARE(run.Find("Library.Unload")["args"]["liveObjects"].asInt(), 0);
    QVERIFY(!RunApp::Instance().HasFrameworkServices());
    QVERIFY(!RunApp::Instance().HasConnection());
    // The count returns to 0 but the object stays, since the holder owns it; that is what lets the
    // next test run it again.
    QCOMPARE(RunApp::Instance().RefCount(), 0);
    QVERIFY(!vul::gui::GetTracer());

    QVERIFY(run.Traced("\tRunQtGui"));
    QVERIFY(run.Traced("service initializer settings:"));
    QVERIFY(!run.Traced("Cannot set signal handlers"));
  }

  // The first five rows follow the order of the start-up, so the flags turn true further down: a
  // refused service manager leaves nothing to end, a refused transport leaves the service manager
  // to stop, and a refused tracer leaves both to wind down.
  void aFailedStepEndsWhatWasStartedAndNothingElse_data() {
    QTest::addColumn<QString>("fail");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("serviceManagerStarted");
    QTest::addColumn<bool>("transportEnded");
    QTest::addColumn<bool>("tracerAsked");

    QTest::newRow("state report refused") << "StateReporter.StateChanged=0x80000045"
                                          << OXA_RESULT(0x80000045) << false << false << false;
    QTest::newRow("no root locator") << "InfrastructureLoader.GetRootServiceLocator=0x8000006b"
                                     << OXA_RESULT(0x8000006b) << false << false << false;
    QTest::newRow("service manager refused") << "InfrastructureLoader.StartServiceManager=0x80000046"
                                             << OXA_RESULT(0x80000046) << false << false << false;
    // The lookup's own result is not passed on: it fails with 0x8000004c and the run ends with
    // 0x8000004b. The tracer's 0x8000004d in the next row does come through unchanged.
    QTest::newRow("no transport") << "RootLocator.GetInterface:0xb807f8e2=0x8000004c" << OXA_RESULT(0x8000004b)
                                  << true << false << false;
    // A lookup that fails is journalled too, so the tracer counts as asked for.
    QTest::newRow("no tracer") << "RootLocator.GetInterface:0x6ef3329b=0x8000004d" << OXA_RESULT(0x8000004d)
                               << true << true << true;
    // Neither tear-down result is looked at.
    QTest::newRow("transport tear-down fails") << "TransportInitializer.Deinitialize=0x80000001" << 0 << true << true
                                               << true;
    QTest::newRow("service manager tear-down fails") << "InfrastructureLoader.StopServiceManager=0x80000001" << 0
                                                     << true << true << true;
  }
  void aFailedStepEndsWhatWasStartedAndNothingElse() {
    QFETCH(QString, fail);
    QFETCH(int, exitCode);
    QFETCH(bool, serviceManagerStarted);
    QFETCH(bool, transportEnded);
    QFETCH(bool, tracerAsked);

    HostedRun run;
    QCOMPARE(run.Run(fail.toUtf8().constData()), exitCode);

    // A service manager that did not start is not stopped; one that did is stopped after the
    // transport has ended.
    QCOMPARE(run.Called("InfrastructureLoader.StopServiceManager"), serviceManagerStarted);
    QCOMPARE(run.Called("TransportInitializer.Deinitialize"), transportEnded);
    const std::vector<std::string> calls = run.Calls();
    // Positions can be compared just in the rows where both calls happened; for a missing call the
    // search would give the end of the list.
    if (serviceManagerStarted && transportEnded) {
      const auto ended = std::find(calls.begin(), calls.end(), "TransportInitializer.Deinitialize");
      const auto stopped = std::find(calls.begin(), calls.end(), "InfrastructureLoader.StopServiceManager");
      QVERIFY(ended < stopped);
    }
    // The application's tracer is asked for after the transport.
    const std::vector<std::string> ids = run.LookedUp();
    const auto transportAsked = std::find(ids.begin(), ids.end(), "0xb807f8e2");
    // The search starts at the transport's lookup, because the service manager's set-up may have
    // asked for 0x6ef3329b earlier. The list 0x6ef3329b, 0xb807f8e2 therefore counts as not asked,
    // and one more 0x6ef3329b behind it as asked.
    QCOMPARE(transportAsked != ids.end() && std::find(transportAsked, ids.end(), "0x6ef3329b") != ids.end(),
             tracerAsked);

    // Holds for failed runs as well: whichever step refused, the references taken until then have
    // been given back.
    QCOMPARE(run.Find("Library.Unload")["args"]["liveObjects"].asInt(), 0);
    QVERIFY(!RunApp::Instance().HasFrameworkServices());
    QVERIFY(!RunApp::Instance().HasConnection());
    QCOMPARE(RunApp::Instance().RefCount(), 0);
  }

  // A failed start-up step ends the run with its own result code, but the loop's code is
  // flattened: 3 and -1 both become 1. The row with -1 also cannot be confused with exitCode's
  // initial value.
  void theEventLoopsOwnExitCodeBecomesOneOrZero_data() {
    QTest::addColumn<int>("loopExit");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("3") << 3 << 1;
    QTest::newRow("-1") << -1 << 1;
  }
  void theEventLoopsOwnExitCodeBecomesOneOrZero() {
    QFETCH(int, loopExit);
    QFETCH(int, exitCode);
    HostedRun run;
    QCOMPARE(run.Run(nullptr, [loopExit] { QCoreApplication::exit(loopExit); }), exitCode);
    QCOMPARE(run.Find("Library.Unload")["args"]["liveObjects"].asInt(), 0);
  }

  void theQtPartSeesTheLanguageAndTheTools() {
    HostedRun run;
    QVariantMap seen;
    // Starts as true so that the check after the run fails if the function inside the loop did not
    // get to set it.
    bool connected = true;
    QCOMPARE(run.Run(nullptr,
                     [&] {
                       // The engine exists while the Qt part runs and is gone when Run returns, so
                       // it has to be asked from inside the loop.
                       QQmlContext* context = RunApp::Instance().Engine()->rootContext();
                       // Only plain values leave the loop: the objects go with the Qt part.
                       for (const char* name : {"serviceConnection", "screenSaver", "urlHelper", "mousePosition"}) {
                         // A property that is missing or holds no object gives a null pointer and
                         // then an empty class name, which fails the comparison below instead of
                         // crashing inside the loop.
                         QObject* object = context->contextProperty(name).value<QObject*>();
                         seen[name] = object ? QString(object->metaObject()->className()) : QString();
                       }
                       for (const char* name : {"isTrayOnly", "onlineHelpLink", "language"})
                         seen[name] = context->contextProperty(name);
                       auto* connection = qobject_cast<vul::gui::ProductConnection*>(
                           context->contextProperty("serviceConnection").value<QObject*>());
                       // A connection that is missing or of another class counts as connected, so
                       // QVERIFY(!connected) needs a real ProductConnection that has no product.
                       connected = !connection || connection->isConnectedToProduct();
                       QCoreApplication::quit();
                     }),
             0);
    QCOMPARE(seen["serviceConnection"].toString(), QString("vul::gui::ProductConnection"));
    QVERIFY(!connected);  // nothing listens at the start-up data's socket here
    QCOMPARE(seen["screenSaver"].toString(), QString("vul::tools::ScreenSaver"));
    QCOMPARE(seen["urlHelper"].toString(), QString("vul::tools::UrlHelper"));
    QCOMPARE(seen["mousePosition"].toString(), QString("vul::tools::CursorPosProvider"));
    QCOMPARE(seen["isTrayOnly"], QVariant(false));
    QCOMPARE(seen["onlineHelpLink"].toString(), QString("online_help&helpid=index"));
    QCOMPARE(seen["language"].toString(), QString("en"));
    QCOMPARE(QCoreApplication::applicationVersion(), QString("1.3.0.1054"));
    // The accessor has to give null after the run and not a pointer to the destroyed engine.
    QVERIFY(!RunApp::Instance().Engine());
  }

  void theRoleEnumerationReachesTheDocuments() {
    HostedRun run;
    QVariantList roles;
    QString refusal;
    QCOMPARE(run.Run(nullptr,
                     [&] {
                       QQmlEngine* engine = RunApp::Instance().Engine();
                       QQmlComponent roleValues(engine);
                       // The enumeration is read through a small document, as the program's own
                       // documents would, so the import name, its version and the names of the
                       // values are checked together.
                       roleValues.setData("import QtQml 2.15\nimport ov.qt.userRoles 1.0\n"
                                          "QtObject { property var roles: [UserRoles.None, UserRoles.Admin, "
                                          "UserRoles.User, UserRoles.Auditor] }",
                                          QUrl("qrc:/roles.qml"));
                       // create leaves ownership with the caller, and null means the document did
                       // not compile, in which case roles stays empty and the comparison fails.
                       // Objects and components are locals, so they are destroyed before the
                       // engine goes.
                       std::unique_ptr<QObject> object(roleValues.create());
                       if (object) roles = object->property("roles").toList();
                       QQmlComponent instance(engine);
                       // The type may be imported for its values but not instantiated, so this
                       // create has to fail. The error text is copied out because the component
                       // does not outlive the function.
                       instance.setData("import ov.qt.userRoles 1.0\nUserRoles {}", QUrl("qrc:/instance.qml"));
                       std::unique_ptr<QObject> made(instance.create());
                       refusal = instance.errorString();
                       QCoreApplication::quit();
                     }),
             0);
    // Auditor is 4 and not 3, so the values cannot be taken for positions in the list.
    QCOMPARE(roles, (QVariantList{0, 1, 2, 4}));
    QVERIFY2(refusal.contains("instance of this class cannot be created"), qPrintable(refusal));
  }

  void theLanguageFollowsTheLocaleAndTheTranslations_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("catalogues");
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("translated");

    // The names decide under which language files exist. "Russian missing" falls back to en
    // because that file is there; "nothing to load" also reports en, but without any catalogue
    // behind it.
    const QStringList both{"ru", "en"};
    QTest::newRow("Russian") << "ru_RU.UTF-8" << both << "ru" << true;
    QTest::newRow("Russian missing") << "ru_RU.UTF-8" << QStringList{"en"} << "en" << true;
    QTest::newRow("nothing to load") << "ru_RU.UTF-8" << QStringList{} << "en" << false;
    QTest::newRow("not shipped") << "de_DE.UTF-8" << both << "en" << true;
    QTest::newRow("Chinese is not shipped") << "zh_CN.UTF-8" << both << "en" << true;
    QTest::newRow("no language") << "C.UTF-8" << both << "en" << true;
    // The language is taken even when the rest of the name is not understood.
    QTest::newRow("region in lower case") << "ru_ru.UTF-8" << both << "ru" << true;
    QTest::newRow("English") << "en_US.UTF-8" << both << "en" << true;
  }
  void theLanguageFollowsTheLocaleAndTheTranslations() {
    QFETCH(QString, locale);
    QFETCH(QStringList, catalogues);
    QFETCH(QString, language);
    QFETCH(bool, translated);
    QTemporaryDir translations;
    // Each catalogue is a copy of en.qm under the language's name, so the rows check which file is
    // picked and whether it is loaded, not its wording.
    for (const QString& lang : catalogues)
      QVERIFY(QFile::copy(QStringLiteral(MIVO_QM_DIR "/en.qm"), translations.filePath(lang + ".qm")));
    RunApp::Instance().SetTranslationsFolder(translations.path());
    // Set after init has put in the English locale and before the run that reads it. The
    // application object sees the change because it works on this same start-up data.
    g_startupData->locale = locale.toUtf8().constData();

    HostedRun run;
    QString property;
    QString text;
    QCOMPARE(run.Run(nullptr,
                     [&] {
                       property = RunApp::Instance().Engine()->rootContext()->contextProperty("language").toString();
                       // Asked inside the loop, while the translator is installed. qtTrId gives
                       // back the id itself when no translation is found, which is how the checks
                       // below tell the two cases apart.
                       text = qtTrId("Not-localized-organization-name");
                       QCoreApplication::quit();
                     }),
             0);
    QCOMPARE(property, language);
    QCOMPARE(QString::fromStdString(RunApp::Instance().GetUiLanguage()), language);
    // The trace names the language that was loaded, so with "Russian missing" it has to say en and
    // not the ru of the locale.
    QCOMPARE(run.Traced(QString("lang %1 is loaded").arg(language)), translated);
    // With the catalogue the texts are the translations, without it their ids.
    QCOMPARE(text != QString("Not-localized-organization-name"), translated);
    QCOMPARE(QCoreApplication::applicationName() != QString("Not-localized-application-name"), translated);
    if (translated) QVERIFY(QCoreApplication::applicationName().endsWith(" 1.3"));
    // The translator goes with the Qt part.
    QCOMPARE(qtTrId("Not-localized-organization-name"), QString("Not-localized-organization-name"));
  }

  // A region after ja does not matter, whereas ZH in capitals is not recognised as Chinese and
  // gets the general document, as the empty language does.
  void theFontsFollowTheLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("document");
    QTest::newRow("en") << "en" << "qrc:/Fonts.qml";
    QTest::newRow("ru") << "ru" << "qrc:/Fonts.qml";
    QTest::newRow("ja") << "ja" << "qrc:/FontsJA.qml";
    QTest::newRow("ja-JP") << "ja-JP" << "qrc:/FontsJA.qml";
    QTest::newRow("zh-hans") << "zh-hans" << "qrc:/FontsZH.qml";
    QTest::newRow("ZH") << "ZH" << "qrc:/Fonts.qml";
    QTest::newRow("empty") << "" << "qrc:/Fonts.qml";
  }
  // The function is static and needs no run. Through a run the Chinese row would not be reached,
  // since the locale zh_CN.UTF-8 ends up as en.
  void theFontsFollowTheLanguage() {
    QFETCH(QString, language);
    QFETCH(QString, document);
    QCOMPARE(QString(vul::gui::NuloGuiApp::FontsDocumentFor(language)), document);
  }

  // The whole argument is compared, with its case: a value after it, capitals or a single dash
  // make it a different argument, while its position behind the program name is free.
  void trayOnlyIsOneExactArgumentAfterTheProgramName_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("trayOnly");
    QTest::newRow("alone") << QStringList{"mivo-gui", "--tray-only"} << true;
    QTest::newRow("after another") << QStringList{"mivo-gui", "-v", "--tray-only"} << true;
    QTest::newRow("before another") << QStringList{"mivo-gui", "--tray-only", "-v"} << true;
    QTest::newRow("none") << QStringList{"mivo-gui"} << false;
    // Index 0 is the program's name and is not examined, so the option standing there does not
    // count.
    QTest::newRow("as the program name") << QStringList{"--tray-only"} << false;
    QTest::newRow("with a value") << QStringList{"mivo-gui", "--tray-only=1"} << false;
    QTest::newRow("in capitals") << QStringList{"mivo-gui", "--TRAY-ONLY"} << false;
    QTest::newRow("one dash") << QStringList{"mivo-gui", "-tray-only"} << false;
  }
  void trayOnlyIsOneExactArgumentAfterTheProgramName() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, trayOnly);
    std::vector<std::string> args;
    for (const QString& a : arguments) args.push_back(a.toStdString());
    // Replaces the arguments from init and clears the flag of the previous row, so a row expecting
    // false cannot pick up an earlier true.
    RunApp::Instance().SetArguments(args);

    HostedRun run;
    QVariant property;
    QCOMPARE(run.Run(nullptr,
                     [&] {
                       property = RunApp::Instance().Engine()->rootContext()->contextProperty("isTrayOnly");
                       QCoreApplication::quit();
                     }),
             0);
    QCOMPARE(property, QVariant(trayOnly));
    // The member is still readable after the run, unlike the property, which goes with the engine
    // and had to be copied inside the loop.
    QCOMPARE(RunApp::Instance().TrayOnly(), trayOnly);
  }

  void signalsEndTheLoopWithZero_data() {
    QTest::addColumn<int>("signum");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
  }
  void signalsEndTheLoopWithZero() {
    QFETCH(int, signum);
    HostedRun run;
    // raise returns after the handler has run, but the loop ends later, when it takes the signal
    // from the relay's channel. Nothing here calls quit, so a signal that got lost would keep the
    // run waiting.
    QCOMPARE(run.Run(nullptr, [signum] { ::raise(signum); }), 0);
    QCOMPARE(run.Find("Library.Unload")["args"]["liveObjects"].asInt(), 0);
    QVERIFY(run.Traced(QString("Signal %1 received").arg(signum)));
  }

  void sigusr1ShowsTheOrdinaryWindowsOnly() {
    struct Kind {
      const char* name;
      Qt::WindowFlags flags;
      // Modality is set apart from the flags: the plain and the modal dialog have the same flags,
      // and this alone makes the difference between shown and not shown.
      bool modal;
      bool shown;
    };
    // In Qt's own values the popup, tool, tool tip and splash screen types contain the Qt::Window
    // bit as well, so testing that bit is not enough to tell them from ordinary windows.
    const Kind kinds[] = {
        {"window", Qt::Window, false, true},
        {"frameless window", Qt::Window | Qt::FramelessWindowHint, false, true},
        {"dialog", Qt::Dialog, false, true},
        {"modal dialog", Qt::Dialog, true, false},
        {"popup", Qt::Popup, false, false},
        {"tool", Qt::Tool, false, false},
        {"tool tip", Qt::ToolTip, false, false},
        {"splash screen", Qt::SplashScreen, false, false},
    };
    std::vector<std::unique_ptr<QWindow>> windows;
    for (const Kind& kind : kinds) {
      // A new QWindow is hidden, so one that is visible later was shown by the signal.
      windows.push_back(std::make_unique<QWindow>());
      windows.back()->setFlags(kind.flags);
      if (kind.modal) windows.back()->setModality(Qt::ApplicationModal);
    }

    HostedRun run;
    std::vector<bool> visible;
    QCOMPARE(run.Run(nullptr,
                     [&] {
                       ::raise(SIGUSR1);
                       // The signal takes effect through the event loop, so events are processed
                       // until the first window appears or five seconds pass. The result can be
                       // dropped because a window that stayed hidden fails its own comparison
                       // below.
                       static_cast<void>(QTest::qWaitFor([&] { return windows[0]->isVisible(); }, 5000));
                       // Visibility is noted while the loop still runs and before SIGTERM ends it;
                       // the checks after the run use these copies.
                       for (const auto& w : windows) visible.push_back(w->isVisible());
                       ::raise(SIGTERM);
                     }),
             0);
    QCOMPARE(visible.size(), windows.size());
    for (std::size_t i = 0; i < windows.size(); ++i) {
      QVERIFY2(visible[i] == kinds[i].shown, kinds[i].name);
    }
  }

  void sigpipeAndSighupAreIgnored() {
    HostedRun run;
    std::map<int, sighandler_t> dispositions;
    QCOMPARE(run.Run(nullptr,
                     [&] {
                       // Read inside the loop, when the run has installed its handlers.
                       for (int signum : {SIGPIPE, SIGHUP, SIGINT, SIGTERM, SIGUSR1})
                         dispositions[signum] = Disposition(signum);
                       // Both would end the process by default.
                       ::raise(SIGPIPE);
                       ::raise(SIGHUP);
                       // Quitting on a later turn of the loop shows that the loop goes on working
                       // after both signals.
                       QTimer::singleShot(0, [] { QCoreApplication::quit(); });
                     }),
             0);
    QVERIFY(dispositions[SIGPIPE] == SIG_IGN);
    QVERIFY(dispositions[SIGHUP] == SIG_IGN);
    for (int signum : {SIGINT, SIGTERM, SIGUSR1}) QVERIFY(dispositions[signum] == &vul::gui::OnSignal);
  }

  void aSignalBeforeTheLoopTakesEffectWhenItRuns() {
    // The relay's channel exists; a signal that arrives before the loop waits in it.
    RunApp::Instance().InstallSignalHandlers();
    ::raise(SIGTERM);
    // A signal that got lost would leave exec running for good, so the timer ends it after ten
    // seconds.
    QTimer watchdog;
    bool timedOut = false;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, [&] {
      timedOut = true;
      QCoreApplication::quit();
    });
    watchdog.start(10000);
    QCOMPARE(QCoreApplication::exec(), 0);
    // The watchdog's quit makes exec return 0 as well, so the exit code alone would not show which
    // of the two ended the loop.
    QVERIFY(!timedOut);
  }

  void setSignalHandlerLooksAtWhatWasThere() {
    auto tracer = oxa::testing::RecordingTracer::Create();
    // SetSignalHandler is static and reports through the GUI's tracer, which is the application
    // object's, so the recording one has to be put there first.
    RunApp::Instance().SetTracer(tracer.get());

    ::signal(SIGUSR2, SIG_DFL);
    // SIGUSR2 is not among the signals the application sets up, so trying handlers on it leaves
    // the others alone.
    QCOMPARE(vul::gui::NuloGuiApp::SetSignalHandler(SIGUSR2, &vul::gui::OnSignal), 0);
    ::signal(SIGUSR2, SIG_IGN);
    QCOMPARE(vul::gui::NuloGuiApp::SetSignalHandler(SIGUSR2, &vul::gui::OnSignal), 0);
    QVERIFY(tracer->Texts().empty());

    // Another handler: the new one stays all the same.
    ::signal(SIGUSR2, &ForeignHandler);
    // The failure is a report and not a refusal: the result is an error, yet OnSignal has already
    // replaced the foreign handler.
    QCOMPARE(vul::gui::NuloGuiApp::SetSignalHandler(SIGUSR2, &vul::gui::OnSignal), OXA_RESULT(0x8000004b));
    QVERIFY(Disposition(SIGUSR2) == &vul::gui::OnSignal);
    // The message follows "false" without a space, and the old handler appears as 1 instead of an
    // address. The signal's number is inserted because it differs between platforms.
    QCOMPARE(tracer->SingleText(),
             "gui/nulo_gui:323((oldHandler == ((__sighandler_t) 0)) || (oldHandler == ((__sighandler_t) 1))),(bool) "
             "failed: result = falseSignal handler is already set for signum=" +
                 std::to_string(SIGUSR2) + " to 1 value");
    // SingleText stands for exactly one message, so the first one is removed before the next
    // failure.
    tracer->Clear();

    // The system does not let SIGKILL be handled, so signal returns SIG_ERR, the -1 in the text.
    // That check comes before the one for an earlier handler.
    QCOMPARE(vul::gui::NuloGuiApp::SetSignalHandler(SIGKILL, &vul::gui::OnSignal), OXA_RESULT(0x8000004b));
    QCOMPARE(tracer->SingleText(),
             "gui/nulo_gui:320(oldHandler != ((__sighandler_t) -1)),(bool) failed: result = falseCannot set signal "
             "handler for signum=" +
                 std::to_string(SIGKILL));
    ::signal(SIGUSR2, SIG_DFL);
    // The tracer and SIGUSR2 are put back by hand, because init resets neither of them.
    RunApp::Instance().SetTracer(nullptr);
  }

  void aRefusedHandlerLeavesTheRestUnset() {
    auto tracer = oxa::testing::RecordingTracer::Create();
    RunApp::Instance().SetTracer(tracer.get());
    ::signal(SIGTERM, &ForeignHandler);
    // The handlers are set one after another, and the foreign one on SIGTERM makes the second step
    // fail: SIGINT is already set, SIGTERM is replaced but reported, and the three that follow
    // keep their defaults.
    RunApp::Instance().InstallSignalHandlers();
    QVERIFY(Disposition(SIGINT) == &vul::gui::OnSignal);
    QVERIFY(Disposition(SIGTERM) == &vul::gui::OnSignal);
    QVERIFY(Disposition(SIGUSR1) == SIG_DFL);
    QVERIFY(Disposition(SIGPIPE) == SIG_DFL);
    QVERIFY(Disposition(SIGHUP) == SIG_DFL);
    int refused = 0;
    // Whole lines are compared, so the detailed message about SIGTERM is not counted; each match
    // adds 1.
    for (const std::string& line : tracer->Texts()) refused += line == "Cannot set signal handlers";
    QCOMPARE(refused, 1);
    RunApp::Instance().SetTracer(nullptr);
  }

 private:
  // Stays empty and lives as long as the test object, so the path init hands to the application
  // object remains valid between tests.
  QTemporaryDir m_noTranslations;
};

// Qt's offscreen platform never frees its screen; full stacks let the suppression find its frames.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
// The sanitizer runtimes look for these two functions by name, hence the C linkage. In a build
// without sanitizers they are not called.
extern "C" const char* __lsan_default_suppressions() { return "leak:libqoffscreen.so\n"; }

int main(int argc, char** argv) {
  vul::loader::StartupData startupData;
  // Nothing can listen at this path, so the product connection's attempts fail and no run reaches
  // a service installed on the machine. The full run also expects this very address in the
  // journal.
  startupData.controlSocketPath = "/nonexistent/test-control-socket";
  g_startupData = &startupData;
  // Done before the tests start, because RunApp::Instance relies on the holder having a RunApp.
  // The start-up data is declared earlier in main and so outlives it.
  vul::gui::NuloGuiApp::GetInstance(new RunApp(startupData, &argc, argv));
  int result = 0;
  {
    NuloGuiAppRunTest test;
    // The test's own signal handling is what is being tested.
    std::vector<char*> args(argv, argv + argc);
    // An array and not a literal, because argv entries are char pointers to writable text. The
    // option goes into a copy of the list, so the application object does not see it.
    char noCrashHandler[] = "-nocrashhandler";
    args.push_back(noCrashHandler);
    result = QTest::qExec(&test, static_cast<int>(args.size()), args.data());
  }
  // With true as second argument null does replace the object, unlike the plain
  // GetInstance(nullptr). The application object thus goes after the test object but while the
  // start-up data still exists.
  vul::gui::NuloGuiApp::GetInstance(nullptr, true);
  return result;
}

#include "nulo_gui_app_run_qtest.moc"
