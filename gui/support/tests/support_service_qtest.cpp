// The support model against the stand-in service over its socket: tracing turned on at the debug
// level reaches the service and comes back as the page's state, a role that may not read the
// settings gets no tracing, and applied databases show their date.
#include <QJsonObject>
#include <QSignalSpy>
#include <QStringList>
#include <QtTest>

#include "gui/common/product_connection.h"
#include "gui/common/tests/standin_fixture.h"
#include "gui/common/tests/test_gui_app.h"
#include "gui/support/support_info_model.h"
#include "vul_utils/event.h"

using mivo_test::TestGuiApp;
using vul::gui::SupportInfoModel;

namespace {

using Model = SupportInfoModel;

// Administrators and users may read the settings, auditors may not.
const char* const kWorld = R"({"role": 1, "settingsReaders": 3,
  "settings": {"TraceLevel": "None", "TraceFolder": "/var/log/orvane/mivo-user/1000/"}})";

}  // namespace

class SupportServiceTest : public QObject {
  Q_OBJECT

 private:
  mivo_test::StandinFixture m_service;

  bool Control(const QStringList& arguments) { return m_service.Control(arguments); }
  QJsonObject Settings() {
    return m_service.Command({"status"}).value("world").toObject().value("settings").toObject();
  }

 private slots:
  void initTestCase() {
    vul::RegisterEventMetaType();
    QVERIFY2(m_service.Start(kWorld), qPrintable(m_service.Error()));
  }
  void cleanupTestCase() { m_service.Stop(); }
  void init() {
    Model::ResetSelectedTraceLevelForTests();
    QVERIFY(Control({"reset"}));
    QVERIFY(m_service.Connect()->isConnectedToProduct());
  }
  void cleanup() { TestGuiApp::Instance().SetProductConnection(nullptr); }

  void tracingOnAtTheDebugLevel() {
    Model model;
    QVERIFY(model.appSettingsAreAccessible());
    QVERIFY(!model.productTracesTurnedOn());
    QCOMPARE(model.tracingTraceFolder(), QString("/var/log/orvane/mivo-user/1000/"));
    model.setSelectedTraceLevel(Model::TraceLevelDetailed);
    QCOMPARE(Settings().value("TraceLevel").toString(), QString("None"));
    model.toggleTraceLevel();
    QCOMPARE(Settings().value("TraceLevel").toString(), QString("Detailed"));
    // The service announces the change, and the page shows tracing on at that level.
    QTRY_VERIFY_WITH_TIMEOUT(model.productTracesTurnedOn(), 20000);
    QCOMPARE(model.productTraceLevel(), Model::TraceLevelDetailed);
    model.toggleTraceLevel();
    QTRY_VERIFY_WITH_TIMEOUT(!model.productTracesTurnedOn(), 20000);
    QCOMPARE(Settings().value("TraceLevel").toString(), QString("None"));
    QCOMPARE(model.productTraceLevel(), Model::TraceLevelDetailed);
  }

  void anAuditorGetsNoTracing() {
    QVERIFY(Control({"set-role", "4"}));
    Model model;
    QVERIFY(!model.appSettingsAreAccessible());
    QVERIFY(model.tracingTraceFolder().isEmpty());
    // Asked all the same, the service refuses the change.
    model.toggleTraceLevel();
    QCOMPARE(Settings().value("TraceLevel").toString(), QString("None"));
  }

  void appliedDatabasesShowTheirDate() {
    QVERIFY(m_service.Send(R"({"cmd": "set-app-info", "appInfo": {"basesState": 0}})").value("ok").toBool());
    Model model;
    QCOMPARE(model.avBasesDate(), QString("support-AVBases are not loaded"));
    QVERIFY(m_service.Send(R"({"cmd": "apply-bases", "releaseDate": 133444736000000000})").value("ok").toBool());
    // Without a translator the format is its id: a date read shows as that text.
    QTRY_COMPARE_WITH_TIMEOUT(model.avBasesDate(), QString("datetime-format-min"), 20000);
  }

  void thePolicy() {
    QVERIFY(m_service.Send(R"({"cmd": "set-policy", "policy": {"type": 1}})").value("ok").toBool());
    Model model;
    QCOMPARE(model.policyType(), Model::OrvaneFleetConsole);
  }
};

MIVO_GUI_TEST_MAIN(SupportServiceTest)

#include "support_service_qtest.moc"
