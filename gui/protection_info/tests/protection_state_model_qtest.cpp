// The protection-state model against in-process stand-ins of the service: the issues for the table
// of states, rows changed only on a real change, the change mark of events and the 31 s rule on a
// steady clock of the test's own, the task actions, a source that cannot be read keeping its
// issues, and the model coming right after a start without subscription or without a connection.
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <ctime>
#include <memory>
#include <optional>
#include <vector>

#include "gui/common/tests/test_gui_app.h"
#include "gui/protection_info/protection_state_model.h"
#include "gui/protection_info/tests/fake_protection_services.h"
#include "vul_utils/app_info.h"
#include "vul_utils/event.h"

using mivo_test::CountLines;
using mivo_test::TestGuiApp;
using vul::gui::ProtectionStateModel;

namespace {

// The steady clock of the models made on it: moved by the test.
std::chrono::steady_clock::time_point g_steadyNow{std::chrono::hours(1000)};
std::chrono::steady_clock::time_point TestSteadyClock() { return g_steadyNow; }

// Every signal by which a view learns of a change of the rows.
struct RowSpies {
  explicit RowSpies(QAbstractItemModel* model)
      : inserted(model, &QAbstractItemModel::rowsInserted),
        removed(model, &QAbstractItemModel::rowsRemoved),
        changed(model, &QAbstractItemModel::dataChanged),
        reset(model, &QAbstractItemModel::modelReset),
        layout(model, &QAbstractItemModel::layoutChanged),
        moved(model, &QAbstractItemModel::rowsMoved) {}
  int Total() const {
    return inserted.count() + removed.count() + changed.count() + reset.count() + layout.count() + moved.count();
  }
  QSignalSpy inserted, removed, changed, reset, layout, moved;
};

vul::Event TaskEvent(const char16_t* name) {
  vul::Event event;
  event.type = vul::types::EventName::TaskStateChanged;
  if (name)
    event.additionalData.push_back(vul::AdditionalField{vul::types::AdditionalName::TaskName,
                                                        oxa::types::variant_t(oxa::types::string16_t(name))});
  return event;
}

vul::Event FieldlessEvent(int type) {
  vul::Event event;
  event.type = static_cast<vul::types::EventName::Type>(type);
  return event;
}

constexpr int kHidesOas = 1, kHidesScan = 2, kHidesUpdate = 4;

// The texts of an issue as the model shows them: the catalogue's English.
QString Title(const char* id) { return qtTrId(id); }

}  // namespace

class ProtectionStateModelTest : public QObject {
  Q_OBJECT

 private:
  QTranslator m_english;
  std::optional<mivo_test::FakeProtectionServices> m_fakes;

