// The task-manager client against the stand-in service over its socket, through the program's own
// remote client: the world's tasks and statistics, commands that change task states, and the
// rights the service enforces whatever the client asks.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QtTest>

#include "gui/common/product_connection.h"
#include "gui/common/tests/standin_fixture.h"
#include "gui/common/tests/test_gui_app.h"
#include "gui/nulo_gui_app.h"
#include "gui/task_manager/tasklist_actions.h"
#include "platform/include/oxa/remoting.h"

using mivo_test::TestGuiApp;
using vul::gui::NuloGuiApp;
using vul::gui::OnDemandTaskListActions;

namespace {

// Scans, the update task that only administrators see, a monitoring task, another user's temporary
// scan, and statistics of a scan that is gone and of the update.
const char* const kWorld = R"({"cmd": "set-tasks", "taskManager": {
  "tasks": [
    {"id": 6, "name": "Update", "type": "Update", "state": 6, "visibleTo": 1},
    {"id": 2, "name": "Scan_My_Computer", "type": "ODS", "state": 6, "schedule": {"type": 1}},
    {"id": 1, "name": "File_Threat_Protection", "type": "OAS", "state": 1, "canBeStarted": true,
     "canBeStopped": false},
    {"id": 31, "name": "Custom_31", "type": "ODS", "state": 1, "temporary": true, "owner": 4000000000}
  ],
  "statistics": [
    {"id": 40, "name": "Custom_40", "type": "ODS", "time": 132223104000000000, "temporary": true,
     "counters": [10, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0]},
    {"id": 2, "name": "Scan_My_Computer", "type": "ODS", "time": 132223104000000000},
    {"id": 6, "name": "Update", "type": "Update", "time": 132223104000000000}
  ],
  "odsCounters": [500, 3, 3, 0, 2, 1, 0, 0, 0, 0, 0]}})";

}  // namespace

class TaskListServiceTest : public QObject {
  Q_OBJECT

 private:
  mivo_test::StandinFixture m_service;

  QJsonObject Command(const QStringList& arguments) { return m_service.Command(arguments); }
  bool Control(const QStringList& arguments) { return m_service.Control(arguments); }
  int WorldState(int id) {
    const QJsonArray tasks =
        Command({"status"}).value("world").toObject().value("taskManager").toObject().value("tasks").toArray();
    for (const QJsonValue& task : tasks)
      if (task.toObject().value("id").toInt() == id) return task.toObject().value("state").toInt();
    return -1;
  }
  // Returns an owning pointer. In calls of the form Remote().get() the temporary lives until the
  // end of the full expression, so the raw pointer holds for that call; it must not be stored
  // beyond it.
  oxa::objptr_t<oxa::IServiceLocator> Remote() { return NuloGuiApp::GetInstance()->GetRemoteServiceLocator(); }
  oxa::IServiceLocator* Local() { return NuloGuiApp::GetInstance()->GetServiceLocator(); }
  // A failed QVERIFY leaves just this helper, not its caller. It is therefore the last step of
  // init, and Qt Test skips the test function once init has failed.
  void Connect() { QVERIFY(m_service.Connect()->isConnectedToProduct()); }

 private slots:
  void initTestCase() { QVERIFY2(m_service.Start(), qPrintable(m_service.Error())); }
  void cleanupTestCase() { m_service.Stop(); }
  // The order matters: reset clears what the previous test left, the world and the role go on top
  // of that, and the client connects last, when the world is complete.
  void init() {
    QVERIFY(Control({"reset"}));
    QVERIFY(Control({"send", kWorld}));
    QVERIFY(Control({"set-role", "1"}));
    Connect();
  }
  void cleanup() { TestGuiApp::Instance().SetProductConnection(nullptr); }

