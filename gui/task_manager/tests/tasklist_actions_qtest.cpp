// The task-manager client against an in-process task manager and policy provider: the merged list
// with permissions and statistics-only entries, the typed lists with their last good answers, the
// single-task lookup by id or name, the commands with their traces, deletion and statistics reads.
#include <unistd.h>

#include <QtTest>

#include "gui/common/product_connection.h"
#include "gui/common/tests/fake_policy_service.h"
#include "gui/common/tests/test_gui_app.h"
#include "gui/task_manager/tasklist_actions.h"
#include "gui/task_manager/tests/fake_task_manager.h"
#include "oxa/testing/map_service_locator.h"

using mivo_test::CountLines;
using mivo_test::FakeTaskManager;
using mivo_test::FakeTaskPolicyProvider;
using mivo_test::MakeTask;
using mivo_test::TestGuiApp;
using vul::gui::OnDemandTaskListActions;

// Lets result_t be a QTest data column and be read back with QFETCH. It has to stand outside any
// namespace and before the first use of the type in lookupByIdOrName_data().
Q_DECLARE_METATYPE(result_t)

namespace {

// 2020-01-01 00:00:00 UTC as a framework UTC time (100-ns units since 1601).
constexpr std::int64_t kStatisticsTime = 116444736000000000LL + 1577836800LL * 10000000LL;

// Builds a record that is not temporary and has no settings; tests that need something else change
// the result. The fixed time lets them compare converted times exactly.
vul::OxsStatistic MakeStatistic(std::uint64_t id, const char16_t* name, const char16_t* type) {
  vul::OxsStatistic statistic;
  statistic.taskId = id;
  statistic.taskName = name;
  statistic.taskType = type;
  statistic.statisticsTime = kStatisticsTime;
  statistic.scanStatistic.scannedObjects = 100;
  statistic.scanStatistic.threatsFound = 2;
  return statistic;
}

// Keeps the list's order, so comparing the result checks the sorting as well as the contents.
std::vector<std::uint64_t> Ids(const OnDemandTaskListActions::TaskList& list) {
  std::vector<std::uint64_t> ids;
  for (const vul::gui::TaskInfo& task : list) ids.push_back(task.taskId);
  return ids;
}

// The pointer goes into the caller's list and holds until that list changes. Callers use it
// without a null check, so the presence of the id should be checked first, as
// mergedListIsSortedWithPermissions() does through Ids().
const vul::gui::TaskInfo* ById(const OnDemandTaskListActions::TaskList& list, std::uint64_t id) {
  for (const vul::gui::TaskInfo& task : list)
    if (task.taskId == id) return &task;
  return nullptr;
}

}  // namespace

// Each slot runs between init() and cleanup() with fresh fakes. A test fills the fakes, calls an
// OnDemandTaskListActions made on Local() with Remote() as the service side, and then looks at the
// result code, the returned records, the calls the fakes noted and the traced lines.
class TaskListActionsTest : public QObject {
  Q_OBJECT

 private:
  // As a member it lives through all the tests and so outlasts the connection that init() builds
  // from it.
  vul::loader::StartupData m_startupData;
  oxa::objptr_t<oxa::testing::MapServiceLocator> m_remoteSl;
  oxa::objptr_t<FakeTaskManager> m_taskManager;
  oxa::objptr_t<FakeTaskPolicyProvider> m_policy;

  // Lends the pointer without adding a reference for the caller; cleanup() counts references and
  // would notice one that is kept.
  oxa::IServiceLocator* Remote() { return m_remoteSl.get(); }
  oxa::IServiceLocator* Local() { return TestGuiApp::Instance().locator.get(); }

  // The usual world: a scan, the update, a monitoring task, a rollback and a temporary scan.
  void FillWorld() {
    // The ids are deliberately out of order, 6, 2, 1, 7, so that a list handed on unsorted would
    // be noticed.
    m_taskManager->tasks = {MakeTask(6, u"Update", u"Update"), MakeTask(2, u"Scan_My_Computer", u"ODS"),
                            MakeTask(1, u"File_Threat_Protection", u"OAS"), MakeTask(7, u"Rollback", u"Rollback")};
    // Just the scan has a schedule; the other tasks show what happens when the schedule cannot be
    // read.
    m_taskManager->schedules["Scan_My_Computer"] = vul::core::TaskScheduleInfo{1, u"daily", 5, false};
    // The two tasks get opposite answers for start and stop, so mixing up the two questions or the
    // two tasks changes the result.
    m_policy->canStart = {{"File_Threat_Protection", true}, {"Rollback", false}};
    m_policy->canStop = {{"File_Threat_Protection", false}, {"Rollback", true}};
  }

