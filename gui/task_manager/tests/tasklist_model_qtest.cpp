// The task list model against in-process stand-ins of the service: the row builder for the table of
// states, modes, statistics and report types; the order of a full reload; the queues that the
// event handlers fill and the timer tick drains (one change per task per tick, insertion places,
// custom scans kept as statistics), the progress hand-over, and the model's signals on the GUI
// thread. The handlers are called directly where the order matters; the events thread is used
// where the thread matters.
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QThread>
#include <QTranslator>
#include <QtTest>

#include <atomic>
#include <optional>
#include <set>
#include <thread>

#include "gui/common/tests/test_gui_app.h"
#include "gui/gui_tools.h"
#include "gui/protection_info/tests/fake_protection_services.h"
#include "gui/task_manager/ods_settings.h"
#include "gui/task_manager/tasklist_model.h"
#include "vul_utils/event.h"

using mivo_test::MakeTask;
using mivo_test::TestGuiApp;
using vul::gui::TaskListModel;

namespace {

// The clock the models under test run on: it stands still until a test moves it, so a reload
// becomes due exactly when the test says. init() puts it back to 1000.
std::atomic<std::int64_t> g_now{1000};
std::int64_t TestClock() { return g_now.load(); }

using Field = vul::types::AdditionalName;

// Builds an event with just the fields given. A null task type, or a state or progress left out,
// gives an event that lacks the field, which is how the tests reach the handlers' answers to
// incomplete events.
vul::Event TaskEvent(std::uint32_t type, std::uint64_t id, const char16_t* taskType,
                     std::optional<std::uint32_t> state = std::nullopt, std::optional<std::uint32_t> progress = std::nullopt) {
  vul::Event event;
  event.type = static_cast<vul::types::EventName::Type>(type);
  event.additionalData.push_back(vul::AdditionalField{Field::TaskId, oxa::types::variant_t(id)});
  if (taskType)
    event.additionalData.push_back(
        vul::AdditionalField{Field::TaskType, oxa::types::variant_t(oxa::types::string16_t(taskType))});
  if (state) event.additionalData.push_back(vul::AdditionalField{Field::TaskState, oxa::types::variant_t(*state)});
  if (progress) {
    // The two progress events carry their value in different fields: type 47 in ODSProgress, the
    // others, such as 42, in UpdateProgress.
    const auto field = type == 47 ? Field::ODSProgress : Field::UpdateProgress;
    event.additionalData.push_back(vul::AdditionalField{field, oxa::types::variant_t(*progress)});
  }
  return event;
}

// A statistics record with a fixed time. With temporary set it stands for what a custom scan
// leaves behind, which the scan page lists as a row even when there is no task of that id.
vul::OxsStatistic Statistic(std::uint64_t id, const char16_t* name, std::uint64_t scanned, std::uint64_t threats,
                            bool temporary = false) {
  vul::OxsStatistic statistic;
  statistic.taskId = id;
  statistic.taskName = name;
  statistic.taskType = u"ODS";
  statistic.statisticsTime = 116444736000000000LL + 1700000000LL * 10000000LL;
  statistic.isTemporary = temporary;
  statistic.scanStatistic.scannedObjects = scanned;
  statistic.scanStatistic.threatsFound = threats;
  return statistic;
}

// A custom scan's task record. The flag, not the id, makes the model list it above the permanent
// tasks.
vul::core::TaskInfo Temporary(std::uint64_t id, const char16_t* name) {
  vul::core::TaskInfo task = MakeTask(id, name, u"ODS");
  task.isTemporary = true;
  return task;
}

// Reads the ids through data() and the taskId role, so a test compares the order that a view would
// see, not the model's inner list.
QList<qulonglong> Ids(const TaskListModel& model) {
  QList<qulonglong> ids;
  for (int row = 0; row < model.rowCount(); ++row)
    ids << model.data(model.index(row), TaskListModel::taskId).toULongLong();
  return ids;
}

QVariant Role(const TaskListModel& model, int row, int role) { return model.data(model.index(row), role); }

// Gives -1 for an id without a row. The index made from it is invalid and data() answers that with
// an invalid variant, so callers can poll until the row comes.
int RowOf(const TaskListModel& model, qulonglong id) { return Ids(model).indexOf(id); }

}  // namespace

// The private slots are the test cases, and a slot ending in _data fills the table for the case of
// the same name. Each case gets new fakes from init() and makes its own model, so nothing carries
// over but the process-wide application and its log.
class TaskListModelTest : public QObject {
  Q_OBJECT

 private:
  // Optional so that init() can build the fakes anew and cleanup() can drop them. The models are
  // locals of the tests and are therefore destroyed while the fakes still exist, which matters
  // because a scan model calls the service from its destructor.
  std::optional<mivo_test::FakeProtectionServices> m_fakes;

  mivo_test::FakeTaskManager& Tasks() { return *m_fakes->taskManager; }
  // Sets the state of the databases that the update rows turn into a result. The fake's mutex is
  // held for the write.
  void SetBases(std::uint32_t state) {
    std::lock_guard<std::mutex> lock(m_fakes->appInfo->mutex);
    m_fakes->appInfo->info.basesInfo.state = state;
  }
  void SetRollback(bool available) {
    std::lock_guard<std::mutex> lock(m_fakes->appInfo->mutex);
    m_fakes->appInfo->info.isRollbackAvailable = available;
  }
  // A model of the mode, loaded, with its first (reloading) tick done.
  std::unique_ptr<TaskListModel> Loaded(bool scan) {
    // The tick belongs here because a tick that reloads leaves queued changes waiting. With it
    // done and the clock still at 1000, the next tick in a test drains the queues instead.
    auto model = std::make_unique<TaskListModel>(&TestClock);
    model->setScanTasksMode(scan);
    model->updateTaskListInfo();
    return model;
  }

