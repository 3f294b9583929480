// The product link against the stand-in protection service over its socket: the framework's remote
// client, the role the service grants, events from the service to a model's thread, a dropped and
// renewed link, and the service going away.

#include <memory>
#include <string>
#include <vector>

#include <QJsonObject>
#include <QSignalSpy>
#include <QStringList>
#include <QThread>
#include <QtTest>

#include "gui/common/events_processor.h"
#include "gui/common/product_connection.h"
#include "gui/common/tests/standin_fixture.h"
#include "gui/common/tests/test_gui_app.h"
#include "gui/nulo_gui_app.h"
#include "oxa/object.h"
#include "platform/include/oxa/remoting.h"
#include "vul_common/startup_data.h"
#include "vul_utils/event.h"
#include "vul_utils/event_filter.h"

using mivo_test::CountLines;
using mivo_test::TestGuiApp;
using vul::gui::EventsProcessor;
using vul::gui::NuloGuiApp;
using vul::gui::ProductConnection;

// A model in miniature that subscribes as the models do and applies events on its own thread.
class ServiceEventsModel : public QObject {
  Q_OBJECT

 public:
  ServiceEventsModel() {
    connect(this, &ServiceEventsModel::eventReceived, this, &ServiceEventsModel::processReceivedEvent,
            Qt::QueuedConnection);
  }
  ~ServiceEventsModel() override { Unsubscribe(); }

  result_t Subscribe() {
    Unsubscribe();
    if (OXA_FAILED(oxa::CreateInstance<EventsProcessor>(NuloGuiApp::GetInstance()->GetServiceLocator(), m_processor)))
      return oxa::errUnexpected;
    vul::EventFilter filter;
    filter.AddEventType(static_cast<vul::types::EventName::Type>(1));
    const oxa::objptr_t<oxa::IServiceLocator> remoteSl = NuloGuiApp::GetInstance()->GetRemoteServiceLocator();
    return m_processor->Subscribe(remoteSl.get(), oxa::types::string16_t(u"ServiceEventsModel"), filter,
                                  [this](const vul::Event& event) {
                                    emit eventReceived(event);
                                    return oxa::sOk;
                                  });
  }
  void Unsubscribe() {
    if (!m_processor) return;
    m_processor->Unsubscribe();
    m_processor = nullptr;
  }

  std::vector<std::int64_t> applied;
  std::vector<QThread*> threads;

 signals:
  void eventReceived(const vul::Event& event);

 private slots:
  void processReceivedEvent(const vul::Event& event) {
    applied.push_back(event.id);
    threads.push_back(QThread::currentThread());
  }

 private:
  oxa::objptr_t<EventsProcessor> m_processor;
};

class ProductConnectionServiceTest : public QObject {
  Q_OBJECT

 private:
  mivo_test::StandinFixture m_service;

  bool Control(const QStringList& arguments) { return m_service.Control(arguments); }
  // Emits count events with ids from id on; how many subscribers' deliveries the service made.
  int Emit(int id, int count) {
    const QJsonObject answer =
        m_service.Send(QString(R"({"cmd":"emit","event":{"id":%1,"type":1},"count":%2})").arg(id).arg(count));
    return answer.value("ok").toBool() ? answer.value("delivered").toInt() : -1;
  }
  // A connection that has not looked for the service yet.
  ProductConnection* InstallConnection() {
    auto* connection = new ProductConnection(NuloGuiApp::GetInstance()->GetServiceLocator(), m_service.StartupData());
    TestGuiApp::Instance().SetProductConnection(connection);
    return connection;
  }

 private slots:
  void initTestCase() {
    vul::RegisterEventMetaType();
    QVERIFY2(m_service.Start(), qPrintable(m_service.Error()));
  }
  void cleanupTestCase() { m_service.Stop(); }
  void init() { TestGuiApp::Instance().tracer->Clear(); }
  void cleanup() { TestGuiApp::Instance().SetProductConnection(nullptr); }

  void noServiceOnTheSocket() {
    vul::loader::StartupData elsewhere;
    elsewhere.controlSocketPath = m_service.FilePath("nobody.sock").toStdString().c_str();
    ProductConnection connection(NuloGuiApp::GetInstance()->GetServiceLocator(), elsewhere);
    QSignalSpy spy(&connection, &ProductConnection::isConnectedToProductChanged);
    connection.onTimer();
    QCOMPARE(spy.count(), 0);
    QCOMPARE(CountLines("Cannot connect to service"), 1);
    QCOMPARE(CountLines("Still no connection to product service."), 1);
    QVERIFY(!connection.GetRemoteServiceLocator());
  }