 private slots:
  // Builds the fakes, registers them in the remote locator and puts a connection to that locator
  // into the shared test application. The application outlives the single test, so whatever is set
  // here must be undone in cleanup().
  void init() {
    m_remoteSl = oxa::testing::MapServiceLocator::Create();
    m_taskManager = FakeTaskManager::Create(TestGuiApp::Instance().allocator.get());
    m_policy = FakeTaskPolicyProvider::Create();
    m_remoteSl->Register<vul::IVulTaskManager>(m_taskManager.get());
    m_remoteSl->Register<vul::IPolicyProvider>(m_policy.get());
    TestGuiApp::Instance().SetProductConnection(new vul::gui::ProductConnection(
        Local(), m_startupData, mivo_test::MakeMapClientFactory(m_remoteSl)));
    // Comes last, so lines traced while the connection was set up do not count in the tests'
    // CountLines() checks.
    TestGuiApp::Instance().tracer->Clear();
  }
  void cleanup() {
    // The connection and the locator let go of the fakes first. The one reference then left on
    // each fake is the member's own, and a higher count means an operation kept an interface it
    // had obtained.
    TestGuiApp::Instance().SetProductConnection(nullptr);
    m_remoteSl->Clear();
    // Every operation released what it took.
    QCOMPARE(m_taskManager->RefCount(), 1u);
    QCOMPARE(m_policy->RefCount(), 1u);
    m_taskManager.reset();
  }

  // Follows four listed tasks through the merge: sorting by id, schedules, deletability and the
  // start and stop permissions, which come from different sources depending on the task type.
  void mergedListIsSortedWithPermissions() {
    FillWorld();
    OnDemandTaskListActions actions(Local());
    OnDemandTaskListActions::TaskList list;
    QCOMPARE(actions.GetTaskList(Remote(), [](const vul::core::TaskInfo&) { return true; }, list), oxa::sOk);
    QCOMPARE(Ids(list), (std::vector<std::uint64_t>{1, 2, 6, 7}));

    const vul::gui::TaskInfo* scan = ById(list, 2);
    QVERIFY(scan->hasRemoteTask && !scan->hasRemoteStatistics && !scan->statistics);
    // A task that is not temporary cannot be deleted. The field is optional, so it is tested for a
    // value before the value is read.
    QVERIFY(scan->cannotBeDeleted && *scan->cannotBeDeleted);
    QCOMPARE(scan->scheduleInfo.type, 1);
    QVERIFY(scan->scheduleInfo.text == u"daily");
    QVERIFY(scan->canBeStarted && scan->canBeStopped);  // local permission

    const vul::gui::TaskInfo* update = ById(list, 6);
    QCOMPARE(update->scheduleInfo.type, 6);  // no schedule: the defaults
    QCOMPARE(update->scheduleInfo.number, 99ll);
    QCOMPARE(CountLines("Cannot get schedule for Update"), 1);

    const vul::gui::TaskInfo* fileProtection = ById(list, 1);
    // Start and stop are asked separately, and the two answers for this task come straight from
    // the canStart and canStop tables in FillWorld().
    QVERIFY(fileProtection->canBeStarted && !fileProtection->canBeStopped);
    const vul::gui::TaskInfo* rollback = ById(list, 7);
    QVERIFY(!rollback->canBeStarted && rollback->canBeStopped);
    // The permission code counts whatever is neither a scan nor an update as monitoring, so
    // Rollback takes this path although IsMonitoringTask() is false for its type.
    QCOMPARE(CountLines("Task Rollback is monitoring task"), 1);
    QCOMPARE(CountLines("Task Scan_My_Computer is update or scan task, isFleetDesk = 0"), 1);
    QCOMPARE(CountLines("Read from product: allowUserManageLocalTasks = 1, allowUserManageGroupTasks = 0"), 1);
    // The two lines belong to the scan and the update. File_Threat_Protection ends with 1 and 0,
    // Rollback with 0 and 1.
    QCOMPARE(CountLines("canBeStarted = 1, canBeStopped = 1"), 2);
    QCOMPARE(CountLines("Size of tasklist: 4"), 1);
    // Only the two tasks that are not scans or updates ask the policy provider, twice each.
    QCOMPARE(m_policy->rightCalls.load(), 4);
  }

