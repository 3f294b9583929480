// The protection-state model against the stand-in service over its socket, through the program's
// own remote client: issues that follow what changes at the service within a tick, the page's
// actions changing the service's state (the update, file threat protection, the full scan) and the
// rows following it, the service refusing what the user may not do, a first read that fails showing
// the defaults, and a task manager that stops answering keeping only its own issues.
#include <QAbstractItemModelTester>
#include <QStringList>
#include <QtTest>

#include "gui/common/product_connection.h"
#include "gui/common/tests/standin_fixture.h"
#include "gui/common/tests/test_gui_app.h"
#include "gui/protection_info/protection_state_model.h"
#include "vul_utils/event.h"

using mivo_test::TestGuiApp;
using vul::gui::ProtectionStateModel;

namespace {

// Long enough for a tick and a refresh in the sanitizer build; the rows usually follow in about a
// second.
constexpr int kFollowsMs = 20000;

const char* const kTasks = R"({"cmd": "set-tasks", "taskManager": {
  "tasks": [
    {"id": 1, "name": "File_Threat_Protection", "type": "OAS", "state": 1},
    {"id": 2, "name": "Scan_My_Computer", "type": "ODS", "state": 6},
    {"id": 6, "name": "Update", "type": "Update", "state": 6}
  ]}})";

// The ids of the rows, in order.
QList<int> Ids(const ProtectionStateModel& model) {
  QList<int> ids;
  for (int row = 0; row < model.rowCount(); ++row)
    ids << model.data(model.index(row), ProtectionStateModel::issueId).toInt();
  return ids;
}

}  // namespace

class ProtectionStateServiceTest : public QObject {
  Q_OBJECT

 private:
  mivo_test::StandinFixture m_service;

  bool Control(const QStringList& arguments) { return m_service.Control(arguments); }
  bool Send(const char* request) { return Control({"send", request}); }
  // The state of a task at the service, -1 without that task.
  int TaskState(int id) {
    const QJsonObject status = m_service.Command({"status"});
    for (const QJsonValue& task :
         status.value("world").toObject().value("taskManager").toObject().value("tasks").toArray())
      if (task.toObject().value("id").toInt() == id) return task.toObject().value("state").toInt();
    return -1;
  }
  // How many calls the service journaled under that name.
  int Calls(const QString& call) {
    int count = 0;
    for (const QJsonValue& entry : m_service.Command({"journal"}).value("journal").toArray())
      if (entry.toObject().value("call").toString() == call) ++count;
    return count;
  }

 private slots:
  void initTestCase() {
    vul::RegisterEventMetaType();
    QVERIFY2(m_service.Start(), qPrintable(m_service.Error()));
  }
  void cleanupTestCase() { m_service.Stop(); }
  void init() {
    QVERIFY(Control({"reset"}));
    QVERIFY(Send(kTasks));
    QVERIFY(Control({"set-role", "1"}));
    QVERIFY(m_service.Connect()->isConnectedToProduct());
  }
  void cleanup() { TestGuiApp::Instance().SetProductConnection(nullptr); }

