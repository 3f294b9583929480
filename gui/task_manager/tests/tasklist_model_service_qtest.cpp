// The task list model against the stand-in service over its socket: a scan started from the model
// runs, its progress rises and its result appears on the row; stop and delete; tasks that another
// program creates and the service deletes come and go; finished custom scans stay as their
// statistics, and closing the scan page deletes only what belongs to this user; the service's
// refusals whatever the page offers; and the service dropping and coming back.
#include <unistd.h>

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonObject>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include <atomic>

#include "gui/common/product_connection.h"
#include "gui/common/tests/standin_fixture.h"
#include "gui/common/tests/test_gui_app.h"
#include "gui/task_manager/tasklist_model.h"
#include "vul_utils/event.h"

using mivo_test::TestGuiApp;
using vul::gui::TaskListModel;

namespace {

constexpr int kFollowsMs = 10000;

std::atomic<std::int64_t> g_now{1000};
std::int64_t TestClock() { return g_now.load(); }

// Scans and the update; statistics of the full scan, and of two finished custom scans: another
// user's (the lower id, listed first) and this user's.
QString World() {
  return QString(R"({"cmd": "set-tasks", "taskManager": {"runSeconds": 2,
  "tasks": [
    {"id": 2, "name": "Scan_My_Computer", "type": "ODS", "state": 6, "lastStartTime": "now-2h",
     "runResult": [900, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0]},
    {"id": 4, "name": "Critical_Areas_Scan", "type": "ODS", "state": 6},
    {"id": 6, "name": "Update", "type": "Update", "state": 6}],
  "statistics": [
    {"id": 2, "name": "Scan_My_Computer", "type": "ODS", "time": "now-2h", "counters": [500, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]},
    {"id": 40, "name": "Custom_40", "type": "ODS", "time": "now-1h", "temporary": true, "owner": %1,
     "counters": [10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]},
    {"id": 41, "name": "Custom_41", "type": "ODS", "time": "now-1h", "temporary": true, "owner": %2,
     "counters": [11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]}]}})")
      .arg(getuid() + 1)
      .arg(getuid());
}

QList<qulonglong> Ids(const TaskListModel& model) {
  QList<qulonglong> ids;
  for (int row = 0; row < model.rowCount(); ++row)
    ids << model.data(model.index(row), TaskListModel::taskId).toULongLong();
  return ids;
}

QVariant Role(const TaskListModel& model, qulonglong id, int role) {
  const int row = Ids(model).indexOf(id);
  return row < 0 ? QVariant() : model.data(model.index(row), role);
}

}  // namespace

class TaskListModelServiceTest : public QObject {
  Q_OBJECT

 private:
  mivo_test::StandinFixture m_service;

  bool Control(const QStringList& arguments) { return m_service.Control(arguments); }
  bool Send(const QString& request) { return m_service.Send(request).value("ok").toBool(); }
  // The results of the journal's calls of one operation, in order.
  QStringList Results(const QString& call) {
    QStringList results;
    for (const QJsonValue& entry : m_service.Command({"journal"}).value("journal").toArray())
      if (entry.toObject().value("call").toString() == call) results << entry.toObject().value("result").toString();
    return results;
  }
  QStringList StatisticNames() {
    QStringList names;
    const QJsonArray kept = m_service.Command({"status"})
                                .value("world").toObject().value("taskManager").toObject().value("statistics").toArray();
    for (const QJsonValue& statistic : kept) names << statistic.toObject().value("name").toString();
    return names;
  }
  // A model of the scan page, ticking on its own timer on the test's clock.
  std::unique_ptr<TaskListModel> ScanPage() {
    auto model = std::make_unique<TaskListModel>(&TestClock);
    model->setScanTasksMode(true);
    return model;
  }

 private slots:
  void initTestCase() {
    vul::RegisterEventMetaType();
    QVERIFY2(m_service.Start(), qPrintable(m_service.Error()));
  }
  void cleanupTestCase() { m_service.Stop(); }
  void init() {
    g_now = 1000;
    QVERIFY(Control({"reset"}));
    QVERIFY(Send(World()));
    QVERIFY(Control({"set-role", "1"}));
    QVERIFY(m_service.Connect()->isConnectedToProduct());
  }
  void cleanup() { TestGuiApp::Instance().SetProductConnection(nullptr); }