  // For scans the group permission applies to group tasks and the local one to the rest, and it
  // decides start and stop together. The exception is a temporary scan owned by another user,
  // which may be started but not stopped.
  void scanPermissions_data() {
    QTest::addColumn<bool>("temporary");
    QTest::addColumn<int>("owner");  // -1: none, 0: this user, 1: another user
    QTest::addColumn<bool>("groupTask");
    QTest::addColumn<bool>("local");
    QTest::addColumn<bool>("group");
    QTest::addColumn<bool>("canStart");
    QTest::addColumn<bool>("canStop");
    QTest::newRow("local task, allowed") << false << -1 << false << true << false << true << true;
    QTest::newRow("local task, refused") << false << -1 << false << false << true << false << false;
    QTest::newRow("group task takes the group permission") << false << -1 << true << true << false << false << false;
    QTest::newRow("group task, group allowed") << false << -1 << true << false << true << true << true;
    // Both conditions are needed: the three rows that follow drop the foreign owner or the
    // temporary mark, and stopping is allowed again.
    QTest::newRow("temporary scan of another user") << true << 1 << false << true << false << true << false;
    QTest::newRow("temporary scan of this user") << true << 0 << false << true << false << true << true;
    QTest::newRow("temporary scan without owner") << true << -1 << false << true << false << true << true;
    QTest::newRow("another user's non-temporary scan") << false << 1 << false << true << false << true << true;
  }
  void scanPermissions() {
    QFETCH(bool, temporary);
    QFETCH(int, owner);
    QFETCH(bool, groupTask);
    QFETCH(bool, local);
    QFETCH(bool, group);
    QFETCH(bool, canStart);
    QFETCH(bool, canStop);
    vul::core::TaskInfo task = MakeTask(30, u"Custom", u"ODS");
    task.isTemporary = temporary;
    // The column is an offset to the current user id: with uid 1000, 0 gives 1000 and 1 gives
    // 1001. With -1 the owner stays absent.
    if (owner >= 0) task.owner = vul::core::TaskOwner{static_cast<std::uint32_t>(::getuid()) + owner, u""};
    // A non-empty fcTaskName is what makes this a group task.
    if (groupTask) task.fcTaskName = u"Group scan";
    m_taskManager->tasks = {task};
    m_policy->allowLocal = local;
    m_policy->allowGroup = group;
    OnDemandTaskListActions actions(Local());
    OnDemandTaskListActions::TaskList list;
    QCOMPARE(actions.GetScanTaskList(Remote(), list), oxa::sOk);
    QCOMPARE(list.size(), 1u);
    QCOMPARE(list.at(0).canBeStarted, canStart);
    QCOMPARE(list.at(0).canBeStopped, canStop);
    QCOMPARE(*list.at(0).cannotBeDeleted, !temporary);
    // Scans are decided from the two general permissions alone, without a question about the
    // single task.
    QCOMPARE(m_policy->rightCalls.load(), 0);
  }

  // Neither source of permissions answers: the general rights fail for the scan and the update,
  // and the per-task start table is empty for the others. An unanswered question must end as a
  // refusal.
  void failedRightsLeaveEverythingRefused() {
    FillWorld();
    m_policy->rightsAnswer = oxa::errUnspecified;
    m_policy->canStart.clear();  // and no per-task answers
    OnDemandTaskListActions actions(Local());
    OnDemandTaskListActions::TaskList list;
    QCOMPARE(actions.GetTaskList(Remote(), [](const vul::core::TaskInfo&) { return true; }, list), oxa::sOk);
    // The stop flags are left out because the canStop table still holds answers and Rollback may
    // still be stopped.
    for (const vul::gui::TaskInfo& task : list) QVERIFY(!task.canBeStarted);
    QCOMPARE(CountLines("Cannot get policy (CanBeStarted) settings for File_Threat_Protection"), 1);
  }