  // The databases go out of date, the update is started from the model, and it runs to its end.
  void theUpdateResolvesTheDatabasesIssue() {
    ProtectionStateModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), 0);

    QVERIFY(Send(R"({"cmd": "set-app-info", "appInfo": {"basesState": 2}, "event": 34})"));
    QTRY_COMPARE_WITH_TIMEOUT(Ids(model), QList<int>({1}), kFollowsMs);
    QVERIFY(model.data(model.index(0), ProtectionStateModel::available).toBool());

    model.startTask("Update");
    QTRY_COMPARE_WITH_TIMEOUT(Ids(model), QList<int>({2}), kFollowsMs);
    QCOMPARE(model.data(model.index(0), ProtectionStateModel::taskName).toString(), QString("Update"));

    QVERIFY(Send(R"({"cmd": "set-task-state", "id": 6, "state": 6})"));
    QTRY_COMPARE_WITH_TIMEOUT(model.rowCount(), 0, kFollowsMs);
  }

  void aStoppedUpdateLeavesTheDatabasesOutOfDate() {
    QVERIFY(Send(R"({"cmd": "set-app-info", "appInfo": {"basesState": 3}})"));
    ProtectionStateModel model;
    QCOMPARE(Ids(model), QList<int>({1}));
    model.startTask("Update");
    QTRY_COMPARE_WITH_TIMEOUT(Ids(model), QList<int>({2}), kFollowsMs);
    model.stopTask("Update");
    QTRY_COMPARE_WITH_TIMEOUT(Ids(model), QList<int>({1}), kFollowsMs);
  }

  void theProtectionAndTheScanStartedFromTheModel() {
    QVERIFY(Send(R"({"cmd": "set-task-state", "id": 1, "state": 6, "event": false})"));
    QVERIFY(Send(R"({"cmd": "set-app-info", "appInfo": {"oasEnabled": false, "lastMyCompScanTime": 0}})"));
    ProtectionStateModel model;
    QCOMPARE(Ids(model), QList<int>({3, 4}));
    for (int row = 0; row < 2; ++row) QVERIFY(model.data(model.index(row), ProtectionStateModel::available).toBool());

    model.startTask("File_Threat_Protection");
    QTRY_COMPARE_WITH_TIMEOUT(Ids(model), QList<int>({4}), kFollowsMs);

    // The scan runs: it is not offered again while it runs, and its issue stays gone once it has
    // run to its end.
    QVERIFY(model.startTask("Scan_My_Computer"));
    QCOMPARE(Calls("IVulTaskManager.StartTask"), 2);
    QTRY_COMPARE_WITH_TIMEOUT(model.rowCount(), 0, kFollowsMs);
    QCOMPARE(TaskState(2), 1);
    QVERIFY(Send(R"({"cmd": "set-task-state", "id": 2, "state": 6})"));
    const int reads = Calls("IAppInfoProvider.GetAppInfo");
    QTRY_VERIFY_WITH_TIMEOUT(Calls("IAppInfoProvider.GetAppInfo") > reads, kFollowsMs);
    QCOMPARE(model.rowCount(), 0);
  }

  void theStorageFillingUp() {
    ProtectionStateModel model;
    QVERIFY(Control({"send", R"({"cmd": "backup-settings", "settings": {"period": 90, "limitMb": 1}})"}));
    QVERIFY(Control({"send", R"({"cmd": "backup-add", "objects": [{"id": 5, "path": "/home/alice/big.bin",
        "dangerLevel": 1, "detectName": "EICAR-Test-File", "dateAdded": 133444736000000000, "size": 900000}]})"}));
    QTRY_COMPARE_WITH_TIMEOUT(Ids(model), QList<int>({6}), kFollowsMs);
  }

  // The page may offer a button that the service refuses: nothing changes then.
  void theServiceRefusesAUserWithoutTheRight() {
    QVERIFY(Control({"set-role", "2"}));
    QVERIFY(Control({"set-rights", R"({"local": false, "group": false})"}));
    QVERIFY(Send(R"({"cmd": "set-app-info", "appInfo": {"basesState": 2}})"));
    QVERIFY(m_service.Connect()->isConnectedToProduct());
    ProtectionStateModel model;
    QCOMPARE(Ids(model), QList<int>({1}));
    // The page learns that nothing is starting.
    QVERIFY(!model.startTask("Update"));
    QString answer;
    for (const QJsonValue& entry : m_service.Command({"journal"}).value("journal").toArray())
      if (entry.toObject().value("call").toString() == "IVulTaskManager.StartTask")
        answer = entry.toObject().value("result").toString();
    QCOMPARE(answer, QString("0x80000045"));
    QCOMPARE(TaskState(6), 6);
  }

  // The application information cannot be read when the page opens: the page shows the issues of a
  // host that has not told its state, and follows the service once it answers.
  void aFirstReadThatFailsShowsTheDefaults() {
    QVERIFY(Send(R"({"cmd": "set-app-info", "appInfo": {"answer": "0x8000004b"}})"));
    ProtectionStateModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(Ids(model), QList<int>({1, 3, 4}));
    QVERIFY(Send(R"({"cmd": "set-app-info", "appInfo": {"answer": "0x0"}, "event": 28})"));
    QTRY_COMPARE_WITH_TIMEOUT(model.rowCount(), 0, kFollowsMs);
  }

  // The task manager stops answering: the issues it decides stay, the others follow the service.
  void aTaskManagerThatFailsKeepsOnlyItsIssues() {
    QVERIFY(Send(R"({"cmd": "set-task-state", "id": 1, "state": 6, "event": false})"));
    QVERIFY(Send(R"({"cmd": "set-app-info", "appInfo": {"oasEnabled": false, "basesState": 2,
        "updateInstallState": 3}})"));
    ProtectionStateModel model;
    QCOMPARE(Ids(model), QList<int>({1, 3, 7}));
    QVERIFY(Send(R"({"cmd": "set-tasks", "taskManager": {"answers": {"GetTaskList": "0x8000004b"}}})"));
    QVERIFY(Send(R"({"cmd": "set-app-info", "appInfo": {"updateInstallState": 0}, "event": 82})"));
    QTRY_COMPARE_WITH_TIMEOUT(Ids(model), QList<int>({1, 3}), kFollowsMs);
  }
};

MIVO_GUI_TEST_MAIN(ProtectionStateServiceTest)

#include "protection_state_service_qtest.moc"
