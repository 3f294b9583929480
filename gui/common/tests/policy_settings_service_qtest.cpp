// The policy queries and the cloud-network calls against the stand-in service over its socket,
// through the program's own remote client: the world's policy and rights, the settings the
// service keeps, and the refusals it enforces.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QtTest>

#include "gui/common/app_settings.h"
#include "gui/common/policy_queries.h"
#include "gui/common/product_connection.h"
#include "gui/common/tests/standin_fixture.h"
#include "gui/common/tests/test_gui_app.h"
#include "gui/nulo_gui_app.h"
#include "oxa/exception.h"
#include "platform/include/oxa/remoting.h"

using mivo_test::CountLines;
using mivo_test::TestGuiApp;
using vul::gui::NuloGuiApp;
using vul::types::TavUsage;
namespace policy = vul::gui::policy;
namespace app_settings = vul::gui::app_settings;

// Runs the queries and the settings calls end to end. One service process world is started for the
// whole class and steered by control commands, while the code under test reaches it through the
// product connection. Each test resets that world, sets what it needs, calls the program's
// functions, and then checks their results, the service's own status or its journal of received
// calls.
class PolicySettingsServiceTest : public QObject {
  Q_OBJECT

 private:
  mivo_test::StandinFixture m_service;

  QJsonObject Command(const QStringList& arguments) { return m_service.Command(arguments); }
  bool Control(const QStringList& arguments) { return m_service.Control(arguments); }
  // Asks the service directly instead of going through the settings code under test, so a change
  // is confirmed independently. If any level of the JSON is missing the result is an empty string,
  // which fails the comparisons rather than crashing.
  QString WorldSetting(const QString& name) {
    return Command({"status"}).value("world").toObject().value("settings").toObject().value(name).toString();
  }

 private slots:
  // A failure here makes Qt Test skip all the test functions, so none runs without a service.
  void initTestCase() { QVERIFY2(m_service.Start(), qPrintable(m_service.Error())); }
  void cleanupTestCase() { m_service.Stop(); }
  void init() {
    // The reset comes first so that it cannot undo the role set next. Role 1 is one that may
    // change settings, as readAndChangeTheUsage relies on.
    QVERIFY(Control({"reset"}));
    QVERIFY(Control({"set-role", "1"}));
    QVERIFY(m_service.Connect()->isConnectedToProduct());
    TestGuiApp::Instance().tracer->Clear();
  }
  void cleanup() { TestGuiApp::Instance().SetProductConnection(nullptr); }

  // The policy column is the text passed to set-policy: "none" or a JSON object. The last row has
  // type 3 together with a failing answer, and the type must not show through.
  void policyQueries_data() {
    QTest::addColumn<QString>("policy");
    QTest::addColumn<bool>("underPolicy");
    QTest::addColumn<int>("type");
    QTest::newRow("no policy") << "none" << false << 0;
    QTest::newRow("type 0") << R"({"type": 0})" << true << 0;
    QTest::newRow("type 3") << R"({"type": 3})" << true << 3;
    QTest::newRow("a failing call") << R"({"type": 3, "answer": "0x8000004b"})" << false << 0;
  }
  void policyQueries() {
    // This local has the same name as the namespace alias. The calls below still compile because a
    // name before :: is looked up only among namespaces, types and templates.
    QFETCH(QString, policy);
    QFETCH(bool, underPolicy);
    QFETCH(int, type);
    QVERIFY(Control({"set-policy", policy}));
    QCOMPARE(policy::IsUnderPolicy(), underPolicy);
    QCOMPARE(policy::IsTAVUnderPolicy(), underPolicy);
    QCOMPARE(policy::GetPolicyType(), type);
  }

  void taskManagementRights() {
    QVERIFY(Control({"set-rights", R"({"local": false, "group": true})"}));
    // Preset to the opposite of what the service will answer, so both flags have to be written for
    // the check to pass.
    bool local = true, group = false;
    QCOMPARE(policy::IsUserManageTasksAllowed(local, group), oxa::sOk);
    QVERIFY(!local && group);
    QVERIFY(Control({"set-rights", R"({"answer": "0xad280003"})"}));
    QCOMPARE(policy::IsUserManageTasksAllowed(local, group), OXA_RESULT(0xad280003u));
    // Still the values from the first call: the failing answer changed neither flag.
    QVERIFY(!local && group);
  }

  void readAndChangeTheUsage() {
    QCOMPARE(app_settings::GetTAVState(), TavUsage::No);
    app_settings::ChangeTAVState(TavUsage::Basic);
    QCOMPARE(WorldSetting("UseTAV"), QString("Basic"));
    QCOMPARE(app_settings::GetTAVState(), TavUsage::Basic);
    QCOMPARE(CountLines("void vul::gui::app_settings::ChangeTAVState(vul::types::TavUsage::Type)(Basic)"), 1);
    // What the service received: one "UseTAV" change with the statement accepted.
    const QJsonObject journal = Command({"journal"});
    // Guards against a journal without the call, in which case the loop would check nothing and
    // the test would pass.
    bool seen = false;
    for (const QJsonValue& entry : journal.value("journal").toArray()) {
      const QJsonObject call = entry.toObject();
      if (call.value("call").toString() != "IAppSettingsHandler.SetAppSettings") continue;
      const QJsonObject args = call.value("args").toObject();
      QCOMPARE(args.value("serid").toString(), QString("0x6009a125"));
      QCOMPARE(args.value("acceptTav").toBool(), true);
      QCOMPARE(args.value("changes").toArray().size(), 1);
      QCOMPARE(args.value("changes").toArray().at(0).toObject().value("value").toString(), QString("Basic"));
      seen = true;
    }
    QVERIFY(seen);
  }

  void theServiceRefuses_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("policy");
    QTest::addColumn<int>("usage");
    QTest::addColumn<quint32>("code");
    // The codes with the high bit set are failures and must arrive as exceptions; 0x2d280003 in
    // the last row has it clear.
    QTest::newRow("an auditor") << "4" << "none" << 2 << 0x80000045u;
    QTest::newRow("under a policy") << "1" << R"({"type": 1})" << 2 << 0xad280003u;
    QTest::newRow("a value outside the table") << "1" << "none" << 7 << 0x2d280003u;
  }
  void theServiceRefuses() {
    QFETCH(QString, role);
    QFETCH(QString, policy);
    QFETCH(int, usage);
    QFETCH(quint32, code);
    // The connection was made in init under role 1, so the refusal depends on the service's state
    // at the time of the call.
    QVERIFY(Control({"set-role", role}));
    QVERIFY(Control({"set-policy", policy}));
    try {
      // Reaching the next statement means nothing was thrown. For the auditor row that compares
      // 0x80000045 with 0x2d280003 and fails, so a missing exception is caught as well as a wrong
      // code.
      app_settings::ChangeTAVState(static_cast<TavUsage::Type>(usage));
      // The service counts 0x2d280003 as success: no exception for it.
      QCOMPARE(code, 0x2d280003u);
    } catch (const oxa::CheckResultFailedException& e) {
      QCOMPARE(static_cast<quint32>(e.GetCode()), code);
    }
    // Holds for all three rows: even the value 7, answered with a success code, is not stored. A
    // call that does not throw is therefore no proof that the setting changed.
    QCOMPARE(WorldSetting("UseTAV"), QString("No"));
  }
};

MIVO_GUI_TEST_MAIN(PolicySettingsServiceTest)

#include "policy_settings_service_qtest.moc"