  // Statistics can outlast their task. Such a record becomes an entry of its own, marked by
  // hasRemoteStatistics without hasRemoteTask, and its fields are filled from the statistics.
  void statisticsOnlyEntries() {
    FillWorld();
    vul::OxsStatistic gone = MakeStatistic(40, u"Custom_gone", u"ODS");
    gone.isTemporary = true;
    m_taskManager->statistics = {MakeStatistic(2, u"Scan_My_Computer", u"ODS"), gone,
                                 MakeStatistic(41, u"Custom_gone", u"ODS")};  // a second record of that name
    OnDemandTaskListActions actions(Local());
    OnDemandTaskListActions::TaskList list;
    QCOMPARE(actions.GetScanTaskList(Remote(), list), oxa::sOk);
    // Record 2 belongs to a listed task and adds no entry, 40 adds one, and 41 is dropped because
    // an entry named Custom_gone exists already, even though its id differs.
    QCOMPARE(Ids(list), (std::vector<std::uint64_t>{2, 40}));
    const vul::gui::TaskInfo& entry = list.at(1);
    QVERIFY(!entry.hasRemoteTask && entry.hasRemoteStatistics);
    QVERIFY(entry.taskName == u"Custom_gone");
    // Set for entries made from statistics; a default record has 7 here.
    QCOMPARE(entry.state, 6u);
    QVERIFY(entry.isTemporary);
    // The statistics record is temporary, so the entry may be deleted, the same rule as for listed
    // tasks.
    QVERIFY(entry.cannotBeDeleted && !*entry.cannotBeDeleted);
    // The statistics time becomes seconds since 1970, and the start time is set 259200 seconds
    // before it: 1577836800 - 259200 = 1577577600.
    QCOMPARE(entry.secondTime, 1577836800ll);
    QCOMPARE(entry.lastStartTime, 1577836800ll - 259200);
    QCOMPARE(entry.scheduleInfo.type, 6);
    // With no task behind the entry there is nothing to start or stop, so both flags stay false
    // although the local permission would allow a scan.
    QVERIFY(!entry.canBeStarted && !entry.canBeStopped);
    QVERIFY(entry.statistics && entry.statistics->scanStatistic.scannedObjects == 100u);
    // The listed task's statistics never become an entry of their own, and no schedule was asked.
    QCOMPARE(m_taskManager->CountCalls("GetTaskSchedule Custom_gone"), 0);
  }

  // The exception for a statistics structure of the wrong type passes through GetTaskList(), so
  // direct callers must be ready to catch it. The typed lists built on it turn it into result 1.
  void statisticsOfAnotherStructureLeaveTheList() {
    FillWorld();
    m_taskManager->statistics = {MakeStatistic(40, u"Custom_gone", u"ODS")};
    m_taskManager->handOutOtherStructure = true;
    OnDemandTaskListActions actions(Local());
    OnDemandTaskListActions::TaskList list;
    bool thrown = false;
    try {
      actions.GetTaskList(Remote(), &vul::gui::IsScanTask, list);
    } catch (const oxa::ResultCodeException& e) {
      thrown = true;
      QCOMPARE(static_cast<quint32>(e.GetCode()), 0x80000046u);
    }
    QVERIFY(thrown);
    // The typed read takes the exception and hands out its last good list.
    QCOMPARE(actions.GetScanTaskList(Remote(), list), OXA_RESULT(1));
    // The last good list belongs to the actions object, and this one has not had a successful read
    // yet, so the fallback is empty.
    QCOMPARE(list.size(), 0u);
  }

  void invalidStatisticsTimeFailsTheTypedRead() {
    FillWorld();
    vul::OxsStatistic bad = MakeStatistic(40, u"Custom_gone", u"ODS");
    // StatisticsTimeToLocal() throws for -2. One such record fails the whole read rather than
    // being skipped.
    bad.statisticsTime = -2;
    m_taskManager->statistics = {bad};
    OnDemandTaskListActions actions(Local());
    OnDemandTaskListActions::TaskList list;
    QCOMPARE(actions.GetScanTaskList(Remote(), list), OXA_RESULT(1));
    QCOMPARE(CountLines("GetScanTaskList cannot get task list, use previous value"), 1);
  }

