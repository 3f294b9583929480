// The product link against the stand-in protection service over its socket: the framework's remote
// client, the role the service grants, events from the service to a model's thread, a dropped and
// renewed link, a service that stops answering and answers again, and the service going away.

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStringList>
#include <QThread>
#include <QtTest>

#include "gui/common/events_processor.h"
#include "gui/common/policy_queries.h"
#include "gui/common/product_connection.h"
#include "gui/common/tests/gui_thread_watch.h"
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

// The shell's part in miniature: every change of either property resets the pages, and a reset to
// the main window (connected with a role) subscribes the model anew, as its page would.
class ServicePages : public QObject {
 public:
  ServicePages(ProductConnection& connection, ServiceEventsModel& model) {
    auto reset = [this, &connection, &model] {
      if (!connection.isConnectedToProduct() || connection.currentUserRole() == 0) return;
      ++resubscriptions;
      subscribed = OXA_SUCCEEDED(model.Subscribe());
    };
    connect(&connection, &ProductConnection::isConnectedToProductChanged, this, reset);
    connect(&connection, &ProductConnection::currentUserRoleChanged, this, reset);
  }
  int resubscriptions = 0;
  bool subscribed = false;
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
  // The id of the service's newest stored event.
  std::int64_t LastStoredId() {
    return m_service.Send(R"({"cmd":"events-status"})")
        .value("events")
        .toObject()
        .value("lastId")
        .toVariant()
        .toLongLong();
  }
  // A connection that has not looked for the service yet.
  ProductConnection* InstallConnection() {
    auto* connection = new ProductConnection(NuloGuiApp::GetInstance()->GetServiceLocator(), m_service.StartupData());
    TestGuiApp::Instance().SetProductConnection(connection);
    return connection;
  }
  // The receivers that the service lists.
  QStringList Subscriptions() {
    QStringList names;
    for (const QJsonValue& entry : m_service.Command({"status"}).value("subscriptions").toArray())
      names << entry.toObject().value("name").toString();
    return names;
  }
  // A query the pages make on the GUI thread every second.
  static void AskTaskRights() {
    bool local = false;
    bool group = false;
    (void)vul::gui::policy::IsUserManageTasksAllowed(local, group);
  }

 private slots:
  void initTestCase() {
    vul::RegisterEventMetaType();
    QVERIFY2(m_service.Start(), qPrintable(m_service.Error()));
  }
  void cleanupTestCase() { m_service.Stop(); }
  void init() { TestGuiApp::Instance().tracer->Clear(); }
  void cleanup() {
    TestGuiApp::Instance().SetProductConnection(nullptr);
    Control({"resume"});
  }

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

  // The service stops answering while the window runs as it does: its own timer, and a query on the
  // GUI thread every second. The call that runs into the hang waits one deadline; from then on calls
  // fail at once, the window shows the loss, and the probe's attempts on the hung service renew
  // nothing. Once the service answers, the link, the pages and the subscription are back within 2 s,
  // and the GUI thread was never held for 2 s or more in a row.
  void aHungServiceNeverHoldsTheGuiThread() {
    QVERIFY(Control({"set-role", "1"}));
    ProductConnection* connection = InstallConnection();
    ServiceEventsModel model;
    ServicePages pages(*connection, model);
    connection->onTimer();
    QVERIFY(pages.subscribed);
    QTimer rightsQuery;
    connect(&rightsQuery, &QTimer::timeout, this, &ProductConnectionServiceTest::AskTaskRights);
    rightsQuery.start(1000);
    mivo_test::GuiThreadWatch watch;
    QTest::qWait(1500);

    QVERIFY(Control({"hang"}));
    QTRY_VERIFY_WITH_TIMEOUT(!connection->isConnectedToProduct(), 20000);
    QElapsedTimer call;
    call.start();
    try {
      NuloGuiApp::GetInstance()->GetRemoteServiceLocator();
      QFAIL("a locator while the link is down");
    } catch (const oxa::RuntimeError&) {
    }
    QVERIFY2(call.elapsed() < 500, qPrintable(QString("a call took %1 ms to fail").arg(call.elapsed())));
    // Long enough for several attempts of the probe against the hung service.
    QTest::qWait(4000);
    QVERIFY(!connection->isConnectedToProduct());
    QCOMPARE(pages.resubscriptions, 1);

    QVERIFY(Control({"resume"}));
    QElapsedTimer back;
    back.start();
    QTRY_VERIFY_WITH_TIMEOUT(pages.resubscriptions == 2 && pages.subscribed, 20000);
    const qint64 backMs = back.elapsed();
    qInfo("the GUI thread was held %lld ms at most; the window was back %lld ms after the service answered",
          static_cast<long long>(watch.longestMs), static_cast<long long>(backMs));
    QCOMPARE(connection->currentUserRole(), 1);
    QVERIFY2(backMs <= 2000, qPrintable(QString("the window came back %1 ms after the service").arg(backMs)));
    QVERIFY2(watch.longestMs < 2000, qPrintable(QString("the GUI thread was held %1 ms").arg(watch.longestMs)));
    QVERIFY(Subscriptions().contains("ServiceEventsModel"));
    QCOMPARE(Emit(800, 2), 2);
    QTRY_COMPARE_WITH_TIMEOUT(model.applied, std::vector<std::int64_t>({800, 801}), 20000);
    model.Unsubscribe();
    QVERIFY(Control({"set-role", "default"}));
  }