  void aStartedScanRunsAndShowsItsResult() {
    auto model = ScanPage();
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(Ids(*model), QList<qulonglong>({41, 40, 2, 4}));
    QCOMPARE(Role(*model, 2, TaskListModel::progressInfo).toStringList().value(0),
             QString("tasklist-objects scanned: 500"));
    model->startTask(2);
    QCOMPARE(Results("IVulTaskManager.StartTask"), QStringList({"0x00000000"}));
    QTRY_COMPARE_WITH_TIMEOUT(Role(*model, 2, TaskListModel::currentState).toInt(), 1, kFollowsMs);
    QTRY_VERIFY_WITH_TIMEOUT(Role(*model, 2, TaskListModel::progressValue).toInt() > 0, kFollowsMs);
    QVERIFY(Role(*model, 2, TaskListModel::summary).toString().startsWith("taskSummary-Running, started one"));
    QTRY_COMPARE_WITH_TIMEOUT(Role(*model, 2, TaskListModel::currentState).toInt(), 6, kFollowsMs);
    QCOMPARE(Role(*model, 2, TaskListModel::progressValue).toInt(), 100);
    QVERIFY(Role(*model, 2, TaskListModel::showFullInfo).toBool());
    QCOMPARE(Role(*model, 2, TaskListModel::progressInfo).toStringList(),
             QStringList({"tasklist-objects scanned: 900", "tasklist-threats detected: 1"}));
    QCOMPARE(Role(*model, 2, TaskListModel::resultInfo).toString(), QString("taskResult-Threat detected"));
    QVERIFY(Role(*model, 2, TaskListModel::resultIsError).toBool());
  }

  void stopAndDelete() {
    QVERIFY(Send(R"({"cmd": "set-tasks", "taskManager": {"runSeconds": 0}})"));
    auto model = ScanPage();
    model->startTask(4);
    QTRY_COMPARE_WITH_TIMEOUT(Role(*model, 4, TaskListModel::currentState).toInt(), 1, kFollowsMs);
    model->stopTask(4);
    QTRY_COMPARE_WITH_TIMEOUT(Role(*model, 4, TaskListModel::currentState).toInt(), 6, kFollowsMs);
    // A predefined task stays whatever the page asks.
    model->deleteTask(4);
    QCOMPARE(Results("IVulTaskManager.DeleteTask"), QStringList({"0x80000045"}));
    QCOMPARE(Ids(*model), QList<qulonglong>({41, 40, 2, 4}));
    // What a finished custom scan of this user left goes at once.
    model->deleteTask(41);
    QCOMPARE(Ids(*model), QList<qulonglong>({40, 2, 4}));
    QCOMPARE(StatisticNames(), QStringList({"Scan_My_Computer", "Custom_40"}));
  }