  // The number selects which of the four sources listFailures() breaks. The trace names the step
  // that failed.
  void listFailures_data() {
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("trace");
    QTest::newRow("no task manager") << 0 << "Cannot get interface IVulTaskManager";
    QTest::newRow("no task list") << 1 << "Error while taking task list.";
    QTest::newRow("no statistics") << 2 << "Error while taking statistics list.";
    QTest::newRow("no policy provider") << 3 << "Cannot get interface IPolicyProvider";
  }
  void listFailures() {
    QFETCH(int, failure);
    QFETCH(QString, trace);
    FillWorld();
    if (failure == 0) m_remoteSl->FailInterface(vul::iidVulTaskManager, oxa::errNotFound);
    if (failure == 1) m_taskManager->listAnswer = oxa::errUnspecified;
    if (failure == 2) m_taskManager->statisticsAnswer = oxa::errAccessDenied;
    if (failure == 3) m_remoteSl->FailInterface(vul::iidPolicyProvider, oxa::errNotFound);
    OnDemandTaskListActions actions(Local());
    OnDemandTaskListActions::TaskList list;
    // Starts with one record, so a size of 0 afterwards proves that a failed read empties the
    // caller's list instead of leaving old entries in it.
    list.push_back(vul::gui::TaskInfo());
    QVERIFY(OXA_FAILED(actions.GetTaskList(Remote(), &vul::gui::IsScanTask, list)));
    QCOMPARE(list.size(), 0u);
    QCOMPARE(CountLines(trace.toStdString()), 1);
    // A failure is traced as a failed check once, not again at further levels on its way out.
    QCOMPARE(CountLines("failed: result = 0x"), 1);
  }

  // A single actions object is used throughout because the remembered lists live in it. First
  // comes a failure with nothing remembered, then good reads, then failures that must bring those
  // reads back.
  void typedListsFallBackToTheLastGoodList() {
    FillWorld();
    OnDemandTaskListActions actions(Local());
    OnDemandTaskListActions::TaskList list;
    m_taskManager->listAnswer = oxa::errUnspecified;
    QCOMPARE(actions.GetScanTaskList(Remote(), list), OXA_RESULT(1));
    QCOMPARE(list.size(), 0u);
    QCOMPARE(CountLines("GetScanTaskList cannot get task list, use previous value"), 1);

    m_taskManager->listAnswer = oxa::sOk;
    QCOMPARE(actions.GetScanTaskList(Remote(), list), oxa::sOk);
    // Reuses the list that still holds the scan. Getting just 6 back shows that this read replaces
    // the contents.
    QCOMPARE(actions.GetUpdateTaskList(Remote(), list), oxa::sOk);
    QCOMPARE(Ids(list), (std::vector<std::uint64_t>{6}));

    m_taskManager->listAnswer = oxa::errUnspecified;
    // Emptied so that what comes back next can only be the remembered list.
    list.clear();
    QCOMPARE(actions.GetScanTaskList(Remote(), list), OXA_RESULT(1));
    QCOMPARE(Ids(list), (std::vector<std::uint64_t>{2}));
    // The scan and update lists are remembered separately: the failed scan read gave 2, and this
    // one must give 6.
    QCOMPARE(actions.GetUpdateTaskList(Remote(), list), OXA_RESULT(1));
    QCOMPARE(Ids(list), (std::vector<std::uint64_t>{6}));
    QCOMPARE(CountLines("GetUpdateTaskList cannot get task list, use previous value"), 1);
  }

  void monitoringListAppendsAndCaches() {
    FillWorld();
    m_taskManager->tasks.push_back(MakeTask(12, u"Firewall_Management", u"Firewall"));
    OnDemandTaskListActions actions(Local());
    OnDemandTaskListActions::TaskIdList ids;
    // An id that is already in the list must stay in front, since the monitoring read appends
    // where the other typed lists replace.
    ids.push_back(99ul);
    QCOMPARE(actions.GetMonitoringTaskList(Remote(), ids), oxa::sOk);
    // 99 is followed by 1 and 12, the file protection and the firewall. Rollback, id 7, is not of
    // a monitoring type and is left out.
    QCOMPARE(ids.size(), 3u);
    QCOMPARE(ids.at(0), 99ul);
    QCOMPARE(ids.at(1), 1ul);
    QCOMPARE(ids.at(2), 12ul);

    m_taskManager->listAnswer = oxa::errUnspecified;
    // A fresh list, so all three ids, 99 among them, come from what was remembered.
    OnDemandTaskListActions::TaskIdList other;
    QCOMPARE(actions.GetMonitoringTaskList(Remote(), other), OXA_RESULT(1));
    QCOMPARE(other.size(), 3u);  // the whole list handed in last time
    QCOMPARE(CountLines("GetMonitoringTaskList cannot get task list, use previous value"), 1);
  }

