// The application-information model against the stand-in service over its socket, through the
// program's own remote client: the world's application information as the model reads it, the
// service's events marking the model, a user's scan starting, and the provider's scripted failure.
#include <QCoreApplication>
#include <QSignalSpy>
#include <QStringList>
#include <QtTest>

#include <ctime>

#include "gui/app_info/app_info_model.h"
#include "gui/backup_manager/tests/id_translator.h"
#include "gui/common/product_connection.h"
#include "gui/common/tests/standin_fixture.h"
#include "gui/common/tests/test_gui_app.h"
#include "gui/nulo_gui_app.h"
#include "gui/protection_info/protection_state_info.h"
#include "vul_utils/event.h"

using mivo_test::TestGuiApp;
using vul::gui::AppInfoModel;
using vul::gui::NuloGuiApp;

namespace {

// Sent by init() before each test. Task 40 is the one aUsersScanStarting moves from state 6 to
// state 0, so its id and its temporary mark have to stay in step with that test.
const char* const kTasks = R"({"cmd": "set-tasks", "taskManager": {
  "tasks": [
    {"id": 2, "name": "Scan_My_Computer", "type": "ODS", "state": 6},
    {"id": 6, "name": "Update", "type": "Update", "state": 6},
    {"id": 40, "name": "Custom_40", "type": "ODS", "state": 6, "temporary": true}
  ]}})";

}  // namespace

class AppInfoServiceTest : public QObject {
  Q_OBJECT

 private:
  mivo_test::StandinFixture m_service;

  bool Control(const QStringList& arguments) { return m_service.Control(arguments); }
  oxa::IServiceLocator* Local() { return NuloGuiApp::GetInstance()->GetServiceLocator(); }

 private slots:
  void initTestCase() {
    vul::RegisterEventMetaType();
    QVERIFY2(m_service.Start(), qPrintable(m_service.Error()));
  }
  void cleanupTestCase() { m_service.Stop(); }
  // The order matters: the world is reset and scripted first, and only then does the client
  // connect, so a test never starts on what the previous one left. A failed check here keeps the
  // test function from running.
  void init() {
    QVERIFY(Control({"reset"}));
    QVERIFY(Control({"send", kTasks}));
    QVERIFY(Control({"set-role", "1"}));
    QVERIFY(m_service.Connect()->isConnectedToProduct());
  }
  void cleanup() { TestGuiApp::Instance().SetProductConnection(nullptr); }

  void theWorldsDefaultsReadAsProtected() {
    AppInfoModel model;
    QVERIFY(model.infoIsReady());
    QCOMPARE(model.dangerLevel(), AppInfoModel::OK);
    QCOMPARE(model.issuesInfo(), QString("appInfo-Your device is protected well"));
    QCOMPARE(model.infoDatabasesState(), QString("appInfo-AVBases are up to date"));
    QVERIFY(model.scanInfoAvailable());
    QVERIFY(model.updateInfoAvailable());
  }

  void theWholeRecordCrosses() {
    // The release date is in 100-ns ticks since 1601: less the offset 116444736000000000 it leaves
    // 17000000000000000 ticks, which is 1700000000 seconds after 1970.
    QVERIFY(Control({"send", R"({"cmd": "set-app-info", "appInfo": {"oasEnabled": false, "basesState": 3,
        "lastMyCompScanTime": 0, "lastUpdateTime": 0, "basesReleaseDate": 133444736000000000,
        "updateInstallState": 5, "rollbackAvailable": true,
        "components": [{"enabled": false, "availability": 4}, {"enabled": true, "availability": 1}]}})"}));
    vul::gui::ProtectionStateInfoProvider provider(Local());
    vul::AppInfo info;
    const oxa::objptr_t<oxa::IServiceLocator> remote = NuloGuiApp::GetInstance()->GetRemoteServiceLocator();
    // The provider is called directly, without a model, so a mismatch points at the transfer and
    // not at how the model reads the record.
    QCOMPARE(provider.GetAppInfo(remote.get(), info), oxa::sOk);
    QVERIFY(!info.isOASEnabled());
    QCOMPARE(info.GetDatabasesState(), 3u);
    QCOMPARE(info.basesInfo.releaseDate, 133444736000000000ll);
    QCOMPARE(info.updateInstallState, 5);
    QVERIFY(info.isRollbackAvailable);
    QCOMPARE(info.components[0].availability, 4u);
    QVERIFY(info.components[1].enabled);
    // The version was not among the fields sent, so a partial record leaves the others as they
    // were.
    QCOMPARE(std::string(info.productVersion.c_str()), std::string("1.3.0.1054"));

    // Bad parts are refused whole; nothing changes.
    QVERIFY(!Control({"send", R"({"cmd": "set-app-info", "appInfo": {"basesState": 1, "colour": 3}})"}));
    // Both refused commands carry a basesState other than 3. Had the valid half of the first been
    // applied before its unknown key was noticed, the read below would give 1.
    QVERIFY(!Control({"send", R"({"cmd": "set-app-info", "appInfo": {"basesState": -1}})"}));
    QCOMPARE(provider.GetAppInfo(remote.get(), info), oxa::sOk);
    QCOMPARE(info.GetDatabasesState(), 3u);
  }

