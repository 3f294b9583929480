// The protection-state provider against an in-process application-information provider and task
// manager: each part refreshed only by its own successful read, the update task that the user may
// not see, positive codes, and the databases state with and without a connection.
#include <QtTest>

#include "gui/common/product_connection.h"
#include "gui/common/tests/fake_policy_service.h"
#include "gui/common/tests/test_gui_app.h"
#include "gui/protection_info/protection_state_info.h"
#include "gui/protection_info/tests/fake_protection_services.h"
#include "gui/task_manager/tests/fake_task_manager.h"
#include "oxa/exception.h"

using mivo_test::CountLines;
using mivo_test::TestGuiApp;
using vul::gui::ProtectionStateInfo;
using vul::gui::ProtectionStateInfoProvider;

Q_DECLARE_METATYPE(result_t)

class ProtectionStateInfoTest : public QObject {
  Q_OBJECT

 private:
  vul::loader::StartupData m_startupData;
  oxa::objptr_t<oxa::testing::MapServiceLocator> m_remoteSl;
  oxa::objptr_t<mivo_test::FakeAppInfoProvider> m_appInfo;
  oxa::objptr_t<mivo_test::FakeTaskManager> m_taskManager;
  oxa::objptr_t<mivo_test::FakeTaskPolicyProvider> m_policy;

  // The application's own locator. The service side is a separate one, m_remoteSl, so a test can
  // fail a single interface there without touching this one.
  oxa::IServiceLocator* Local() { return TestGuiApp::Instance().locator.get(); }
  // m_remoteSl must be set before this runs, because the client factory is built from it.
  void Connect() {
    TestGuiApp::Instance().SetProductConnection(new vul::gui::ProductConnection(
        Local(), m_startupData, mivo_test::MakeMapClientFactory(m_remoteSl)));
  }

 private slots:
  void init() {
    m_remoteSl = oxa::testing::MapServiceLocator::Create();
    m_appInfo = mivo_test::FakeAppInfoProvider::Create();
    m_appInfo->info.basesInfo.state = 1;
    m_appInfo->info.components[vul::AppInfo::FileThreatProtection].enabled = true;
    m_appInfo->info.lastMyCompScanTime = 1577836800;
    m_taskManager = mivo_test::FakeTaskManager::Create(TestGuiApp::Instance().allocator.get());
    m_policy = mivo_test::FakeTaskPolicyProvider::Create();
    vul::core::TaskInfo update = mivo_test::MakeTask(6, u"Update", u"Update");
    // Differs from 7, the state of a task record nobody filled, so a test can tell a task that was
    // read from one that was not.
    update.state = 1;
    m_taskManager->tasks = {update, mivo_test::MakeTask(2, u"Scan_My_Computer", u"ODS")};
    m_remoteSl->Register<vul::IAppInfoProvider>(m_appInfo.get());
    m_remoteSl->Register<vul::IVulTaskManager>(m_taskManager.get());
    m_remoteSl->Register<vul::IPolicyProvider>(m_policy.get());
    Connect();
    // Drops whatever was traced during setup, since the tests compare exact line counts.
    TestGuiApp::Instance().tracer->Clear();
  }
  void cleanup() {
    TestGuiApp::Instance().SetProductConnection(nullptr);
    m_remoteSl->Clear();
    // Once the locator is emptied, the member must hold the last reference; a higher count means
    // that a provider or connection kept one.
    QCOMPARE(m_appInfo->RefCount(), 1u);
    QCOMPARE(m_taskManager->RefCount(), 1u);
    m_taskManager.reset();
  }

  void bothPartsRefreshed() {
    ProtectionStateInfoProvider provider(Local());
    ProtectionStateInfo info;
    QCOMPARE(provider.GetProtectionStateInfo(m_remoteSl.get(), info), oxa::sOk);
    QCOMPARE(info.appInfo.GetDatabasesState(), 1u);
    QVERIFY(info.appInfo.isOASEnabled());
    QCOMPARE(info.updateTask.taskId, 6ull);
    QCOMPARE(info.updateTask.state, 1u);
    QCOMPARE(CountLines("Task #6 state = 1"), 1);
    // The task id went to the service's list lookup as decimal text: one lookup, one schedule query.
    QCOMPARE(m_taskManager->CountCalls("GetTaskSchedule Update"), 1);
  }