  void theServiceGrantsTheRole_data() {
    QTest::addColumn<int>("role");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("auditor") << 4 << QStringList({"connected=1", "role=4"});
    QTest::newRow("admin and user") << 3 << QStringList({"connected=1", "role=3"});
    QTest::newRow("none") << 0 << QStringList({"connected=1"});
  }
  void theServiceGrantsTheRole() {
    QFETCH(int, role);
    QFETCH(QStringList, expected);
    QVERIFY(Control({"set-role", QString::number(role)}));
    ProductConnection* connection = InstallConnection();
    QStringList seen;
    connect(connection, &ProductConnection::isConnectedToProductChanged, this,
            [&seen](bool value) { seen << QString("connected=%1").arg(value); });
    connect(connection, &ProductConnection::currentUserRoleChanged, this,
            [&seen](int value) { seen << QString("role=%1").arg(value); });
    connection->onTimer();
    QCOMPARE(seen, expected);
    QCOMPARE(connection->currentUserRole(), role);
    QVERIFY(Control({"set-role", "default"}));
  }

  void eventsReachTheModelsThread() {
    QVERIFY(Control({"set-role", "1"}));
    InstallConnection()->onTimer();
    ServiceEventsModel model;
    QCOMPARE(model.Subscribe(), oxa::sOk);
    QCOMPARE(Emit(100, 25), 25);
    QTRY_COMPARE_WITH_TIMEOUT(model.applied.size(), std::size_t(25), 20000);
    for (std::size_t i = 0; i < model.applied.size(); ++i) {
      QCOMPARE(model.applied[i], std::int64_t(100 + i));
      QCOMPARE(model.threads[i], QThread::currentThread());
    }
    model.Unsubscribe();
    // The service no longer sends anything to the model.
    QCOMPARE(Emit(500, 5), 0);
    QCOMPARE(model.applied.size(), std::size_t(25));
    QVERIFY(Control({"set-role", "default"}));
  }

  // The service drops every connection: the next tick sees the loss, the one after reconnects, and
  // the model subscribes anew with the new link.
  void aDroppedLinkIsRenewedAndTheModelResubscribes() {
    QVERIFY(Control({"set-role", "2"}));
    ProductConnection* connection = InstallConnection();
    connection->onTimer();
    QCOMPARE(connection->currentUserRole(), 2);
    ServiceEventsModel model;
    QCOMPARE(model.Subscribe(), oxa::sOk);

    QVERIFY(Control({"drop"}));
    QSignalSpy connected(connection, &ProductConnection::isConnectedToProductChanged);
    QTRY_VERIFY_WITH_TIMEOUT(connected.count() >= 1, 20000);  // the timer's own ticks
    QCOMPARE(connected.at(0).at(0).toBool(), false);
    QTRY_VERIFY_WITH_TIMEOUT(connection->isConnectedToProduct(), 20000);
    QCOMPARE(connection->currentUserRole(), 2);

    QCOMPARE(model.Subscribe(), oxa::sOk);
    QCOMPARE(Emit(700, 3), 3);
    QTRY_COMPARE_WITH_TIMEOUT(model.applied.size(), std::size_t(3), 20000);
    QCOMPARE(model.applied, std::vector<std::int64_t>({700, 701, 702}));
    model.Unsubscribe();
    QVERIFY(Control({"set-role", "default"}));
  }

  // Last: the service ends.
  void theServiceGoesAway() {
    QVERIFY(Control({"set-role", "4"}));
    ProductConnection* connection = InstallConnection();
    connection->onTimer();
    QCOMPARE(connection->currentUserRole(), 4);

    QVERIFY(Control({"quit"}));
    QVERIFY(m_service.WaitForExit());
    QStringList seen;
    connect(connection, &ProductConnection::isConnectedToProductChanged, this,
            [&seen](bool value) { seen << QString("connected=%1").arg(value); });
    connect(connection, &ProductConnection::currentUserRoleChanged, this,
            [&seen](int value) { seen << QString("role=%1").arg(value); });
    connection->onTimer();
    QCOMPARE(seen, QStringList({"connected=0", "role=0"}));
    connection->onTimer();
    QCOMPARE(seen.size(), 2);
    QVERIFY(!connection->GetRemoteServiceLocator());
    try {
      NuloGuiApp::GetInstance()->GetRemoteServiceLocator();
      QFAIL("no exception");
    } catch (const oxa::RuntimeError&) {
    }
  }
};

MIVO_GUI_TEST_MAIN(ProductConnectionServiceTest)

#include "product_connection_service_qtest.moc"