  // A key counts as an id if it is a number other than 0 that fits 64 bits, with an optional sign
  // in front; anything else is looked up as a name. A key that matches nothing gives
  // errAccessDenied, not errNotFound.
  void lookupByIdOrName_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<result_t>("result");
    QTest::addColumn<qulonglong>("id");
    QTest::newRow("id 6") << "6" << oxa::sOk << 6ull;
    QTest::newRow("name") << "Rollback" << oxa::sOk << 7ull;
    QTest::newRow("plus sign") << "+6" << oxa::sOk << 6ull;
    QTest::newRow("0 is a name") << "0" << oxa::errAccessDenied << 0ull;
    // Common number parsers skip leading blanks, which would turn this key into id 6 and find the
    // update task.
    QTest::newRow("space before the digits is a name") << " 6" << oxa::errAccessDenied << 0ull;
    // Read as an unsigned 64-bit number it becomes 18446744073709551615, an id that no task here
    // has.
    QTest::newRow("minus one wraps around") << "-1" << oxa::errAccessDenied << 0ull;
    // This is 2 to the power of 64 plus 6. If the overflow were cut off instead of detected, the
    // key would find task 6.
    QTest::newRow("overflow is a name") << "18446744073709551622" << oxa::errAccessDenied << 0ull;
    QTest::newRow("unknown name") << "Nothing" << oxa::errAccessDenied << 0ull;
    QTest::newRow("statistics-only entry by id") << "40" << oxa::sOk << 40ull;
  }
  void lookupByIdOrName() {
    QFETCH(QString, key);
    QFETCH(result_t, result);
    QFETCH(qulonglong, id);
    FillWorld();
    m_taskManager->statistics = {MakeStatistic(40, u"Custom_gone", u"ODS")};
    OnDemandTaskListActions actions(Local());
    vul::gui::TaskInfo info;
    // A marker that shows whether a failed lookup wrote to the caller's record.
    info.taskName = u"kept";
    QCOMPARE(actions.GetTaskInfo(Remote(), key.toStdString(), info), result);
    if (result == oxa::sOk) {
      QCOMPARE(static_cast<qulonglong>(info.taskId), id);
    } else {
      QVERIFY(info.taskName == u"kept");  // untouched
      QCOMPARE(CountLines(", current user doesn't have an access to " + key.toStdString()), 1);
    }
    // Two lines carry the call with its key, whether or not the lookup succeeds.
    QCOMPARE(CountLines("(..., " + key.toStdString() + ", ...)"), 2);
  }

  // The filter is applied before schedules and permissions are fetched. Of the four tasks just the
  // match asks for its schedule, and as a scan it needs no question about its own rights.
  void lookupOfOneTaskQueriesOnlyThatTask() {
    FillWorld();
    OnDemandTaskListActions actions(Local());
    vul::gui::TaskInfo info;
    QCOMPARE(actions.GetTaskInfo(Remote(), "2", info), oxa::sOk);
    QCOMPARE(m_taskManager->CountCalls("GetTaskSchedule"), 1);
    QCOMPARE(m_policy->rightCalls.load(), 0);
  }

  void lookupFailures() {
    FillWorld();
    // Two matches make the key ambiguous. The lookup then gives 1 and leaves the record alone
    // rather than picking one of them.
    m_taskManager->tasks.push_back(MakeTask(6, u"Update_copy", u"Update"));  // two tasks with id 6
    OnDemandTaskListActions actions(Local());
    vul::gui::TaskInfo info;
    QCOMPARE(actions.GetTaskInfo(Remote(), "6", info), OXA_RESULT(1));
    QCOMPARE(info.taskId, 0ull);

    m_taskManager->listAnswer = oxa::errUnspecified;
    // A failed list read keeps its own code, unlike the ambiguous match above and the exception
    // below, which both end as 1.
    QCOMPARE(actions.GetTaskInfo(Remote(), "6", info), oxa::errUnspecified);
    // The trace holds the text of the checked expression, so rewording that call in the client,
    // even without changing what it does, breaks this comparison.
    QCOMPARE(CountLines("(GetTaskList(remoteSl, IsTaskByTaskIdOrName(oxa::text::Cast<oxa::string16_t>(taskIdOrName)), "
                        "taskList)),(OXA_SUCCEEDED(_result)) failed: result = 0x8000004b"),
             1);

    // An exception inside (a statistics structure of another type) is traced, not thrown.
    m_taskManager->listAnswer = oxa::sOk;
    m_taskManager->statistics = {MakeStatistic(40, u"Custom_gone", u"ODS")};
    m_taskManager->handOutOtherStructure = true;
    QCOMPARE(actions.GetTaskInfo(Remote(), "6", info), OXA_RESULT(1));
    QCOMPARE(CountLines("GetTaskInfo() cannot get task settings"), 1);
  }

  // The name column serves as the call noted by the fake, as the key for its prepared answer and
  // as the start of the traced line; the verb appears in the messages.
  void commands_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("verb");
    QTest::newRow("start") << 0 << "StartTask" << "start";
    QTest::newRow("stop") << 1 << "StopTask" << "stop";
    QTest::newRow("pause") << 2 << "PauseTask" << "pause";
    QTest::newRow("resume") << 3 << "ResumeTask" << "resume";
  }
  void commands() {
    QFETCH(int, command);
    QFETCH(QString, name);
    QFETCH(QString, verb);
    using Operation = result_t (OnDemandTaskListActions::*)(oxa::IServiceLocator*, const std::string&);
    // Indexed by the command column, so the order has to match the rows of commands_data().
    const Operation operations[] = {&OnDemandTaskListActions::StartTask, &OnDemandTaskListActions::StopTask,
                                    &OnDemandTaskListActions::PauseTask, &OnDemandTaskListActions::ResumeTask};
    const Operation operation = operations[command];
    OnDemandTaskListActions actions(Local());

    QCOMPARE((actions.*operation)(Remote(), "6"), oxa::sOk);
    // The key reaches the task manager as the text 6, and it is the sole call: the client does not
    // look the task up in the list first.
    QCOMPARE(m_taskManager->Calls(), (std::vector<std::string>{name.toStdString() + " 6"}));
    QCOMPARE(CountLines("Try to " + verb.toStdString() + " task 6"), 1);

    // The service refuses: the failed check and the service's code.
    m_taskManager->commandAnswers[name.toStdString()] = oxa::errAccessDenied;
    QCOMPARE((actions.*operation)(Remote(), "6"), oxa::errAccessDenied);
    // The message follows the result text with no space between, so the pieces are joined the same
    // way here.
    const std::string check = "(taskManager->" + name.toStdString() +
                              "(oxa::text::Cast<oxa::string16_t>(taskIdOrName))),(OXA_SUCCEEDED(_result)) failed: "
                              "result = 0x80000045 (Access denied)Cannot " + verb.toStdString() + " task";
    QCOMPARE(CountLines(check), 1);

    // Without the task manager: traced under the operation's name, 1, nothing thrown.
    m_remoteSl->FailInterface(vul::iidVulTaskManager, oxa::errNotFound);
    // Earlier lines that begin with the operation's name would otherwise mix with the one looked
    // for below.
    TestGuiApp::Instance().tracer->Clear();
    // The missing interface raises an exception inside the operation, which the operation turns
    // into 1; the locator's errNotFound does not reach the caller.
    QCOMPARE((actions.*operation)(Remote(), "6"), OXA_RESULT(1));
    int handled = 0;
    // Searching backwards from position 0 can match only at the start of the line, so this tests
    // for a prefix.
    for (const std::string& line : TestGuiApp::Instance().tracer->Texts())
      if (line.rfind(name.toStdString(), 0) == 0 && line.find("Cannot get interface IVulTaskManager") != std::string::npos)
        ++handled;
    QCOMPARE(handled, 1);
  }

  // An ordinary start command with the fixed name Rollback; the list is not read to find the task.
  void rollbackStartsTheRollbackTaskByName() {
    OnDemandTaskListActions actions(Local());
    QCOMPARE(actions.StartRollbackTask(Remote()), oxa::sOk);
    QCOMPARE(m_taskManager->Calls(), (std::vector<std::string>{"StartTask Rollback"}));
  }

  // The two flags in the record decide what is deleted on the service side, and the record's own
  // statistics say which statistics to remove. The cases go from nothing to delete to both parts.
  void deleteTask() {
    OnDemandTaskListActions actions(Local());
    vul::gui::TaskInfo none;
    none.taskId = 30;
    // With neither flag set there is nothing to do, which counts as success, and the service is
    // not called.
    QCOMPARE(actions.DeleteTask(Remote(), none), oxa::sOk);
    QVERIFY(m_taskManager->Calls().empty());
    QCOMPARE(CountLines("Try to delete task 30, hasRemoteTask=0, hasRemoteStatistics=0"), 1);

    vul::gui::TaskInfo noCopy = none;
    // The flag promises remote statistics but the record holds no copy of them, so the deletion
    // cannot name its target and fails.
    noCopy.hasRemoteStatistics = true;
    QCOMPARE(actions.DeleteTask(Remote(), noCopy), oxa::errUnspecified);
    QCOMPARE(CountLines("No local statistics copy, cannot remove remote!"), 1);

    vul::gui::TaskInfo both = none;
    both.taskName = u"Custom";
    both.hasRemoteTask = true;
    both.hasRemoteStatistics = true;
    both.statistics = MakeStatistic(30, u"Custom", u"ODS");
    QCOMPARE(actions.DeleteTask(Remote(), both), oxa::sOk);
    // The order matters: the task goes first, and the statistics follow once that has succeeded.
    QCOMPARE(m_taskManager->Calls(), (std::vector<std::string>{"DeleteTask Custom", "DeleteStatistic Custom"}));

    // A refused task deletion leaves the statistics alone.
    m_taskManager->ClearCalls();
    m_taskManager->commandAnswers["DeleteTask"] = oxa::errAccessDenied;
    QCOMPARE(actions.DeleteTask(Remote(), both), oxa::errAccessDenied);
    QCOMPARE(m_taskManager->Calls(), (std::vector<std::string>{"DeleteTask Custom"}));
    QCOMPARE(CountLines("Cannot delete task"), 1);

    m_taskManager->commandAnswers.clear();
    // Here the task is already deleted when the statistics are refused. The caller gets the
    // statistics' code and the task is not restored, so a failure does not mean that nothing
    // changed.
    m_taskManager->deleteStatisticAnswer = oxa::errNotFound;
    QCOMPARE(actions.DeleteTask(Remote(), both), oxa::errNotFound);
    QCOMPARE(CountLines("Cannot delete statistics"), 1);
  }

  // Statistics are read by task name. An unknown name returns the service's code, and a structure
  // of another type is caught and becomes 1.
  void taskStatistics() {
    m_taskManager->statistics = {MakeStatistic(2, u"Scan_My_Computer", u"ODS")};
    OnDemandTaskListActions actions(Local());
    vul::OxsStatistic statistic;
    QCOMPARE(actions.GetTaskStatistics(Remote(), u"Scan_My_Computer", statistic), oxa::sOk);
    QCOMPARE(statistic.taskId, 2ull);
    QCOMPARE(statistic.scanStatistic.threatsFound, 2ull);

    QCOMPARE(actions.GetTaskStatistics(Remote(), u"Nothing", statistic), oxa::errNotFound);
    QCOMPARE(CountLines("Cannot get statistics for task Nothing"), 1);

    m_taskManager->handOutOtherStructure = true;
    QCOMPARE(actions.GetTaskStatistics(Remote(), u"Scan_My_Computer", statistic), OXA_RESULT(1));
    QCOMPARE(CountLines("GetTaskStatistics"), 4);  // three entries, one exception

    // Unlike the commands, this read returns the locator's own code when the task manager cannot
    // be obtained.
    m_remoteSl->FailInterface(vul::iidVulTaskManager, oxa::errNotFound);
    QCOMPARE(actions.GetTaskStatistics(Remote(), u"Scan_My_Computer", statistic), oxa::errNotFound);
  }

  // Reads the counters the service keeps for on-demand scans as a whole, with no task named. A
  // refusal comes back with the service's code and one traced line.
  void onDemandStatistics() {
    m_taskManager->odsCounters.scannedObjects = 500;
    OnDemandTaskListActions actions(Local());
    vul::ScanStatistic counters;
    QCOMPARE(actions.GetOnDemandTasksStatistic(Remote(), counters), oxa::sOk);
    QCOMPARE(counters.scannedObjects, 500ull);
    m_taskManager->odsAnswer = oxa::errAccessDenied;
    QCOMPARE(actions.GetOnDemandTasksStatistic(Remote(), counters), oxa::errAccessDenied);
    QCOMPARE(CountLines("Cannot get OnDemand statistics"), 1);
  }
};

MIVO_GUI_TEST_MAIN(TaskListActionsTest)
#include "tasklist_actions_qtest.moc"
