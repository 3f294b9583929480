// The settings model against the stand-in service over its socket: a component switched off from
// the model is stopped at the service and its row follows; a switch that the service refuses
// leaves the row as it was; the cloud-network mode changes, and a policy locks it; and with the
// service hung the window is never held for 2 s, and the rows follow the service again once it
// answers.
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <fstream>
#include <memory>

#include "gui/common/product_connection.h"
#include "gui/common/tests/gui_thread_watch.h"
#include "gui/common/tests/standin_fixture.h"
#include "gui/common/tests/test_gui_app.h"
#include "gui/settings_manager/settings_model.h"
#include "vul_utils/event.h"

using mivo_test::TestGuiApp;
using vul::gui::SettingsModel;

namespace {

using Model = SettingsModel;

// File threat protection and network threat protection run, the firewall is stopped; all three
// are available.
const char* const kWorld = R"({"role": 1,
  "taskManager": {"tasks": [
    {"id": 1, "name": "OAS", "type": "OAS", "state": 1},
    {"id": 12, "name": "Firewall", "type": "Firewall", "state": 6},
    {"id": 17, "name": "NTP", "type": "NTP", "state": 1},
    {"id": 2, "name": "Scan_My_Computer", "type": "ODS", "state": 6}]},
  "appInfo": {"components": [{"enabled": true, "availability": 1}, {}, {}, {"availability": 1}, {}, {}, {}, {},
                             {"enabled": true, "availability": 1}]}})";

int StateAt(const Model& model, int row) { return model.index(row).data(Model::settingStatus).toInt(); }

}  // namespace

class SettingsServiceTest : public QObject {
  Q_OBJECT

 private:
  mivo_test::StandinFixture m_service;
  QTemporaryDir m_docs;

  bool Control(const QStringList& arguments) { return m_service.Control(arguments); }
  QJsonObject World() { return m_service.Command({"status"}).value("world").toObject(); }
  int ServiceState(int id) {
    for (const QJsonValue& task : World().value("taskManager").toObject().value("tasks").toArray())
      if (task.toObject().value("id").toInt() == id) return task.toObject().value("state").toInt();
    return -1;
  }
  QString LastResult(const QString& call) {
    QString result;
    for (const QJsonValue& entry : m_service.Command({"journal"}).value("journal").toArray())
      if (entry.toObject().value("call").toString() == call) result = entry.toObject().value("result").toString();
    return result;
  }
  std::unique_ptr<Model> Make() { return std::make_unique<Model>(m_docs.path().toStdString(), nullptr); }

 private slots:
  void initTestCase() {
    vul::RegisterEventMetaType();
    QVERIFY(m_docs.isValid());
    std::ofstream(m_docs.filePath("tav_license.en").toStdString()) << "The statement.";
    TestGuiApp::Instance().SetLanguage("en");
    QVERIFY2(m_service.Start(kWorld), qPrintable(m_service.Error()));
  }
  void cleanupTestCase() { m_service.Stop(); }
  void init() {
    Model::ForgetSeenComponentsForTests();
    QVERIFY(Control({"reset"}));
    QVERIFY(m_service.Connect()->isConnectedToProduct());
  }
  void cleanup() {
    TestGuiApp::Instance().SetProductConnection(nullptr);
    Control({"resume"});
  }

  void switchingAComponentOff() {
    auto model = Make();
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(StateAt(*model, 0), int(Model::ComponentStateEnabled));
    QVERIFY(!model->index(0).data(Model::settingLock).toBool());
    QSignalSpy changed(model.get(), &Model::dataChanged);
    model->stopTask(1);
    QCOMPARE(ServiceState(1), 6);
    // The service's task event brings the row along (or the next tick does).
    QTRY_COMPARE_WITH_TIMEOUT(StateAt(*model, 0), int(Model::ComponentStateDisabled), 20000);
    model->startTask(12);
    QCOMPARE(ServiceState(12), 1);
    QTRY_COMPARE_WITH_TIMEOUT(StateAt(*model, 1), int(Model::ComponentStateEnabled), 20000);
  }