  // The update page's rollback: once it has run to its end the service can roll back no more, and
  // the page says so at the next tick, not only at the reload a minute later (the test's clock
  // stands still: no reload comes).
  void aRollbackRunToItsEndEndsTheRollbackLink() {
    QVERIFY(Send(R"({"cmd": "set-tasks", "taskManager": {"runSeconds": 1,
        "tasks": [{"id": 6, "name": "Update", "type": "Update", "state": 6},
                  {"id": 7, "name": "Rollback", "type": "Rollback", "state": 6}]}})"));
    QVERIFY(Send(R"({"cmd": "set-app-info", "appInfo": {"rollbackAvailable": true}})"));
    TaskListModel model(&TestClock);
    model.setScanTasksMode(false);
    QVERIFY(model.isRollbackAvailable());
    QCOMPARE(Ids(model), QList<qulonglong>({6}));
    QSignalSpy changed(&model, &TaskListModel::isRollbackAvailableChanged);
    model.rollbackUpdate();
    QCOMPARE(Results("IVulTaskManager.StartTask"), QStringList({"0x00000000"}));
    QTRY_VERIFY_WITH_TIMEOUT(!model.isRollbackAvailable(), kFollowsMs);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(Ids(model), QList<qulonglong>({6}));
  }

  // Another program makes a custom scan for this user and another a memory scan; both run to their
  // end, and the service deletes them: the custom scan stays as its statistics, the other goes.
  void tasksOfOtherProgramsComeAndGo() {
    QVERIFY(Send(R"({"cmd": "set-tasks", "taskManager": {"runSeconds": 4}})"));
    auto model = ScanPage();
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(m_service.Send(QString(R"({"cmd": "add-task", "start": true, "uid": %1, "task": {"id": 50,
        "name": "Custom_50", "type": "ODS", "temporary": true, "owner": %1}})").arg(getuid())).value("ok").toBool());
    QVERIFY(Send(R"({"cmd": "add-task", "start": true, "uid": 0, "task": {"id": 51, "name": "Memory_51",
        "type": "MemoryScan", "temporary": true}})"));
    QTRY_COMPARE_WITH_TIMEOUT(Ids(*model), QList<qulonglong>({51, 50, 41, 40, 2, 4}), kFollowsMs);
    QVERIFY(!Role(*model, 50, TaskListModel::showStartButton).toBool());
    QCOMPARE(Role(*model, 50, TaskListModel::taskName).toString(), QString("taskName-Custom scan"));
    QTRY_COMPARE_WITH_TIMEOUT(Ids(*model), QList<qulonglong>({50, 41, 40, 2, 4}), kFollowsMs);
    QTRY_COMPARE_WITH_TIMEOUT(Role(*model, 50, TaskListModel::progressInfo).toStringList().value(0),
                              QString("tasklist-objects scanned: 1250"), kFollowsMs);
    QVERIFY(!Role(*model, 50, TaskListModel::cannotBeDeleted).toBool());
    QVERIFY(StatisticNames().contains("Custom_50"));
  }

  // Closing the scan page deletes what finished custom scans left, but the service keeps another
  // user's: an administrator's page must not take their results away. One refusal does not stop
  // the others.
  void closingTheScanPageDeletesOnlyThisUsersCustomScans() {
    {
      auto update = std::make_unique<TaskListModel>(&TestClock);
      update->setScanTasksMode(false);
    }
    QCOMPARE(Results("IVulTaskManager.DeleteStatistic").size(), 0);
    {
      auto model = ScanPage();
      QCOMPARE(Ids(*model), QList<qulonglong>({41, 40, 2, 4}));
    }
    QCOMPARE(Results("IVulTaskManager.DeleteStatistic"), QStringList({"0x80000045", "0x00000000"}));
    QCOMPARE(StatisticNames(), QStringList({"Scan_My_Computer", "Custom_40"}));
  }

  // The page offers an auditor the delete area; the service refuses.
  void theServiceRefusesAnAuditor() {
    QVERIFY(Control({"set-role", "4"}));
    QVERIFY(m_service.Connect()->isConnectedToProduct());
    auto model = ScanPage();
    model->deleteTask(41);
    model->startTask(2);
    QCOMPARE(Results("IVulTaskManager.DeleteStatistic"), QStringList({"0x80000045"}));
    QCOMPARE(Results("IVulTaskManager.StartTask"), QStringList({"0x80000045"}));
    QCOMPARE(Ids(*model), QList<qulonglong>({41, 40, 2, 4}));
  }

  void theServiceDroppingAndComingBack() {
    auto model = ScanPage();
    model->updateTaskListInfo();
    QVERIFY(Control({"hang"}));
    g_now += 61;
    QElapsedTimer held;
    held.start();
    model->updateTaskListInfo();
    // The call's deadline keeps the window alive; the rows stay as they were.
    QVERIFY2(held.elapsed() < 2000, qPrintable(QString::number(held.elapsed())));
    QCOMPARE(Ids(*model), QList<qulonglong>({41, 40, 2, 4}));
    QVERIFY(Control({"resume"}));
    QVERIFY(Control({"drop"}));
    QVERIFY(Send(R"({"cmd": "set-task-state", "id": 4, "state": 1, "event": false})"));
    // Back: the next full reload shows what changed meanwhile.
    QVERIFY(m_service.Connect()->isConnectedToProduct());
    QTRY_VERIFY_WITH_TIMEOUT((g_now += 61, model->updateTaskListInfo(),
                              Role(*model, 4, TaskListModel::currentState).toInt() == 1),
                             kFollowsMs);
  }
};

MIVO_GUI_TEST_MAIN(TaskListModelServiceTest)
#include "tasklist_model_service_qtest.moc"