  void listsTheWorldsTasks() {
    OnDemandTaskListActions actions(Local());
    OnDemandTaskListActions::TaskList scans;
    QCOMPARE(actions.GetScanTaskList(Remote().get(), scans), oxa::sOk);
    // Tasks 2 and 31 and the statistics of 40. Tasks 1 and 6 are not scans, and the statistics of
    // 2 make no second entry because that task still exists.
    QCOMPARE(scans.size(), 3u);
    QCOMPARE(scans.at(0).taskId, 2ull);
    QCOMPARE(scans.at(0).scheduleInfo.type, 1);
    QCOMPARE(scans.at(1).taskId, 31ull);
    QVERIFY(!scans.at(1).canBeStopped);  // another user's temporary scan
    QCOMPARE(scans.at(2).taskId, 40ull);  // statistics of a scan that is gone
    QVERIFY(scans.at(2).hasRemoteStatistics && scans.at(2).statistics);
    QCOMPARE(scans.at(2).statistics->scanStatistic.scannedObjects, 10ull);
    // The world's time counts 100 ns steps from 1601: 132223104000000000 / 10000000 = 13222310400
    // s, less the 11644473600 s up to 1970 gives 1577836800.
    QCOMPARE(scans.at(2).secondTime, 1577836800ll);

    OnDemandTaskListActions::TaskIdList monitoring;
    QCOMPARE(actions.GetMonitoringTaskList(Remote().get(), monitoring), oxa::sOk);
    QCOMPARE(monitoring.size(), 1u);
    OnDemandTaskListActions::TaskList all;
    // A filter that accepts everything. Task 1 comes first in the result although kWorld names it
    // third.
    QCOMPARE(actions.GetTaskList(Remote().get(), [](const vul::core::TaskInfo&) { return true; }, all), oxa::sOk);
    QVERIFY(all.at(0).taskId == 1u && all.at(0).canBeStarted && !all.at(0).canBeStopped);  // the service's answers

    vul::gui::TaskInfo update;
    // The key is text and may be an id, as here, or a task name, as in startAndStopATask.
    QCOMPARE(actions.GetTaskInfo(Remote().get(), "6", update), oxa::sOk);
    QCOMPARE(update.taskName, oxa::types::string16_t(u"Update"));

    vul::ScanStatistic counters;
    // The overall counters come from odsCounters (500), not from adding up the statistics of
    // single tasks, where Custom_40 has 10.
    QCOMPARE(actions.GetOnDemandTasksStatistic(Remote().get(), counters), oxa::sOk);
    QCOMPARE(counters.scannedObjects, 500ull);
    vul::OxsStatistic statistic;
    QCOMPARE(actions.GetTaskStatistics(Remote().get(), u"Custom_40", statistic), oxa::sOk);
    QCOMPARE(statistic.taskId, 40ull);
    QCOMPARE(actions.GetTaskStatistics(Remote().get(), u"Nothing", statistic), oxa::errNotFound);
  }

  // Takes task 2 from state 6 to 1 by starting, to 3 by pausing, then resumes it and stops it back
  // to 6. Ids and names are mixed as keys on purpose of coverage: the stop goes by name.
  void startAndStopATask() {
    OnDemandTaskListActions actions(Local());
    QCOMPARE(actions.StartTask(Remote().get(), "2"), oxa::sOk);
    QCOMPARE(WorldState(2), 1);
    vul::gui::TaskInfo scan;
    QCOMPARE(actions.GetTaskInfo(Remote().get(), "Scan_My_Computer", scan), oxa::sOk);
    QCOMPARE(scan.state, 1u);
    // Task 2 has no lastStartTime in kWorld, so this checks that the start recorded one.
    QVERIFY(scan.lastStartTime > 0);
    // A running task does not start twice.
    QCOMPARE(actions.StartTask(Remote().get(), "2"), oxa::errUnexpected);
    QCOMPARE(actions.PauseTask(Remote().get(), "2"), oxa::sOk);
    QCOMPARE(WorldState(2), 3);
    QCOMPARE(actions.ResumeTask(Remote().get(), "2"), oxa::sOk);
    QCOMPARE(actions.StopTask(Remote().get(), "Scan_My_Computer"), oxa::sOk);
    QCOMPARE(WorldState(2), 6);
    QCOMPARE(actions.StartTask(Remote().get(), "99"), oxa::errNotFound);
  }