  // A central policy fixes network threat protection: its row is locked, and a switch asked all
  // the same is refused by the service and changes nothing.
  void aSwitchRefusedUnderPolicyLeavesTheRow() {
    QVERIFY(m_service.Send(R"({"cmd": "set-policy", "policy": {"type": 1, "locked": ["UseTAV", "NTP"]}})")
                .value("ok")
                .toBool());
    auto model = Make();
    QCOMPARE(StateAt(*model, 2), int(Model::ComponentStateEnabled));
    QVERIFY(model->index(2).data(Model::settingLock).toBool());
    QVERIFY(!model->index(0).data(Model::settingLock).toBool());
    model->stopTask(17);
    QCOMPARE(LastResult("IVulTaskManager.StopTask"), QString("0x80000045"));
    QCOMPARE(ServiceState(17), 1);
    model->ForceCheckPolicy();
    QCOMPARE(StateAt(*model, 2), int(Model::ComponentStateEnabled));
    QVERIFY(model->index(2).data(Model::settingLock).toBool());
  }

  void cloudNetwork() {
    auto model = Make();
    QCOMPARE(model->currentTavMode(), Model::TavModeNone);
    model->changeTAVState(Model::TavModeBasic);
    QCOMPARE(World().value("settings").toObject().value("UseTAV").toString(), QString("Basic"));
    QCOMPARE(model->currentTavMode(), Model::TavModeBasic);

    // A policy now governs the host: the next tick locks the choice, and the service refuses it.
    QVERIFY(m_service.Send(R"({"cmd": "set-policy", "policy": {"type": 1}})").value("ok").toBool());
    QTRY_VERIFY_WITH_TIMEOUT(model->isTAVUnderPolicy(), 20000);
    model->changeTAVState(Model::TavModeNone);
    QCOMPARE(LastResult("IAppSettingsHandler.SetAppSettings"), QString("0xad280003"));
    QCOMPARE(model->currentTavMode(), Model::TavModeBasic);

    // Settings changed elsewhere are announced, and the mode follows them.
    QVERIFY(m_service.Send(R"({"cmd": "set-settings", "settings": {"UseTAV": "Extended"}})").value("ok").toBool());
    QTRY_COMPARE_WITH_TIMEOUT(model->currentTavMode(), Model::TavModeExtended, 20000);
  }

  // The service stops answering while the page is open: the tick that runs into it waits out one
  // call deadline and takes the link down, later ticks fail at once, and the rows stay. Once the
  // service answers, the connection has a link again and the rows follow the service.
  void aHungServiceNeverHoldsThePage() {
    auto model = Make();
    QCOMPARE(model->rowCount(), 3);
    mivo_test::GuiThreadWatch watch;
    QVERIFY(Control({"hang"}));
    QTest::qWait(5000);  // several ticks of the model and of the connection
    QVERIFY2(watch.longestMs < 2000, qPrintable(QString("the GUI thread was held %1 ms").arg(watch.longestMs)));
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(StateAt(*model, 0), int(Model::ComponentStateEnabled));
    QCOMPARE(StateAt(*model, 1), int(Model::ComponentStateDisabled));

    QVERIFY(Control({"resume"}));
    // Changed without an event: only the model's own ticks, on the new link, can show it.
    QVERIFY(m_service.Send(R"({"cmd": "set-task-state", "id": 12, "state": 1, "event": false})").value("ok").toBool());
    QTRY_COMPARE_WITH_TIMEOUT(StateAt(*model, 1), int(Model::ComponentStateEnabled), 20000);
    qInfo("the GUI thread was held %lld ms at most", static_cast<long long>(watch.longestMs));
    QVERIFY2(watch.longestMs < 2000, qPrintable(QString("the GUI thread was held %1 ms").arg(watch.longestMs)));
  }
};

MIVO_GUI_TEST_MAIN(SettingsServiceTest)

#include "settings_service_qtest.moc"