  // The last full scan crosses as seconds since 1970, the last update as 100-ns ticks since 1601:
  // read in the other unit, either would be decades away.
  void timesReadInTheirUnits() {
    const long long now = static_cast<long long>(std::time(nullptr));
    // A second is 10000000 ticks, and the added constant is the distance from 1601 to 1970 in
    // ticks.
    const long long ticksOfNow = now * 10000000 + 116444736000000000ll;
    // The extra 60 seconds put the ages at 3 h 1 min and 5 h 1 min, so whole hours still come out
    // as 3 and 5 when the clock moves on during the test.
    const QString change = QString(R"({"cmd": "set-app-info", "appInfo": {"lastMyCompScanTime": %1,
        "lastUpdateTime": %2}})")
                               .arg(now - 3 * 3600 - 60)
                               .arg(ticksOfNow - (5 * 3600ll + 60) * 10000000);
    QVERIFY(Control({"send", change}));
    mivo_test::IdTranslator texts({{"appInfo-Last scan one", "scanned %1"},
                                   {"appInfo-Last update one", "updated %1"},
                                   {"task-description-hours-ago", "%n h ago"}});
    // Installed only around the constructor: the texts are composed there, and the getters below
    // still return them translated after the translator is gone.
    QCoreApplication::installTranslator(&texts);
    AppInfoModel model;
    QCoreApplication::removeTranslator(&texts);
    QCOMPARE(model.infoLastScanTime(), QString("scanned 3 h ago"));
    QCOMPARE(model.infoLastUpdateTime(), QString("updated 5 h ago"));
  }

  void eventsOfTheServiceMarkTheModel() {
    AppInfoModel model;
    QCOMPARE(model.dangerLevel(), AppInfoModel::OK);
    // Attached after the first level is known, so it counts only the change caused by the event.
    QSignalSpy level(&model, &AppInfoModel::dangerLevelChanged);
    // The first tick after construction recomputes; wait for the timer to have done it.
    model.UpdateAppInfo();
    // The new record and event 28 travel in one command, so the data is already in place when the
    // model reacts to the event.
    QVERIFY(Control({"send", R"({"cmd": "set-app-info", "appInfo": {"basesState": 2}, "event": 28})"}));
    QTRY_COMPARE_WITH_TIMEOUT(model.dangerLevel(), AppInfoModel::Warning, 20000);
    // Exactly one signal, from OK to Warning; a recomputation that finds the same level must not
    // emit again.
    QCOMPARE(level.count(), 1);
    QCOMPARE(model.infoDatabasesState(), QString("appInfo-AVBases are out of date"));
    QVERIFY(model.infoDatabasesIsError());
  }

  void aUsersScanStarting() {
    AppInfoModel model;
    QSignalSpy started(&model, &AppInfoModel::customScanStarted);
    QVERIFY(Control({"send", R"({"cmd": "set-task-state", "id": 40, "state": 0})"}));
    QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 20000);
  }

  // A provider that fails: critical, no summary and not ready, all three; once it answers again
  // the model is ready with the real state.
  void aFailingProviderLeavesTheModelCriticalAndNotReady() {
    // Scripted before the model exists, so its very first read fails.
    QVERIFY(Control({"send", R"({"cmd": "set-app-info", "appInfo": {"answer": "0x8000004b"}})"}));
    AppInfoModel model;
    QVERIFY(!model.infoIsReady());
    QCOMPARE(model.dangerLevel(), AppInfoModel::Critical);
    QCOMPARE(model.issuesInfo(), QString());
    // The answer turns to success and the event makes the model read again. The record itself was
    // not touched, so the summary comes from the defaults.
    QVERIFY(Control({"send", R"({"cmd": "set-app-info", "appInfo": {"answer": "0x00000000"}, "event": 28})"}));
    QTRY_VERIFY_WITH_TIMEOUT(model.infoIsReady(), 20000);
    QVERIFY(!model.issuesInfo().isEmpty());
  }
};

MIVO_GUI_TEST_MAIN(AppInfoServiceTest)

#include "app_info_service_qtest.moc"