 private slots:
  void initTestCase() { vul::RegisterEventMetaType(); }
  void init() {
    g_now = 1000;
    m_fakes.emplace();
    // Tests change these records by position: tasks[0] is scan 2 and tasks[2] is update 6, so
    // further tasks have to be added at the end. Task 1 is of a type that neither page shows.
    Tasks().tasks = {MakeTask(2, u"Scan_My_Computer", u"ODS"), MakeTask(4, u"Critical_Areas_Scan", u"ODS"),
                     MakeTask(6, u"Update", u"Update"), MakeTask(1, u"File_Threat_Protection", u"OAS")};
    Tasks().statistics = {Statistic(2, u"Scan_My_Computer", 500, 0)};
    // State 1 leaves an update row without a result or an error, so tests that don't care about
    // the databases see a plain row.
    SetBases(1);
    m_fakes->Connect();
  }
  void cleanup() { m_fakes.reset(); }

  // One task record through the row builder: what the row's summary, result and lines become.
  void rowBuilder_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<quint32>("state");
    QTest::addColumn<bool>("scanMode");
    QTest::addColumn<int>("statistics");  // 0 none kept, 1 kept by the service, 2 unreadable, 3 in the record
    QTest::addColumn<qint64>("lastStart");
    QTest::addColumn<quint32>("bases");
    QTest::addColumn<QString>("summary");  // the start of the summary
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("isError");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("reportType");
    // No translator is installed in this test, so the expected texts are the bare message ids with
    // their context in front.
    const QString lastRun = "taskSummary-Last start time one";
    const QString never = "taskSummary-Never run";
    const QString running = "taskSummary-Running, started one";
    const QStringList counted{"tasklist-objects scanned: 500", "tasklist-threats detected: 0"};
    const QStringList threats{"tasklist-objects scanned: 7", "tasklist-threats detected: 1"};
    const QStringList unavailable{"tasklist-The previous start info is unavailable."};
    // Taken from the system clock, not from g_now. A last start of 0 in the rows below means that
    // the task has not run yet.
    const qint64 hourAgo = std::time(nullptr) - 3600;
    QTest::newRow("scan, stopped, statistics") << "ODS" << 6u << true << 1 << hourAgo << 1u << lastRun
                                               << "taskResult-Nothing detected" << false << counted << 11;
    // The service still keeps its record of 500 objects and no threats here, but the task brings
    // its own with 7 and 1. The expected lines show that the task's own record wins.
    QTest::newRow("scan, stopped, a threat in the record")
        << "ODS" << 6u << true << 3 << hourAgo << 1u << lastRun << "taskResult-Threat detected" << true << threats << 11;
    QTest::newRow("scan, never run, none kept") << "ODS" << 6u << true << 0 << qint64(0) << 1u << never << ""
                                                << false << unavailable << 11;
    // A failed read of the statistics doesn't fail the row: it gets the same line as a scan
    // without statistics, and no error mark.
    QTest::newRow("scan, unreadable") << "MemoryScan" << 3u << true << 2 << hourAgo << 1u << lastRun << "" << false
                                      << unavailable << 11;
    // Statistics exist, but while the scan runs they describe an earlier run, so neither a result
    // nor lines are shown.
    QTest::newRow("scan, running") << "ODS" << 1u << true << 1 << hourAgo << 1u << running << "" << false
                                   << QStringList() << 11;
    QTest::newRow("integrity check, unreadable: no line")
        << "ODFIM" << 6u << true << 2 << hourAgo << 1u << lastRun << "" << false << QStringList() << 13;
    QTest::newRow("container scan, statistics") << "ContainerScan" << 6u << true << 1 << hourAgo << 1u << lastRun
                                                << "taskResult-Nothing detected" << false << counted << 11;
    QTest::newRow("update, up to date") << "Update" << 6u << false << 0 << hourAgo << 1u << lastRun << "" << false
                                        << QStringList() << 12;
    QTest::newRow("update, not loaded") << "Update" << 6u << false << 0 << hourAgo << 0u << lastRun
                                        << "tasklist-AVBases are not loaded." << true << QStringList() << 12;
    // The result of an update row comes from the databases' state alone: an update that was never
    // run still reports them as out of date.
    QTest::newRow("update, out of date") << "Update" << 6u << false << 0 << qint64(0) << 2u << never
                                         << "tasklist-Databases are out of date." << true << QStringList() << 12;
    QTest::newRow("update, totally out of date") << "Update" << 5u << false << 0 << hourAgo << 3u << lastRun
                                                 << "tasklist-Databases are totally out of date." << true
                                                 << QStringList() << 12;
    QTest::newRow("update, state 4: an error without text")
        << "Update" << 6u << false << 0 << hourAgo << 4u << lastRun << "" << true << QStringList() << 12;
    // Databases state 2 would be an error for a stopped update, as two rows above show for other
    // states; while the update runs the row holds the judgement back.
    QTest::newRow("update, running") << "Update" << 1u << false << 0 << hourAgo << 2u << running << "" << false
                                     << QStringList() << 12;
    // Type and mode act separately. The type still gives report type 11, while the mode suppresses
    // the statistics lines, and databases state 2 is no error because this is not an update task.
    QTest::newRow("scan in update mode: no lines") << "ODS" << 6u << false << 1 << hourAgo << 2u << lastRun << ""
                                                   << false << QStringList() << 11;
  }

  void rowBuilder() {
    QFETCH(QString, type);
    QFETCH(quint32, state);
    QFETCH(bool, scanMode);
    QFETCH(int, statistics);
    QFETCH(qint64, lastStart);
    QFETCH(quint32, bases);
    SetBases(bases);
    // The fake is prepared before the model is made, because setScanTasksMode() already loads the
    // list and with it asks the service.
    if (statistics == 2) Tasks().statisticAnswer = oxa::errUnspecified;
    if (statistics == 0) Tasks().statistics.clear();
    TaskListModel model(&TestClock);
    model.setScanTasksMode(scanMode);
    // The record is made by hand and given straight to the builder, so state and start time come
    // from the table and not from the fake's task 2. The pointer from utf16() stays valid because
    // type outlives the call and isn't changed.
    vul::gui::TaskInfo task(MakeTask(2, u"Scan_My_Computer", reinterpret_cast<const char16_t*>(type.utf16())));
    task.state = state;
    task.lastStartTime = lastStart;
    if (statistics == 3) task.statistics = Statistic(2, u"Scan_My_Computer", 7, 1);
    const TaskListModel::OneTaskInfo row = model.ToOneTaskInfo(task);
    QFETCH(QString, summary);
    QVERIFY2(row.summary.startsWith(summary), qPrintable(row.summary));
    QTEST(row.resultInfo, "result");
    QTEST(row.resultIsError, "isError");
    QTEST(row.progressInfo, "lines");
    QTEST(static_cast<int>(row.taskReportType), "reportType");
    QCOMPARE(static_cast<int>(row.currentState), static_cast<int>(state));
    // The builder gives 0 even for a running task, since the record holds no progress. Keeping the
    // value a row has reached is the work of the reload and event paths, tested further down.
    QCOMPARE(row.progressValue, std::int8_t{0});
    // The type changes from row to row of the table and the name doesn't, so the type has no part
    // in choosing it.
    QCOMPARE(row.taskName, QString("reports-Scan my computer"));
  }

  void customScanNames_data() {
    QTest::addColumn<int>("scopes");
    QTest::addColumn<bool>("flag");
    QTest::addColumn<bool>("settings");
    QTest::addColumn<QString>("name");
    const std::string longPath = "/home/user/" + std::string(60, 'x') + "/file.bin";
    // The scope flag and the number of scopes pick the name. With the flag set, 0 scopes give the
    // plain text, 1 the text for one and 2 the text for many. With the flag clear the task's own
    // name is shown, and without settings the plain text.
    QTest::newRow("no settings") << 0 << false << false << "taskName-Custom scan";
    QTest::newRow("no scopes, flag set") << 0 << true << true << "taskName-Custom scan";
    QTest::newRow("no scopes, flag clear") << 0 << false << true << "Custom_40";
    QTest::newRow("scopes, flag clear") << 2 << false << true << "Custom_40";
    QTest::newRow("one scope") << 1 << true << true << "taskName-Custom scan of one";
    QTest::newRow("many scopes") << 2 << true << true << "taskName-Custom scan of many";
  }

  void customScanNames() {
    QFETCH(int, scopes);
    QFETCH(bool, flag);
    QFETCH(bool, settings);
    TaskListModel model(&TestClock);
    vul::gui::TaskInfo task(Temporary(40, u"Custom_40"));
    if (settings) {
      vul::OdsSettings ods;
      ods.scopeFlag = flag;
      // The scopes are all alike because just their number matters here. How a path gets into the
      // name is tested in the next case, which needs a real translation.
      for (int i = 0; i < scopes; ++i) ods.scanScopes.push_back(vul::OdsScanScope{oxa::types::string8_t("/tmp/a")});
      task.settings.assign(&ods, vul::OdsSettingsDescriptor(), TestGuiApp::Instance().allocator.get());
    }
    const TaskListModel::OneTaskInfo row = model.ToOneTaskInfo(task);
    QTEST(row.taskName, "name");
    // The buttons don't depend on how the name was found: a custom scan can be stopped but not
    // started from its row.
    QVERIFY(!row.showStartButton);
    QVERIFY(row.showStopButton);
  }

  // The lowest place marker takes the first scope, shortened to 50 characters.
  void customScanOfOneShortensItsPath() {
    // The path goes in at a place marker of the translated text. The bare message id has none, so
    // without the English translation the path would not show at all.
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral("en"), QStringLiteral(MIVO_QM_DIR)));
    QCoreApplication::installTranslator(&translator);
    TaskListModel model(&TestClock);
    vul::gui::TaskInfo task(Temporary(40, u"Custom_40"));
    vul::OdsSettings ods;
    ods.scopeFlag = true;
    // 11 + 60 + 9 characters make a path of 80, well over the limit of 50.
    const std::string path = "/home/user/" + std::string(60, 'x') + "/file.bin";
    ods.scanScopes.push_back(vul::OdsScanScope{oxa::types::string8_t(path.c_str())});
    task.settings.assign(&ods, vul::OdsSettingsDescriptor(), TestGuiApp::Instance().allocator.get());
    const QString shown = model.ToOneTaskInfo(task).taskName;
    // The text was fetched while the translation was installed. It is taken out before the
    // comparisons, because the other tests expect bare message ids.
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(shown, "Scan of " + QString::fromStdString(vul::tools::MakeShortPath(path, 50)));
    // Keeps the comparison above from passing on a path that was not shortened: with the 8
    // characters of "Scan of " a full path would give 88, while a shortened one stays below 80.
    QVERIFY(shown.size() < static_cast<int>(path.size()));
  }

  void aFullReloadOrdersAndSkips() {
    Tasks().tasks = {MakeTask(2, u"Scan_My_Computer", u"ODS"), Temporary(41, u"Custom_41"), MakeTask(3, u"Scan_File", u"ODS"),
                     MakeTask(19, u"Custom_Container_Scan", u"ContainerScan"), Temporary(45, u"Custom_45"),
                     MakeTask(18, u"Container_Scan", u"ContainerScan"), MakeTask(6, u"Update", u"Update")};
    // How the order comes about, going through the tasks by id: 2 is appended, 3 is skipped, 6
    // belongs to the other page, 18 is appended, 19 is skipped, then 41 goes to the front and 45
    // in front of it. That gives 45, 41, 2, 18.
    TaskListModel model(&TestClock);
    // The tester listens to the model's signals and checks after each that rows, indexes and
    // counts agree. It turns a wrong begin/end pair into a test failure, even where the test
    // itself looks just at the ids.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy modes(&model, &TaskListModel::scanTasksModeChanged);
    model.setScanTasksMode(true);
    // Temporary tasks first, the later listed on top; 3 and 19 never.
    QCOMPARE(Ids(model), QList<qulonglong>({45, 41, 2, 18}));
    // Setting the same mode again is not a no-op: it reloads and signals once more. Other tests
    // use this to force a full reload without moving the clock.
    model.setScanTasksMode(true);
    QCOMPARE(resets.count(), 2);
    QCOMPARE(modes.count(), 2);
    QCOMPARE(Ids(model), QList<qulonglong>({45, 41, 2, 18}));

    Tasks().tasks.clear();
    Tasks().statistics.clear();
    model.setScanTasksMode(true);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(resets.count(), 3);
    // In an empty model even row 0 gives an invalid index, and data() must answer that with an
    // invalid variant.
    QVERIFY(!model.data(model.index(0), TaskListModel::taskId).isValid());
  }

  void rolesAndBadIndexes() {
    auto model = Loaded(true);
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QHash<int, QByteArray> names = model->roleNames();
    // The roles run without a gap from 257, the first after Qt::UserRole, to 272, which makes 16.
    // Views bind to the names, so a role put in the middle would shift the ones behind it.
    QCOMPARE(names.size(), 16);
    QCOMPARE(names.value(257), QByteArray("taskName"));
    QCOMPARE(names.value(272), QByteArray("resultIsError"));
    QVERIFY(!model->data(model->index(0), 300).isValid());
    QVERIFY(!model->data(model->index(99), TaskListModel::taskName).isValid());
    QVERIFY(!model->data(QModelIndex(), TaskListModel::taskName).isValid());
    QCOMPARE(Role(*model, 0, TaskListModel::scheduleInfo).toString(), QString("6"));
    // The default update task is known to a model in scan mode too, though it has no row for it.
    QCOMPARE(model->defaultUpdateTaskId(), uchar(6));
  }

  // A progress event replaces the row at once; a state change waits for the tick and keeps it.
  void progressIsKeptByReloadsAndByStateChanges() {
    auto model = Loaded(true);
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The handler takes the row's state from the service, not from the progress event, which
    // carries none. The fake has to be changed before the event is sent.
    Tasks().tasks[0].state = 1;
    QCOMPARE(model->OnEvent(TaskEvent(47, 2, u"ODS", std::nullopt, 40u)), oxa::sOk);
    // The new row reaches the model by a queued call, so the test has to run the event loop until
    // it shows.
    QTRY_COMPARE(Role(*model, 0, TaskListModel::progressValue).toInt(), 40);
    QCOMPARE(Role(*model, 0, TaskListModel::currentState).toInt(), 1);
    // The reload builds its rows anew with progress 0. The 40 survives because the model carries
    // it over from the old row of a task that is still running.
    model->setScanTasksMode(true);
    QCOMPARE(Role(*model, 0, TaskListModel::progressValue).toInt(), 40);

    // Paused and resumed: the row keeps what it shows until the next progress event.
    Tasks().tasks[0].state = 3;
    QCOMPARE(model->OnEvent(TaskEvent(1, 2, u"ODS", 3u)), oxa::sOk);
    Tasks().tasks[0].state = 1;
    QCOMPARE(model->OnEvent(TaskEvent(1, 2, u"ODS", 1u)), oxa::sOk);
    // Two changes of one task are waiting and a tick applies one of them. State 3 therefore shows
    // first, although the service is already back at 1: each queued row keeps the state it had
    // when its event came.
    model->updateTaskListInfo();
    QCOMPARE(Role(*model, 0, TaskListModel::currentState).toInt(), 3);
    QCOMPARE(Role(*model, 0, TaskListModel::progressValue).toInt(), 40);
    model->updateTaskListInfo();
    QCOMPARE(Role(*model, 0, TaskListModel::currentState).toInt(), 1);
    QCOMPARE(Role(*model, 0, TaskListModel::progressValue).toInt(), 40);

    // Stopping and stopped say how far it came.
    Tasks().tasks[0].state = 5;
    model->OnEvent(TaskEvent(1, 2, u"ODS", 5u));
    model->updateTaskListInfo();
    // The value is 100 although the last progress event said 40: from the stopping state on, the
    // row shows a full bar. The full information waits for state 6.
    QCOMPARE(Role(*model, 0, TaskListModel::progressValue).toInt(), 100);
    QVERIFY(!Role(*model, 0, TaskListModel::showFullInfo).toBool());
    Tasks().tasks[0].state = 6;
    model->OnEvent(TaskEvent(1, 2, u"ODS", 6u));
    model->updateTaskListInfo();
    QCOMPARE(Role(*model, 0, TaskListModel::progressValue).toInt(), 100);
    QVERIFY(Role(*model, 0, TaskListModel::showFullInfo).toBool());
    // The next full reload lets the row fall back.
    g_now += 61;
    model->updateTaskListInfo();
    QVERIFY(!Role(*model, 0, TaskListModel::showFullInfo).toBool());
  }

  // A task that starts again after its run ended begins from 0, whether the page learns of it by
  // the state event or by a full reload; a run that goes on keeps its progress (above).
  void aNewRunStartsFromNothing_data() {
    QTest::addColumn<quint32>("state");  // the state the new run is first seen in
    QTest::addColumn<bool>("byReload");
    // States 0 and 1 both have to count as a new run when the row was last seen in state 6.
    // Otherwise a scan first seen as started would begin with the 100 of the run before.
    QTest::newRow("starting, by its event") << 0u << false;
    QTest::newRow("started, by its event") << 1u << false;
    QTest::newRow("started, by a reload") << 1u << true;
  }
  void aNewRunStartsFromNothing() {
    QFETCH(quint32, state);
    QFETCH(bool, byReload);
    auto model = Loaded(true);
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    Tasks().tasks[0].state = 1;
    QCOMPARE(model->OnEvent(TaskEvent(47, 2, u"ODS", std::nullopt, 60u)), oxa::sOk);
    QTRY_COMPARE(Role(*model, 0, TaskListModel::progressValue).toInt(), 60);
    Tasks().tasks[0].state = 6;
    QCOMPARE(model->OnEvent(TaskEvent(1, 2, u"ODS", 6u)), oxa::sOk);
    model->updateTaskListInfo();
    QCOMPARE(Role(*model, 0, TaskListModel::progressValue).toInt(), 100);

    Tasks().tasks[0].state = state;
    if (byReload) {
      // No event is sent on this path. The reload can tell a new run just by comparing the old
      // row, in state 6, with the new record, in state 1.
      g_now += 61;
    } else {
      QCOMPARE(model->OnEvent(TaskEvent(1, 2, u"ODS", state)), oxa::sOk);
    }
    model->updateTaskListInfo();
    QCOMPARE(Role(*model, 0, TaskListModel::currentState).toUInt(), state);
    QCOMPARE(Role(*model, 0, TaskListModel::progressValue).toInt(), 0);
  }

  // A lookup that the client fails with 1 (it finds two records of the id, here) builds no row: the
  // rows stay as they are, and no nameless row of id 0 comes in.
  void aLookupFailedWithOneBuildsNoRow_data() {
    QTest::addColumn<quint32>("type");
    QTest::addColumn<qulonglong>("id");
    QTest::newRow("progress") << 47u << qulonglong{2};
    QTest::newRow("state change") << 1u << qulonglong{2};
    QTest::newRow("creation") << 4u << qulonglong{50};
    QTest::newRow("deletion of a custom scan") << 5u << qulonglong{40};
  }
  void aLookupFailedWithOneBuildsNoRow() {
    QFETCH(quint32, type);
    QFETCH(qulonglong, id);
    // Added once before loading, so that scan 40 has an ordinary row. The second records that
    // spoil the lookup come after the list has been read.
    Tasks().tasks.push_back(Temporary(40, u"Custom_40"));
    auto model = Loaded(true);
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Id and name together make a snapshot in which a row built from an empty record would stand
    // out, as id 0 with nothing behind it.
    const auto shown = [&] {
      QStringList rows;
      for (int row = 0; row < model->rowCount(); ++row)
        rows << Role(*model, row, TaskListModel::taskId).toString() + " " +
                    Role(*model, row, TaskListModel::taskName).toString();
      return rows;
    };
    const QStringList before = shown();
    // Now 2, 40 and 50 are each there twice, so a lookup by any of these ids finds two records.
    // For 50 both are new, since a created task must not have a row yet.
    Tasks().tasks.push_back(MakeTask(2, u"Scan_My_Computer", u"ODS"));
    Tasks().tasks.push_back(Temporary(40, u"Custom_40"));
    Tasks().tasks.push_back(Temporary(50, u"Custom_50"));
    Tasks().tasks.push_back(Temporary(50, u"Custom_50"));

    const std::optional<std::uint32_t> progress = type == 47 ? std::optional<std::uint32_t>(30u) : std::nullopt;
    const std::optional<std::uint32_t> state = type == 1 ? std::optional<std::uint32_t>(1u) : std::nullopt;
    const result_t handled = model->OnEvent(TaskEvent(type, id, u"ODS", state, progress));
    QCoreApplication::processEvents();  // a progress row comes by a queued call
    // The clock has not moved, so this tick drains the queues and doesn't reload. A reload would
    // read the doubled list and hide what the handlers did.
    model->updateTaskListInfo();
    QCOMPARE(shown(), before);
    // The deletion handler only queues the id; the drain reads the custom scan again.
    if (type != 5) QCOMPARE(handled, oxa::errUnspecified);
  }

  // The progress row replaces the whole row, state and buttons included: the page must hear of
  // every role, not only of the progress and the texts.
  void aProgressRowSignalsEveryRole() {
    auto model = Loaded(true);
    // Made after loading, so that the one change counted below is the progress row.
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    Tasks().tasks[0].state = 1;
    model->OnEvent(TaskEvent(47, 2, u"ODS", std::nullopt, 10u));
    QTRY_COMPARE(changed.count(), 1);
    // The third argument of dataChanged is the list of roles. In Qt an empty list means that all
    // of them may have changed, so both an empty list and one that names the state are accepted.
    const QVector<int> roles = changed.at(0).at(2).value<QVector<int>>();
    QVERIFY2(roles.isEmpty() || roles.contains(TaskListModel::currentState), "the state's role was not signalled");
    QCOMPARE(Role(*model, 0, TaskListModel::currentState).toInt(), 1);
  }

  void progressEventsBelongToTheirPage() {
    auto scan = Loaded(true);
    auto update = Loaded(false);
    QSignalSpy scanChanged(scan.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy updateChanged(update.get(), &QAbstractItemModel::dataChanged);
    // Loading has called the service already; the log is emptied so that the count below covers
    // just the three events that must be dropped unread.
    Tasks().ClearCalls();
    // An event of the other page's kind is answered with success and has no effect. One of the own
    // kind for a task without a row gives 1, and one without its progress field gives
    // errUnspecified.
    QCOMPARE(scan->OnEvent(TaskEvent(42, 6, u"Update", std::nullopt, 30u)), oxa::sOk);
    QCOMPARE(update->OnEvent(TaskEvent(47, 2, u"ODS", std::nullopt, 30u)), oxa::sOk);
    // A task without a row: dropped without reading it.
    QCOMPARE(scan->OnEvent(TaskEvent(47, 77, u"ODS", std::nullopt, 30u)), 1);
    QCOMPARE(Tasks().CountCalls("GetTaskList"), 0);
    QCOMPARE(scan->OnEvent(TaskEvent(47, 2, u"ODS")), oxa::errUnspecified);
    QCOMPARE(update->OnEvent(TaskEvent(42, 6, u"Update", std::nullopt, 30u)), oxa::sOk);
    // This wait also makes the next check mean something: it runs the event loop, so a row wrongly
    // queued for the scan page before would have arrived by then.
    QTRY_COMPARE(updateChanged.count(), 1);
    QCOMPARE(scanChanged.count(), 0);
    QCOMPARE(Role(*update, 0, TaskListModel::progressValue).toInt(), 30);
  }

  void threeChangesAreAppliedAtThreeTicksOldestFirst() {
    auto model = Loaded(false);
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The three events come with no tick between them. None may be merged or overwritten by a
    // later one, so the fake takes on each state before its event and each queued row keeps its
    // own.
    for (std::uint32_t state : {0u, 1u, 5u}) {
      Tasks().tasks[2].state = state;
      QCOMPARE(model->OnEvent(TaskEvent(1, 6, u"Update", state)), oxa::sOk);
    }
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    for (int expected : {0, 1, 5}) {
      model->updateTaskListInfo();
      QCOMPARE(Role(*model, 0, TaskListModel::currentState).toInt(), expected);
    }
    QCOMPARE(changed.count(), 3);
    // A fourth tick finds the queue empty and must not signal anything.
    model->updateTaskListInfo();
    QCOMPARE(changed.count(), 3);
  }

  // An event without a task type counts as the page's; one of another page's type does not.
  void eventsOfThePage() {
    auto model = Loaded(true);
    // Added after loading, so that row 30 can come just by its creation event, the one without a
    // task type.
    Tasks().tasks.push_back(MakeTask(30, u"Memory", u"MemoryScan"));
    QCOMPARE(model->OnEvent(TaskEvent(4, 30, nullptr)), oxa::sOk);
    // Events of types that this page doesn't show are accepted and dropped. An unknown id of a
    // fitting type fails in the lookup, a state change without a state gives errUnspecified, and
    // an event type the model doesn't handle gives 1.
    QCOMPARE(model->OnEvent(TaskEvent(4, 6, u"Update")), oxa::sOk);
    QCOMPARE(model->OnEvent(TaskEvent(4, 1, u"OAS")), oxa::sOk);
    QCOMPARE(model->OnEvent(TaskEvent(4, 77, u"ODS")), oxa::errAccessDenied);
    QCOMPARE(model->OnEvent(TaskEvent(1, 2, u"ODS")), oxa::errUnspecified);
    QCOMPARE(model->OnEvent(TaskEvent(23, 0, nullptr)), oxa::sOk);
    QCOMPARE(model->OnEvent(TaskEvent(99, 2, u"ODS")), 1);
    model->updateTaskListInfo();
    QCOMPARE(Ids(*model), QList<qulonglong>({2, 4, 30}));
    // The missing type is not refused but leaves a line in the log.
    QVERIFY(mivo_test::CountLines("there is no field TaskType") >= 1);
  }

  void insertionPlaces() {
    Tasks().tasks = {Temporary(48, u"Custom_48"), Temporary(40, u"Custom_40"), MakeTask(2, u"Scan_My_Computer", u"ODS"),
                     MakeTask(18, u"Container_Scan", u"ContainerScan")};
    auto model = Loaded(true);
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The client's list comes sorted by id; the reload puts the later temporary task on top, and the
    // adds keep the higher ids above.
    QCOMPARE(Ids(*model), QList<qulonglong>({48, 40, 2, 18}));
    Tasks().tasks.push_back(Temporary(50, u"Custom_50"));
    Tasks().tasks.push_back(Temporary(45, u"Custom_45"));
    Tasks().tasks.push_back(MakeTask(4, u"Critical_Areas_Scan", u"ODS"));
    Tasks().tasks.push_back(MakeTask(20, u"Memory", u"MemoryScan"));
    Tasks().tasks.push_back(MakeTask(3, u"Scan_File", u"ODS"));
    QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
    // All the events say ODS, even for the MemoryScan task 20: the type in the event decides
    // whether it concerns this page, while the row is built from the task's record.
    for (std::uint64_t id : {50, 45, 4, 20, 3}) model->OnEvent(TaskEvent(4, id, u"ODS"));
    // One tick is enough for all of them, because the limit of one change counts per task and
    // these are different tasks.
    model->updateTaskListInfo();
    // 50 goes above 48, 45 between 48 and 40, 4 between 2 and 18, and 20 to the end. Task 3 is
    // left out by this path as it is by a full reload, so four rows are inserted for five events.
    QCOMPARE(Ids(*model), QList<qulonglong>({50, 48, 45, 40, 2, 4, 18, 20}));
    QCOMPARE(inserted.count(), 4);
  }

  // A row queued as created before a full reload brought it is not listed twice.
  void anAddAfterAReloadReplacesTheRow() {
    auto model = Loaded(true);
    Tasks().tasks.push_back(MakeTask(18, u"Container_Scan", u"ContainerScan"));
    QCOMPARE(model->OnEvent(TaskEvent(4, 18, u"ContainerScan")), oxa::sOk);
    g_now += 61;
    model->updateTaskListInfo();  // reloads: the queued add waits
    QCOMPARE(Ids(*model), QList<qulonglong>({2, 4, 18}));
    // The next tick takes the waiting add along with this change. It finds 18 among the rows that
    // the reload brought and replaces that row instead of inserting a second.
    model->OnEvent(TaskEvent(1, 2, u"ODS", 6u));
    model->updateTaskListInfo();
    QCOMPARE(Ids(*model), QList<qulonglong>({2, 4, 18}));
  }

  void theReloadRuleCountsOnTheGivenClock() {
    auto model = Loaded(true);
    Tasks().ClearCalls();
    // At exactly 60 seconds no reload is due; the 61st brings it. The wait then starts over from
    // that reload, at 1061, so another 30 seconds do nothing.
    g_now += 60;
    model->updateTaskListInfo();
    QCOMPARE(Tasks().CountCalls("GetTaskList"), 0);
    g_now += 1;
    model->updateTaskListInfo();
    QCOMPARE(Tasks().CountCalls("GetTaskList"), 1);
    g_now += 30;
    model->updateTaskListInfo();
    QCOMPARE(Tasks().CountCalls("GetTaskList"), 1);
  }

  void aDeletedCustomScanStaysAsItsStatistics() {
    Tasks().tasks.push_back(Temporary(40, u"Custom_40"));
    Tasks().tasks.push_back(Temporary(41, u"Custom_41"));
    Tasks().tasks.back().taskType = u"MemoryScan";
    auto model = Loaded(true);
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(Ids(*model), QList<qulonglong>({41, 40, 2, 4}));
    // The service deletes both; the custom scan leaves its statistics.
    Tasks().tasks.erase(Tasks().tasks.begin() + 4, Tasks().tasks.end());
    // Just 40 leaves a temporary record. When its deletion is drained the row is built again from
    // this record and keeps its place on top, while the row of 41 goes away.
    Tasks().statistics.push_back(Statistic(40, u"Custom_40", 12, 1, true));
    model->OnEvent(TaskEvent(5, 40, u"ODS"));
    model->OnEvent(TaskEvent(5, 41, u"MemoryScan"));
    // A deletion for an id without a row must pass without an effect on the others.
    model->OnEvent(TaskEvent(5, 77, u"ODS"));
    model->updateTaskListInfo();
    QCOMPARE(Ids(*model), QList<qulonglong>({40, 2, 4}));
    QCOMPARE(Role(*model, 0, TaskListModel::progressInfo).toStringList(),
             QStringList({"tasklist-objects scanned: 12", "tasklist-threats detected: 1"}));
    QVERIFY(!Role(*model, 0, TaskListModel::cannotBeDeleted).toBool());

    // The user deletes what is left: at once, for a row without a task.
    QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);
    // Scan 40 exists just as statistics, so no deletion event will come for it. The model
    // therefore deletes the record and takes the row out itself, without a tick.
    model->deleteTask(40);
    QCOMPARE(Ids(*model), QList<qulonglong>({2, 4}));
    QCOMPARE(removed.count(), 1);
    QCOMPARE(Tasks().CountCalls("DeleteStatistic Custom_40"), 1);
    // A row with a task waits for the service's event.
    model->deleteTask(2);
    QCOMPARE(Tasks().CountCalls("DeleteTask Scan_My_Computer"), 1);
    // An id without a row is ignored. The comparison after it also shows that row 2 is still
    // there, although its deletion was asked for above.
    model->deleteTask(99);
    QCOMPARE(Ids(*model), QList<qulonglong>({2, 4}));
  }

  void commandsAndTheRollback() {
    SetRollback(true);
    auto model = Loaded(false);
    QSignalSpy rollback(model.get(), &TaskListModel::isRollbackAvailableChanged);
    QVERIFY(model->isRollbackAvailable());
    model->startTask(6);
    model->stopTask(6);
    model->pauseTask(6);
    model->resumeTask(6);
    model->rollbackUpdate();
    // Each command has to reach the service exactly once. The rollback is started by its name, the
    // others by the id of the row.
    for (const char* call : {"StartTask 6", "StopTask 6", "PauseTask 6", "ResumeTask 6", "StartTask Rollback"})
      QVERIFY2(Tasks().CountCalls(call) == 1, call);
    // A refused start ends as a line in the log: the exception stays inside the model, because
    // startTask() is called from the interface and gives no answer.
    Tasks().commandAnswers["StartTask"] = oxa::errAccessDenied;
    model->startTask(6);
    QVERIFY(mivo_test::CountLines("cannot start task: CheckResultFailedException") >= 1);
    // The rollback's availability follows the ticks that apply changes.
    SetRollback(false);
    // Nothing is queued, so this tick doesn't look at the rollback and the old value stays. The
    // next one applies a change, reads the availability again and signals the difference.
    model->updateTaskListInfo();
    QCOMPARE(rollback.count(), 0);
    model->OnEvent(TaskEvent(1, 6, u"Update", 6u));
    model->updateTaskListInfo();
    QCOMPARE(rollback.count(), 1);
    QVERIFY(!model->isRollbackAvailable());
  }

  // Events come on the events thread; everything the model signals comes on the GUI thread.
  void everySignalOnTheGuiThread() {
    auto model = Loaded(true);
    std::set<QThread*> threads;
    std::atomic<int> signalCount{0};
    auto record = [&] {
      threads.insert(QThread::currentThread());
      ++signalCount;
    };
    // Direct connections run the recorder in the thread that emits. With the default kind a signal
    // from the events thread would be handed to this object's thread first, and the check could
    // not fail.
    connect(model.get(), &QAbstractItemModel::dataChanged, this, record, Qt::DirectConnection);
    connect(model.get(), &QAbstractItemModel::rowsInserted, this, record, Qt::DirectConnection);
    connect(model.get(), &QAbstractItemModel::rowsRemoved, this, record, Qt::DirectConnection);
    Tasks().tasks.push_back(MakeTask(20, u"Memory", u"MemoryScan"));
    std::thread service([&] {
      m_fakes->subscriber->Deliver(TaskEvent(4, 20, u"MemoryScan"));
      m_fakes->subscriber->Deliver(TaskEvent(47, 2, u"ODS", std::nullopt, 50u));
    });
    // Both events are handed over before the checks begin, so what is left to wait for is the
    // event loop and the ticks.
    service.join();
    QTRY_VERIFY(Role(*model, RowOf(*model, 2), TaskListModel::progressValue).toInt() == 50);
    // The created row needs a tick to come in, so the expression ticks at every try before it
    // looks for the row.
    QTRY_VERIFY_WITH_TIMEOUT((model->updateTaskListInfo(), RowOf(*model, 20) >= 0), 5000);
    // At least the insertion and the progress change must have been recorded; otherwise the
    // comparison of threads below would prove little.
    QVERIFY(signalCount.load() >= 2);
    QCOMPARE(threads, std::set<QThread*>({QThread::currentThread()}));
  }

  void closingTheScanPageDeletesWhatCustomScansLeft() {
    // Temporary records without a task behind them. A scan model lists them as rows and asks the
    // service to delete them when it is destroyed.
    Tasks().statistics.push_back(Statistic(40, u"Custom_40", 12, 1, true));
    Tasks().statistics.push_back(Statistic(41, u"Custom_41", 12, 1, true));
    {
      // The inner scope ends the model's life at once. An update page has to leave the scans'
      // records alone.
      auto update = Loaded(false);
    }
    QCOMPARE(Tasks().CountCalls("DeleteStatistic"), 0);
    {
      auto scan = Loaded(true);
      QCOMPARE(Ids(*scan), QList<qulonglong>({41, 40, 2, 4}));
      // One that the service refuses does not keep the next.
      Tasks().deleteStatisticAnswer = oxa::errAccessDenied;
    }
    QCOMPARE(Tasks().CountCalls("DeleteStatistic Custom_40"), 1);
    QCOMPARE(Tasks().CountCalls("DeleteStatistic Custom_41"), 1);
    QVERIFY(mivo_test::CountLines("Cannot delete task statistics of task Custom_40 (40)") >= 1);
  }

  void withoutAConnectionNothingEscapes() {
    auto model = Loaded(true);
    // The connection goes away under a loaded model. Every call that follows would need the
    // service and must come back without an exception; the event handler reports its failure as 1.
    TestGuiApp::Instance().SetProductConnection(nullptr);
    model->setScanTasksMode(true);
    model->updateTaskListInfo();
    model->startTask(2);
    model->deleteTask(2);
    QCOMPARE(model->OnEvent(TaskEvent(1, 2, u"ODS", 1u)), 1);
    QVERIFY(model->rowCount() >= 0);
  }
};

// The test class with Q_OBJECT is declared in a .cpp, so the code that moc makes for it has to be
// included here, after the class.
MIVO_GUI_TEST_MAIN(TaskListModelTest)
#include "tasklist_model_qtest.moc"