  vul::AppInfo& Info() { return m_fakes->appInfo->info; }
  vul::core::TaskInfo& Task(std::uint64_t id) {
    for (vul::core::TaskInfo& task : m_fakes->taskManager->tasks)
      if (task.taskId == id) return task;
    qFatal("no task %llu", static_cast<unsigned long long>(id));
  }
  void Hide(int hides) {
    std::vector<vul::core::TaskInfo> shown;
    for (const vul::core::TaskInfo& task : m_fakes->taskManager->tasks) {
      if ((task.taskId == 1 && (hides & kHidesOas)) || (task.taskId == 2 && (hides & kHidesScan)) ||
          (task.taskId == 6 && (hides & kHidesUpdate)))
        continue;
      shown.push_back(task);
    }
    m_fakes->taskManager->tasks = shown;
  }
  void FillStorage(bool almostFull) {
    m_fakes->backupSettings->sizeLimit = 1;
    m_fakes->backup->stored.clear();
    m_fakes->backup->Add(1, almostFull ? 900 * 1024 : 1024);
  }
  // A refresh by the timer's slot, due by the 31 s rule.
  static void Refresh(ProtectionStateModel& model) {
    g_steadyNow += std::chrono::seconds(31);
    model.UpdateProtectionStateInfo();
  }
  // The rows as "id+ title" (available) or "id- title".
  static QStringList Rows(const ProtectionStateModel& model) {
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
      const QModelIndex index = model.index(row);
      rows << QString::number(model.data(index, ProtectionStateModel::issueId).toInt()) +
                  (model.data(index, ProtectionStateModel::available).toBool() ? "+ " : "- ") +
                  model.data(index, ProtectionStateModel::issueTitle).toString();
    }
    return rows;
  }
  static QString Description(const ProtectionStateModel& model, int id) {
    for (int row = 0; row < model.rowCount(); ++row)
      if (model.data(model.index(row), ProtectionStateModel::issueId).toInt() == id)
        return model.data(model.index(row), ProtectionStateModel::issueDescription).toString();
    return QString();
  }

 private slots:
  void initTestCase() {
    vul::RegisterEventMetaType();
    // The arguments of layoutChanged, for its spy.
    qRegisterMetaType<QList<QPersistentModelIndex>>();
    qRegisterMetaType<QAbstractItemModel::LayoutChangeHint>();
    QVERIFY(m_english.load("en", MIVO_QM_DIR "/"));
    QVERIFY(QCoreApplication::installTranslator(&m_english));
  }

  void init() {
    m_fakes.emplace();
    m_fakes->taskManager->tasks = {mivo_test::MakeTask(1, u"File_Threat_Protection", u"OAS"),
                                   mivo_test::MakeTask(2, u"Scan_My_Computer", u"ODS"),
                                   mivo_test::MakeTask(6, u"Update", u"Update")};
    m_fakes->policy->canStart["File_Threat_Protection"] = true;
    m_fakes->policy->canStop["File_Threat_Protection"] = true;
    // A healthy host.
    Info().components[vul::AppInfo::FileThreatProtection].enabled = true;
    Info().basesInfo.state = 1;
    Info().lastMyCompScanTime = static_cast<std::int64_t>(std::time(nullptr)) - 3600;
    m_fakes->Connect();
    TestGuiApp::Instance().tracer->Clear();
  }
  void cleanup() {
    TestGuiApp::Instance().allocator->StopFailing();
    m_fakes.reset();
  }

  void issues_data() {
    QTest::addColumn<quint32>("bases");
    QTest::addColumn<bool>("oas");
    QTest::addColumn<bool>("scanned");
    QTest::addColumn<int>("install");
    QTest::addColumn<int>("updateState");
    QTest::addColumn<int>("hides");
    QTest::addColumn<bool>("storageFull");
    QTest::addColumn<QStringList>("rows");
    const QString notLoaded = Title("protectionCenter-Databases are not loaded");
    const QString outOfDate = Title("protectionCenter-Databases are out of date");
    const QString totally = Title("protectionCenter-Databases are totally out of date");
    const QString off = Title("protectionCenter-Protection is disabled");
    const QString never = Title("protectionCenter-Full scan was never started");
    const QString storage = Title("protectionCenter-Storage size limit almost reached");
    const QString patch = Title("protectionCenter-Patch is ready to install");
    const QString restart = Title("protectionCenter-Restart is required");
    const QString appRestart = Title("protectionCenter-Application restart is required");
    QTest::newRow("healthy: no issue") << 1u << true << true << 0 << 6 << 0 << false << QStringList();
    QTest::newRow("no databases information") << 4u << true << true << 0 << 6 << 0 << false << QStringList();
    QTest::newRow("not loaded: no scan and no protection to start")
        << 0u << false << false << 0 << 6 << 0 << false << QStringList{"1+ " + notLoaded, "3- " + off, "4- " + never};
    QTest::newRow("out of date") << 2u << true << true << 0 << 6 << 0 << false << QStringList{"1+ " + outOfDate};
    QTest::newRow("totally out of date, update starting")
        << 3u << true << true << 0 << 0 << 0 << false << QStringList{"2+ " + totally};
    QTest::newRow("out of date, update running")
        << 2u << true << true << 0 << 1 << 0 << false << QStringList{"2+ " + outOfDate};
    QTest::newRow("out of date, update suspended")
        << 2u << true << true << 0 << 3 << 0 << false << QStringList{"1+ " + outOfDate};
    QTest::newRow("up to date, update running") << 1u << true << true << 0 << 1 << 0 << false << QStringList();
    QTest::newRow("update hidden: its issue to start")
        << 2u << true << true << 0 << 6 << kHidesUpdate << false << QStringList{"1+ " + outOfDate};
    QTest::newRow("protection off") << 1u << false << true << 0 << 6 << 0 << false << QStringList{"3+ " + off};
    QTest::newRow("protection off, its task hidden")
        << 1u << false << true << 0 << 6 << kHidesOas << false << QStringList{"3- " + off};
    QTest::newRow("never scanned") << 1u << true << false << 0 << 6 << 0 << false << QStringList{"4+ " + never};
    QTest::newRow("never scanned, scan hidden")
        << 1u << true << false << 0 << 6 << kHidesScan << false << QStringList();
    QTest::newRow("storage almost full") << 1u << true << true << 0 << 6 << 0 << true << QStringList{"6+ " + storage};
    QTest::newRow("patch") << 1u << true << true << 2 << 6 << 0 << false << QStringList{"7+ " + patch};
    QTest::newRow("restart 3") << 1u << true << true << 3 << 6 << 0 << false << QStringList{"7+ " + restart};
    QTest::newRow("restart 4") << 1u << true << true << 4 << 6 << 0 << false << QStringList{"7+ " + restart};
    QTest::newRow("application restart") << 1u << true << true << 5 << 6 << 0 << false
                                         << QStringList{"7+ " + appRestart};
    QTest::newRow("nothing pending 1") << 1u << true << true << 1 << 6 << 0 << false << QStringList();
    QTest::newRow("everything at once, in id order")
        << 2u << false << false << 5 << 1 << 0 << true
        << QStringList{"2+ " + outOfDate, "3+ " + off, "4+ " + never, "6+ " + storage, "7+ " + appRestart};
  }
  void issues() {
    QFETCH(quint32, bases);
    QFETCH(bool, oas);
    QFETCH(bool, scanned);
    QFETCH(int, install);
    QFETCH(int, updateState);
    QFETCH(int, hides);
    QFETCH(bool, storageFull);
    QFETCH(QStringList, rows);
    Info().basesInfo.state = bases;
    Info().components[vul::AppInfo::FileThreatProtection].enabled = oas;
    if (!scanned) Info().lastMyCompScanTime = 0;
    Info().updateInstallState = install;
    Task(6).state = static_cast<std::uint32_t>(updateState);
    Task(6).lastStartTime = static_cast<std::int64_t>(std::time(nullptr)) - 9000;
    Hide(hides);
    FillStorage(storageFull);

    ProtectionStateModel model(&TestSteadyClock);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(Rows(model), rows);
    for (int row = 0; row < model.rowCount(); ++row) {
      const QModelIndex index = model.index(row);
      const int id = model.data(index, ProtectionStateModel::issueId).toInt();
      QCOMPARE(model.data(index, ProtectionStateModel::actionsType).toInt(), id);
      const QString task = model.data(index, ProtectionStateModel::taskName).toString();
      QCOMPARE(task, id <= 2   ? QString("Update")
                     : id == 3 ? QString("File_Threat_Protection")
                     : id == 4 ? QString("Scan_My_Computer")
                               : QString());
    }
    QCOMPARE(m_fakes->subscriber->ReceiverName(), std::string("ProtectionStateModel"));
  }

  void descriptions() {
    // Databases out of date with the update running for two and a half hours; a restart pending.
    Info().basesInfo.state = 2;
    Info().updateInstallState = 4;
    Task(6).state = 1;
    Task(6).lastStartTime = static_cast<std::int64_t>(std::time(nullptr)) - 9000;
    ProtectionStateModel model(&TestSteadyClock);
    // The start is in seconds since 1970; read as the framework's ticks it would be 1970 itself.
    QCOMPARE(Description(model, 2), QString("Running, started 2 hours ago"));
    QCOMPARE(Description(model, 7), qtTrId("protectionCenter-Restart is required description"));

    // The update stops: issue 1 takes the place of issue 2 with the databases' own description.
    Task(6).state = 6;
    Refresh(model);
    QCOMPARE(Description(model, 1), qtTrId("protectionCenter-Databases are out of date description"));
    QCOMPARE(model.rowCount(), 2);
  }

  void taskRight_data() {
    QTest::addColumn<bool>("local");
    QTest::addColumn<bool>("underPolicy");
    QTest::addColumn<result_t>("rightsAnswer");
    QTest::addColumn<bool>("available");
    QTest::newRow("local tasks allowed") << true << true << oxa::sOk << true;
    QTest::newRow("not allowed, no policy") << false << false << oxa::sOk << true;
    QTest::newRow("not allowed under a policy") << false << true << oxa::sOk << false;
    QTest::newRow("no answer yet under a policy: not allowed") << true << true << oxa::errUnspecified << false;
  }
  void taskRight() {
    QFETCH(bool, local);
    QFETCH(bool, underPolicy);
    QFETCH(result_t, rightsAnswer);
    QFETCH(bool, available);
    Info().basesInfo.state = 2;
    Info().lastMyCompScanTime = 0;
    m_fakes->policy->allowLocal = local;
    m_fakes->policy->rightsAnswer = rightsAnswer;
    if (underPolicy) m_fakes->policyManager->answer = oxa::sOk;
    ProtectionStateModel model(&TestSteadyClock);
    const QString flag = available ? "+ " : "- ";
    QCOMPARE(Rows(model), QStringList({"1" + flag + Title("protectionCenter-Databases are out of date"),
                                       "4" + flag + Title("protectionCenter-Full scan was never started")}));
  }

  void onlyRealChangesSignal() {
    Info().basesInfo.state = 2;
    Info().components[vul::AppInfo::FileThreatProtection].enabled = false;
    ProtectionStateModel model(&TestSteadyClock);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    RowSpies spies(&model);
    const int reads = m_fakes->appInfo->calls.load();
    Refresh(model);
    QCOMPARE(m_fakes->appInfo->calls.load(), reads + 1);
    QCOMPARE(spies.Total(), 0);

    // One row changes: one dataChanged for that row, nothing else.
    m_fakes->policy->canStart["File_Threat_Protection"] = false;
    Refresh(model);
    QCOMPARE(spies.changed.count(), 1);
    QCOMPARE(spies.changed.at(0).at(0).toModelIndex().row(), 1);
    QCOMPARE(spies.changed.at(0).at(1).toModelIndex().row(), 1);
    QCOMPARE(spies.Total(), 1);
    QCOMPARE(Rows(model).at(1).left(2), QString("3-"));

    // A row goes and one comes between two present ones.
    Info().basesInfo.state = 1;
    Info().lastMyCompScanTime = 0;
    Refresh(model);
    QCOMPARE(spies.removed.count(), 1);
    QCOMPARE(spies.removed.at(0).at(1).toInt(), 0);
    QCOMPARE(spies.inserted.count(), 1);
    QCOMPARE(spies.inserted.at(0).at(1).toInt(), 1);
    QCOMPARE(model.rowCount(), 2);
  }

  void eventsMarkTheModel() {
    ProtectionStateModel model(&TestSteadyClock);
    const int reads = m_fakes->appInfo->calls.load();
    model.UpdateProtectionStateInfo();
    QCOMPARE(m_fakes->appInfo->calls.load(), reads);  // nothing due

    // The state of another task does not mark; one without a task name is refused.
    QCOMPARE(model.OnEvent(TaskEvent(u"Critical_Areas_Scan")), oxa::sOk);
    QCOMPARE(model.OnEvent(TaskEvent(nullptr)), oxa::errUnspecified);
    QCOMPARE(CountLines("there is no field TaskName"), 1);
    QCOMPARE(model.OnEvent(FieldlessEvent(99)), oxa::sFalse);  // not the model's
    model.UpdateProtectionStateInfo();
    QCOMPARE(m_fakes->appInfo->calls.load(), reads);

    // Each of the three tasks and each of the other types marks; one tick reads once and clears it.
    int expected = reads;
    for (const char16_t* name : {u"File_Threat_Protection", u"Scan_My_Computer", u"Update"}) {
      QCOMPARE(model.OnEvent(TaskEvent(name)), oxa::sOk);
      model.UpdateProtectionStateInfo();
      QCOMPARE(m_fakes->appInfo->calls.load(), ++expected);
    }
    for (int type : {15, 16, 17, 28, 33, 34, 51, 81, 82, 86}) {
      QCOMPARE(model.OnEvent(FieldlessEvent(type)), oxa::sOk);
      model.UpdateProtectionStateInfo();
      QCOMPARE(m_fakes->appInfo->calls.load(), ++expected);
    }
    model.UpdateProtectionStateInfo();
    QCOMPARE(m_fakes->appInfo->calls.load(), expected);

    // The filter asks for exactly the handled types, in ascending order.
    std::vector<int> types;
    for (auto type : m_fakes->subscriber->lastFilter.eventTypes) types.push_back(static_cast<int>(type));
    QCOMPARE(types, std::vector<int>({1, 15, 16, 17, 28, 33, 34, 51, 81, 82, 86}));
  }

  // The one case that goes through the subscription's thread and the model's own timer.
  void anEventReachesTheRowsThroughTheTimer() {
    ProtectionStateModel model;
    QCOMPARE(model.rowCount(), 0);
    Info().basesInfo.state = 3;
    QVERIFY(m_fakes->subscriber->Deliver(FieldlessEvent(33)));
    QTRY_COMPARE(model.rowCount(), 1);
    QCOMPARE(Rows(model), QStringList({"1+ " + Title("protectionCenter-Databases are totally out of date")}));
  }

  void refreshesAfter31Seconds() {
    ProtectionStateModel model(&TestSteadyClock);
    const int reads = m_fakes->appInfo->calls.load();
    g_steadyNow += std::chrono::nanoseconds(30999999999LL);
    model.UpdateProtectionStateInfo();
    QCOMPARE(m_fakes->appInfo->calls.load(), reads);
    g_steadyNow += std::chrono::nanoseconds(1);
    model.UpdateProtectionStateInfo();
    QCOMPARE(m_fakes->appInfo->calls.load(), reads + 1);
    // Counted again from that refresh.
    g_steadyNow += std::chrono::seconds(30);
    model.UpdateProtectionStateInfo();
    QCOMPARE(m_fakes->appInfo->calls.load(), reads + 1);
  }

  void taskActions() {
    ProtectionStateModel model(&TestSteadyClock);
    QVERIFY(model.startTask("Update"));
    QVERIFY(model.stopTask("Update"));
    QVERIFY(model.startTask("Scan_My_Computer"));
    QCOMPARE(m_fakes->taskManager->CountCalls("StartTask Update"), 1);
    QCOMPARE(m_fakes->taskManager->CountCalls("StopTask Update"), 1);
    QCOMPARE(m_fakes->taskManager->CountCalls("StartTask Scan_My_Computer"), 1);

    // A refusal and a missing connection are traced and answered false (the page then does not
    // go on saying "starting..."); the rows stay.
    m_fakes->taskManager->commandAnswers["StartTask"] = oxa::errAccessDenied;
    RowSpies spies(&model);
    QVERIFY(!model.startTask("File_Threat_Protection"));
    QCOMPARE(CountLines("cannot start task: "), 1);
    m_fakes->taskManager->commandAnswers["StartTask"] = oxa::errUnspecified;
    QVERIFY(!model.startTask("Scan_My_Computer"));
    QCOMPARE(CountLines("cannot start task: "), 2);
    TestGuiApp::Instance().SetProductConnection(nullptr);
    QVERIFY(!model.stopTask("Update"));
    QCOMPARE(CountLines("cannot stop task: "), 1);
    QCOMPARE(spies.Total(), 0);
  }

  // A full scan that is starting or running is not offered to start again, though none has ended
  // yet; the issue goes with the refresh that sees it start and comes back if it stops unfinished.
  void aRunningScanIsNotOfferedAgain_data() {
    QTest::addColumn<int>("scanState");
    QTest::addColumn<bool>("offered");
    QTest::newRow("stopped") << 6 << true;
    QTest::newRow("starting") << 0 << false;
    QTest::newRow("started") << 1 << false;
    QTest::newRow("suspended") << 3 << true;
  }
  void aRunningScanIsNotOfferedAgain() {
    QFETCH(int, scanState);
    QFETCH(bool, offered);
    Info().lastMyCompScanTime = 0;
    ProtectionStateModel model(&TestSteadyClock);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QString never = "4+ " + Title("protectionCenter-Full scan was never started");
    QCOMPARE(Rows(model), QStringList{never});

    Task(2).state = static_cast<std::uint32_t>(scanState);
    Refresh(model);
    QCOMPARE(Rows(model), offered ? QStringList{never} : QStringList());

    Task(2).state = vul::core::TaskStateStopped;
    Refresh(model);
    QCOMPARE(Rows(model), QStringList{never});
  }

  // A task read that fails otherwise than by "access denied" keeps that task's issue; the issues
  // of the other sources refresh all the same.
  void aFailedTaskReadKeepsOnlyItsIssues() {
    Info().basesInfo.state = 2;
    Info().components[vul::AppInfo::FileThreatProtection].enabled = false;
    Info().lastMyCompScanTime = 0;
    Info().updateInstallState = 3;
    FillStorage(true);
    ProtectionStateModel model(&TestSteadyClock);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QStringList before = Rows(model);
    QCOMPARE(before.size(), 5);

    m_fakes->taskManager->listAnswer = OXA_RESULT(0x8000004bu);
    Info().updateInstallState = 0;
    FillStorage(false);
    Refresh(model);
    QCOMPARE(Rows(model), before.mid(0, 3));  // 1, 3 and 4 kept; 6 and 7 follow the service

    // Once the reads work again everything follows the service.
    m_fakes->taskManager->listAnswer = oxa::sOk;
    Info().components[vul::AppInfo::FileThreatProtection].enabled = true;
    Refresh(model);
    QCOMPARE(Rows(model), QStringList({before.at(0), before.at(2)}));
  }

  // The application information or the storage fill that cannot be read keeps the issues that
  // follow from it: a failed read is no news of databases not loaded, protection off or an empty
  // storage.
  void aFailedSourceKeepsItsIssues_data() {
    QTest::addColumn<int>("source");  // 0 application information, 1 storage settings, 2 storage listing
    QTest::addColumn<QStringList>("kept");
    const QString outOfDate = Title("protectionCenter-Databases are out of date");
    const QString storage = Title("protectionCenter-Storage size limit almost reached");
    QTest::newRow("application information") << 0 << QStringList{"1+ " + outOfDate};
    QTest::newRow("storage settings") << 1 << QStringList{"6+ " + storage};
    QTest::newRow("storage listing") << 2 << QStringList{"6+ " + storage};
  }
  void aFailedSourceKeepsItsIssues() {
    QFETCH(int, source);
    QFETCH(QStringList, kept);
    Info().basesInfo.state = 2;
    FillStorage(true);
    ProtectionStateModel model(&TestSteadyClock);
    QCOMPARE(model.rowCount(), 2);
    // The service now answers a healthy state, but one source cannot be read.
    Info().basesInfo.state = 1;
    FillStorage(false);
    if (source == 0) m_fakes->appInfo->answer = oxa::errUnexpected;
    if (source == 1) m_fakes->backupSettings->answer = oxa::errUnexpected;
    if (source == 2) m_fakes->backup->queryAnswer = oxa::errUnexpected;
    Refresh(model);
    QCOMPARE(Rows(model), kept);
  }

  // A source that fails its first read has no issues to keep: they follow from the defaults (file
  // threat protection off, databases not loaded, the full scan never run, the update not running),
  // not an empty list that says all is well. Once read, the rows follow the service, and a later
  // failure keeps them.
  void aFirstReadThatFailsShowsTheDefaults_data() {
    QTest::addColumn<int>("source");  // 0 application information, 1 the task list (the update task with it)
    QTest::addColumn<int>("hides");
    QTest::addColumn<QStringList>("rows");
    const QString notLoaded = Title("protectionCenter-Databases are not loaded");
    const QString off = Title("protectionCenter-Protection is disabled");
    const QString never = Title("protectionCenter-Full scan was never started");
    const QString outOfDate = Title("protectionCenter-Databases are out of date");
    QTest::newRow("application information") << 0 << 0 << QStringList{"1+ " + notLoaded, "3- " + off, "4- " + never};
    QTest::newRow("application information, the full scan hidden")
        << 0 << kHidesScan << QStringList{"1+ " + notLoaded, "3- " + off};
    QTest::newRow("the update task, databases out of date") << 1 << 0 << QStringList{"1+ " + outOfDate};
  }
  void aFirstReadThatFailsShowsTheDefaults() {
    QFETCH(int, source);
    QFETCH(int, hides);
    Hide(hides);
    if (source == 0) m_fakes->appInfo->answer = oxa::errUnexpected;
    if (source == 1) {
      Info().basesInfo.state = 2;
      m_fakes->taskManager->listAnswer = OXA_RESULT(0x8000004bu);
    }
    ProtectionStateModel model(&TestSteadyClock);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QTEST(Rows(model), "rows");

    // The service answers (a healthy host): the rows follow it.
    m_fakes->appInfo->answer = oxa::sOk;
    m_fakes->taskManager->listAnswer = oxa::sOk;
    Info().basesInfo.state = 1;
    Refresh(model);
    QCOMPARE(Rows(model), QStringList());

    // It fails again: now there is something to keep.
    m_fakes->appInfo->answer = oxa::errUnexpected;
    m_fakes->taskManager->listAnswer = OXA_RESULT(0x8000004bu);
    Refresh(model);
    QCOMPARE(Rows(model), QStringList());
  }

  void withoutAConnectionEveryRowStays() {
    Info().basesInfo.state = 0;
    ProtectionStateModel model(&TestSteadyClock);
    RowSpies spies(&model);
    const QStringList before = Rows(model);
    QVERIFY(!before.isEmpty());
    TestGuiApp::Instance().SetProductConnection(nullptr);
    Refresh(model);  // throws inside: caught, traced, both locks released
    QCOMPARE(spies.Total(), 0);
    QVERIFY(CountLines("No connection to product") > 0);

    m_fakes->Connect();
    Info().basesInfo.state = 1;
    QCOMPARE(model.OnEvent(FieldlessEvent(28)), oxa::sOk);  // the mark lock is free
    model.UpdateProtectionStateInfo();                      // and so is the refresh lock
    QCOMPARE(model.rowCount(), before.size() - 1);
  }

  // A model that started without a connection, or could not make its events processor, has its
  // timer all the same and comes right by the 31 s rule.
  void comesRightWithoutSubscriptionOrConnection_data() {
    QTest::addColumn<bool>("connected");
    QTest::newRow("no events processor") << true;
    QTest::newRow("no connection") << false;
  }
  void comesRightWithoutSubscriptionOrConnection() {
    QFETCH(bool, connected);
    Info().basesInfo.state = 2;
    if (connected)
      TestGuiApp::Instance().allocator->FailAfter(0, 1);  // the events processor's memory
    else
      TestGuiApp::Instance().SetProductConnection(nullptr);
    ProtectionStateModel model(&TestSteadyClock);
    TestGuiApp::Instance().allocator->StopFailing();
    QVERIFY(!m_fakes->subscriber->Subscribed());
    if (connected) QCOMPARE(CountLines("ProtectionStateModelCannot create EventsProcessor instance"), 1);
    const QTimer* timer = model.findChild<QTimer*>();
    QVERIFY(timer && timer->isActive());
    QCOMPARE(timer->interval(), 1000);

    m_fakes->Connect();
    Info().basesInfo.state = 3;
    Refresh(model);
    QCOMPARE(Rows(model), QStringList({"1+ " + Title("protectionCenter-Databases are totally out of date")}));
  }

  void rolesAndBadIndexes() {
    Info().updateInstallState = 2;
    ProtectionStateModel model(&TestSteadyClock);
    const QHash<int, QByteArray> names = model.roleNames();
    QCOMPARE(names.value(257), QByteArray("issueId"));
    QCOMPARE(names.value(258), QByteArray("issueTitle"));
    QCOMPARE(names.value(259), QByteArray("issueDescription"));
    QCOMPARE(names.value(260), QByteArray("actionsType"));
    QCOMPARE(names.value(261), QByteArray("taskName"));
    QCOMPARE(names.value(262), QByteArray("available"));
    QCOMPARE(names.size(), 6);
    QCOMPARE(model.rowCount(), 1);
    QVERIFY(!model.GetInfoByRole(0, Qt::DisplayRole).isValid());
    QCOMPARE(CountLines("GetInfoByRolemap::at"), 1);
    QVERIFY(!model.GetInfoByRole(1, ProtectionStateModel::issueId).isValid());
    QVERIFY(!model.GetInfoByRole(-1, ProtectionStateModel::issueId).isValid());
    QCOMPARE(model.rowCount(model.index(0)), 0);
  }

  void silentDestruction() {
    Info().basesInfo.state = 0;
    auto* model = new ProtectionStateModel(&TestSteadyClock);
    QVERIFY(m_fakes->subscriber->Subscribed());
    RowSpies spies(model);
    delete model;
    QCOMPARE(spies.Total(), 0);
    QVERIFY(!m_fakes->subscriber->Subscribed());
    QCOMPARE(m_fakes->subscriber->unsubscribeCalls.load(), 1);
    QCOMPARE(CountLines("~ProtectionStateModel"), 1);
  }
};

MIVO_GUI_TEST_MAIN(ProtectionStateModelTest)
#include "protection_state_model_qtest.moc"