  void appInfoAnswers_data() {
    QTest::addColumn<result_t>("answer");
    QTest::addColumn<bool>("refused");  // the interface itself is refused
    QTest::addColumn<result_t>("result");
    QTest::addColumn<quint32>("basesState");  // what the part holds afterwards
    QTest::addColumn<QString>("trace");
    QTest::newRow("success") << oxa::sOk << false << oxa::sOk << 3u << "";
    // The caller gets plain sOk, not the positive code, and the record is still filled: state 3
    // replaces the seeded 2.
    QTest::newRow("a positive code counts as success") << OXA_RESULT(1) << false << oxa::sOk << 3u << "";
    // A failed read leaves the 2 that the test put in the record, although the service holds 3.
    QTest::newRow("the read fails") << oxa::errUnexpected << false << oxa::errUnexpected << 2u
                                    << "(appInfoProvider->GetAppInfo(appInfo)),(OXA_SUCCEEDED(_result)) failed: "
                                       "result = 0x80000040 (Unexpected)Cannot get application info";
    // The answer stays sOk because the read is never reached: the refused interface decides the
    // result, and its code comes back unchanged.
    QTest::newRow("no provider") << oxa::sOk << true << oxa::errAccessDenied << 2u
                                 << "(oxa::GetInterface(remoteSl, appInfoProvider.Ref())),(OXA_SUCCEEDED(_result)) "
                                    "failed: result = 0x80000045 (Access denied)Cannot get AppInfoProvider";
  }
  void appInfoAnswers() {
    QFETCH(result_t, answer);
    QFETCH(bool, refused);
    QFETCH(result_t, result);
    QFETCH(quint32, basesState);
    QFETCH(QString, trace);
    m_appInfo->answer = answer;
    m_appInfo->info.basesInfo.state = 3;
    if (refused) m_remoteSl->FailInterface(vul::iidAppInfoProvider, oxa::errAccessDenied);
    ProtectionStateInfoProvider provider(Local());

    vul::AppInfo direct;
    QCOMPARE(provider.GetAppInfo(m_remoteSl.get(), direct), result);

    // The caller's content stays when the read fails; the update task is read all the same.
    ProtectionStateInfo info;
    // A marker unlike the 3 held by the service: finding 2 afterwards proves that the part was not
    // overwritten.
    info.appInfo.basesInfo.state = 2;
    // The combined read returns sOk even in the rows where the application information fails, so
    // its result alone does not tell a caller that both parts are fresh.
    QCOMPARE(provider.GetProtectionStateInfo(m_remoteSl.get(), info), oxa::sOk);
    QCOMPARE(info.appInfo.GetDatabasesState(), static_cast<std::uint32_t>(basesState));
    QCOMPARE(info.updateTask.state, 1u);
    // Two lines, because the direct read and the combined read each trace the same failure once.
    if (!trace.isEmpty()) QCOMPARE(CountLines(trace.toStdString()), 2);
  }

  void updateTaskNotVisible() {
    // Only task 2 is left in the list, so looking up id 6 finds nothing, which the provider
    // reports as access denied.
    m_taskManager->tasks = {mivo_test::MakeTask(2, u"Scan_My_Computer", u"ODS")};
    ProtectionStateInfoProvider provider(Local());
    vul::gui::TaskInfo task;
    QCOMPARE(provider.GetTaskState(m_remoteSl.get(), 6, task), oxa::errAccessDenied);
    // Counted before the combined read below, which looks up the same task again and could add to
    // the count.
    QCOMPARE(CountLines("Cannot get #6 task state"), 1);

    ProtectionStateInfo info;
    QCOMPARE(provider.GetProtectionStateInfo(m_remoteSl.get(), info), oxa::sOk);
    QCOMPARE(info.updateTask.state, 7u);  // Unknown
    QCOMPARE(info.appInfo.GetDatabasesState(), 1u);
  }

  void taskManagerMissing() {
    m_remoteSl->FailInterface(vul::iidVulTaskManager, oxa::errNotFound);
    ProtectionStateInfoProvider provider(Local());
    vul::gui::TaskInfo task;
    QCOMPARE(provider.GetTaskState(m_remoteSl.get(), 6, task), oxa::errNotFound);
    // The failure leaves the output record at its initial state.
    QCOMPARE(task.state, 7u);
  }

  void databasesState_data() {
    QTest::addColumn<quint32>("state");
    QTest::newRow("not loaded") << 0u;
    QTest::newRow("up to date") << 1u;
    QTest::newRow("out of date") << 2u;
    QTest::newRow("totally out of date") << 3u;
    // A value outside 0 to 3 must come through as it is, neither rejected nor mapped to another
    // state.
    QTest::newRow("no information") << 9u;
  }
  void databasesState() {
    QFETCH(quint32, state);
    m_appInfo->info.basesInfo.state = state;
    QCOMPARE(vul::gui::GetDatabasesState(Local()), static_cast<std::uint32_t>(state));
  }

  void databasesStateFailures() {
    // This function has no result code to return, so a failed read surfaces as an exception
    // carrying the service's code.
    m_appInfo->answer = oxa::errUnexpected;
    bool thrown = false;
    try {
      vul::gui::GetDatabasesState(Local());
    } catch (const oxa::CheckResultFailedException& e) {
      thrown = true;
      QCOMPARE(e.GetCode(), oxa::errUnexpected);
    }
    QVERIFY(thrown);

    // Without a connection nothing is asked of the service.
    TestGuiApp::Instance().SetProductConnection(nullptr);
    // Reset so that the first exception cannot satisfy the second check.
    thrown = false;
    try {
      vul::gui::GetDatabasesState(Local());
    } catch (const oxa::RuntimeError&) {
      thrown = true;
    }
    QVERIFY(thrown);
    QCOMPARE(m_appInfo->calls.load(), 1);
  }
};

// The class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included after it, at the end.
MIVO_GUI_TEST_MAIN(ProtectionStateInfoTest)
#include "protection_state_info_qtest.moc"