  // Each row gives the role, the rights as JSON, the command, the task key and the exact code
  // expected back from the client.
  void theServiceEnforcesRights_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("rights");
    QTest::addColumn<int>("command");  // 0 start, 1 stop
    QTest::addColumn<QString>("key");
    QTest::addColumn<quint32>("code");
    QTest::newRow("an auditor may not start") << "4" << R"({"local": true})" << 0 << "2" << 0x80000045u;
    // This row and the next differ in the local right alone, so it is that right which decides for
    // role 2.
    QTest::newRow("a user without the local right") << "2" << R"({"local": false})" << 0 << "2" << 0x80000045u;
    QTest::newRow("a user with the local right") << "2" << R"({"local": true})" << 0 << "2" << 0u;
    // Task 31 is temporary and has another owner (4000000000). Role 2 is refused even with the
    // local right, while role 1 in the next row may stop it without that right.
    QTest::newRow("a user stops another user's scan") << "2" << R"({"local": true})" << 1 << "31" << 0x80000045u;
    QTest::newRow("an administrator stops it") << "1" << R"({"local": false})" << 1 << "31" << 0u;
    QTest::newRow("a monitoring task the policy keeps running") << "2" << R"({"local": true})" << 1 << "1"
                                                                << 0x80000045u;
    // Task 6 is visible to role 1 only. A hidden task gives a different code from the refusals
    // above.
    QTest::newRow("a user cannot see the update task") << "2" << R"({"local": true})" << 0 << "6" << 0x8000004cu;
  }
  void theServiceEnforcesRights() {
    QFETCH(QString, role);
    QFETCH(QString, rights);
    QFETCH(int, command);
    QFETCH(QString, key);
    QFETCH(quint32, code);
    // Role and rights change on the connection that init made, with no reconnect in between.
    QVERIFY(Control({"set-role", role}));
    QVERIFY(Control({"set-rights", rights}));
    OnDemandTaskListActions actions(Local());
    const std::string text = key.toStdString();
    const result_t result =
        command == 0 ? actions.StartTask(Remote().get(), text) : actions.StopTask(Remote().get(), text);
    // The cast gives both sides the column's type, which QCOMPARE needs, and keeps codes with the
    // high bit set comparable.
    QCOMPARE(static_cast<quint32>(result), code);
  }

  // Its statistics are as hidden as the task: they do not come back as an entry of a task that is gone.
  void hiddenUpdateTaskIsAccessDenied() {
    QVERIFY(Control({"set-role", "2"}));
    OnDemandTaskListActions actions(Local());
    vul::gui::TaskInfo update;
    QCOMPARE(actions.GetTaskInfo(Remote().get(), "6", update), oxa::errAccessDenied);
    // The output is filled in even though the call fails: state 7, not the 6 that the task has in
    // kWorld.
    QCOMPARE(update.state, 7u);
    OnDemandTaskListActions::TaskList updates;
    // A list request does not fail because of a hidden task; the task is just absent from the
    // result.
    QCOMPARE(actions.GetUpdateTaskList(Remote().get(), updates), oxa::sOk);
    QVERIFY(updates.empty());
    vul::OxsStatistic statistic;
    QCOMPARE(actions.GetTaskStatistics(Remote().get(), u"Update", statistic), oxa::errNotFound);
  }

  void deleteTasksAndStatistics() {
    OnDemandTaskListActions actions(Local());
    OnDemandTaskListActions::TaskList scans;
    QCOMPARE(actions.GetScanTaskList(Remote().get(), scans), oxa::sOk);
    // A predefined task stays.
    QCOMPARE(actions.DeleteTask(Remote().get(), scans.at(0)), oxa::errAccessDenied);
    // The temporary scan and the statistics of the one that is gone.
    QCOMPARE(actions.DeleteTask(Remote().get(), scans.at(1)), oxa::sOk);
    // Entry 40 has no task behind it, so the same call has to remove its statistics instead.
    QCOMPARE(actions.DeleteTask(Remote().get(), scans.at(2)), oxa::sOk);
    // The list still holds the three old entries here; a size of 1 afterwards shows that the call
    // replaces the content and does not append.
    QCOMPARE(actions.GetScanTaskList(Remote().get(), scans), oxa::sOk);
    QCOMPARE(scans.size(), 1u);
    QCOMPARE(scans.at(0).taskId, 2ull);
  }

  void scriptedFailureKeepsTheLastGoodList() {
    OnDemandTaskListActions actions(Local());
    OnDemandTaskListActions::TaskList scans;
    QCOMPARE(actions.GetScanTaskList(Remote().get(), scans), oxa::sOk);
    QVERIFY(Control({"send", R"({"cmd": "set-tasks", "taskManager": {"answers": {"GetTaskList": "0x8000004b"}}})"}));
    // Emptied by hand, so the three entries found below must have been put back by the failing
    // call from the earlier good answer. The returned code is OXA_RESULT(1), not the scripted
    // 0x8000004b.
    scans.clear();
    QCOMPARE(actions.GetScanTaskList(Remote().get(), scans), OXA_RESULT(1));
    QCOMPARE(scans.size(), 3u);
  }

  void stateCommandsOfTheControlChannel() {
    QVERIFY(Control({"send", R"({"cmd": "set-task-state", "id": 2, "state": 1})"}));
    QCOMPARE(WorldState(2), 1);
    QVERIFY(Control({"send", R"({"cmd": "emit-task-event", "id": 2, "type": 1})"}));
    QVERIFY(!Control({"send", R"({"cmd": "set-task-state", "id": 77, "state": 1})"}));
    QVERIFY(!Control({"send", R"({"cmd": "set-task", "task": {"id": 0, "name": "x", "type": "ODS"}})"}));
    QVERIFY(Control({"send", R"({"cmd": "set-task", "task": {"id": 50, "name": "New", "type": "ODS"}})"}));
    QCOMPARE(WorldState(50), 6);
  }
};

MIVO_GUI_TEST_MAIN(TaskListServiceTest)

#include "tasklist_service_qtest.moc"