  // Who finds the link that the hang broke: the timer's check, or a model's request from its own
  // thread between two ticks (nothing else runs on the GUI thread in between, so the order holds),
  // followed by another request once the service answers again. Either way the window resubscribes
  // exactly once when the service answers, and the service lists the receiver again.
  void aHungLinkIsRenewedAndResubscribedOnce_data() {
    QTest::addColumn<bool>("tickFindsTheLoss");
    QTest::newRow("the tick finds the loss") << true;
    QTest::newRow("requests find the loss and ask again") << false;
  }
  void aHungLinkIsRenewedAndResubscribedOnce() {
    QFETCH(bool, tickFindsTheLoss);
    QVERIFY(Control({"set-role", "2"}));
    ProductConnection* connection = InstallConnection();
    ServiceEventsModel model;
    ServicePages pages(*connection, model);
    connection->onTimer();
    QVERIFY(pages.subscribed);
    QTRY_VERIFY_WITH_TIMEOUT(Subscriptions().contains("ServiceEventsModel"), 20000);

    QVERIFY(Control({"hang"}));
    AskTaskRights();  // waits out the deadline and breaks the link
    auto request = [connection] {
      bool got = false;
      std::thread([&] { got = static_cast<bool>(connection->GetRemoteServiceLocator()); }).join();
      return got;
    };
    if (tickFindsTheLoss) {
      connection->onTimer();
      QVERIFY(!connection->isConnectedToProduct());
      QVERIFY(Control({"resume"}));
    } else {
      request();
      QVERIFY(connection->isConnectedToProduct());
      QVERIFY(Control({"resume"}));
      // Before the window has let go of the old link: a new one made here would go unseen.
      request();
    }
    QTRY_COMPARE_WITH_TIMEOUT(pages.resubscriptions, 2, 20000);
    QVERIFY(pages.subscribed);
    QTRY_COMPARE_WITH_TIMEOUT(Subscriptions().count("ServiceEventsModel"), 1, 20000);
    QTest::qWait(1500);  // a tick or two more change nothing
    QCOMPARE(pages.resubscriptions, 2);
    // The first row stored 900 already: the service gives the next id to an id that does not grow.
    const std::int64_t id = std::max<std::int64_t>(900, LastStoredId() + 1);
    QCOMPARE(Emit(900, 1), 1);
    QTRY_COMPARE_WITH_TIMEOUT(model.applied, std::vector<std::int64_t>({id}), 20000);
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
    // The remoting's reader thread sees the closed socket on its own time: a tick before that still
    // finds the link up. The first tick after it reports the loss, once.
    QTRY_VERIFY_WITH_TIMEOUT((connection->onTimer(), !seen.isEmpty()), 20000);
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
