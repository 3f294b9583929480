// The product connection against an in-process service and framework connection: what it publishes
// and traces as the service comes and goes, how requests from other threads share its link, and how
// a lost link comes back through the background probe, shown once per renewal.

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QStringList>
#include <QTimer>
#include <QtTest>

#include "gui/common/product_connection.h"
#include "gui/common/tests/fake_product.h"
#include "gui/common/tests/test_gui_app.h"
#include "vul_common/startup_data.h"

using mivo_test::CountLines;
using mivo_test::FakeLink;
using mivo_test::TestGuiApp;
using vul::gui::ProductConnection;

namespace {

// Both NOTIFY signals in the order they came, with what the other property read at that moment.
class SignalLog : public QObject {
 public:
  explicit SignalLog(ProductConnection& connection) {
    connect(&connection, &ProductConnection::isConnectedToProductChanged, this, [this, &connection](bool value) {
      entries << QString("connected=%1 role=%2").arg(value).arg(connection.currentUserRole());
    });
    connect(&connection, &ProductConnection::currentUserRoleChanged, this,
            [this](int value) { entries << QString("role=%1").arg(value); });
  }
  QStringList entries;
};

// The shell's part in miniature: every change of either property resets the pages, and a reset to
// the main window (connected with a role) subscribes the receivers anew.
class PageResets : public QObject {
 public:
  explicit PageResets(ProductConnection& connection) {
    auto reset = [this, &connection] {
      if (connection.isConnectedToProduct() && connection.currentUserRole() != 0) ++resubscriptions;
    };
    connect(&connection, &ProductConnection::isConnectedToProductChanged, this, reset);
    connect(&connection, &ProductConnection::currentUserRoleChanged, this, reset);
  }
  int resubscriptions = 0;
};

// Short, so that the probe's retries do not slow the tests down.
constexpr int kProbeRetryMs = 10;

// Who finds a broken link first.
enum Order { TickFindsTheLoss, RequestsBeforeTheTick, ProbeBeforeAnyTick };

}  // namespace

class ProductConnectionTest : public QObject {
  Q_OBJECT

 private:
  std::shared_ptr<FakeLink> m_link;
  vul::loader::StartupData m_startupData;

  std::unique_ptr<ProductConnection> MakeConnection() {
    return std::make_unique<ProductConnection>(TestGuiApp::Instance().locator.get(), m_startupData,
                                               mivo_test::MakeFakeFactory(m_link), nullptr, kProbeRetryMs);
  }
  // The same without its own timer, so that only the test and the probe run ticks.
  std::unique_ptr<ProductConnection> MakeUntimedConnected(std::uint32_t role) {
    auto connection = MakeConnected(role);
    connection->findChild<QTimer*>()->stop();
    return connection;
  }
  int CreatedHere() { return m_link->CreatedOn(std::this_thread::get_id()); }
  // A connection that the first tick found up, with the given role.
  std::unique_ptr<ProductConnection> MakeConnected(std::uint32_t role) {
    m_link->service.productInfo->role = role;
    auto connection = MakeConnection();
    connection->onTimer();
    return connection;
  }

 private slots:
  void init() {
    m_link = std::make_shared<FakeLink>();
    m_startupData.controlSocketPath = "/run/test/control.sock";
    TestGuiApp::Instance().tracer->Clear();
  }
  void cleanup() { m_link.reset(); }

  void constructionChecksNothingAndStartsTheTimer() {
    auto connection = MakeConnection();
    QCOMPARE(m_link->created.load(), 0);
    QCOMPARE(connection->isConnectedToProduct(), false);
    QCOMPARE(connection->currentUserRole(), 0);
    QCOMPARE(CountLines("vul::gui::ProductConnection::ProductConnection(oxa::IServiceLocator*, const "
                        "vul::loader::StartupData&, QObject*)"),
             1);
    QTimer* timer = connection->findChild<QTimer*>();
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    QVERIFY(!timer->isSingleShot());
    QCOMPARE(timer->interval(), 1000);

    // The program's own form: the framework's remote client, no parent; nothing runs before a tick.
    ProductConnection plain(TestGuiApp::Instance().locator.get(), m_startupData, nullptr);
    QCOMPARE(plain.parent(), static_cast<QObject*>(nullptr));
    QCOMPARE(CountLines("CheckConnection"), 0);
  }

  void metaObjectInterface() {
    const QMetaObject& meta = ProductConnection::staticMetaObject;
    for (const char* name : {"isConnectedToProduct", "currentUserRole"}) {
      const QMetaProperty property = meta.property(meta.indexOfProperty(name));
      QVERIFY2(property.isValid(), name);
      QVERIFY(property.isReadable());
      QVERIFY(!property.isWritable());
      QVERIFY(property.hasNotifySignal());
    }
    QCOMPARE(meta.property(meta.indexOfProperty("isConnectedToProduct")).notifySignal().methodSignature(),
             QByteArray("isConnectedToProductChanged(bool)"));
    QCOMPARE(meta.property(meta.indexOfProperty("currentUserRole")).notifySignal().methodSignature(),
             QByteArray("currentUserRoleChanged(int)"));
    QVERIFY(meta.indexOfSlot("onTimer()") >= 0);
  }

  void theTimerRunsTheFirstCheck() {
    m_link->SetServiceUp(false);
    auto connection = MakeConnection();
    QTRY_VERIFY_WITH_TIMEOUT(CountLines("Still no connection to product service.") >= 1, 5000);
    QVERIFY(m_link->created.load() >= 1);
  }

  void noServiceKeepsFalseAndTracesEveryTick() {
    m_link->SetServiceUp(false);
    auto connection = MakeConnection();
    SignalLog log(*connection);
    for (int tick = 0; tick < 3; ++tick) connection->onTimer();

    QCOMPARE(connection->isConnectedToProduct(), false);
    QCOMPARE(connection->currentUserRole(), 0);
    QVERIFY(log.entries.isEmpty());
    QCOMPARE(CountLines("Still no connection to product service."), 3);
    QCOMPARE(CountLines("CheckResultFailedException - Cannot connect to service: 0x80010116"), 3);
    QCOMPARE(CountLines("At gui/common/product_connection(97)"), 3);
    // Every check tried a client of its own and dropped it.
    QCOMPARE(m_link->created.load(), 3);
    QCOMPARE(m_link->destroyed.load(), 3);
    QVERIFY(!connection->GetRemoteServiceLocator());
  }

  void theClientConnectsToTheControlSocket() {
    auto connection = MakeConnection();
    QVERIFY(connection->CheckConnection());
    QCOMPARE(m_link->initialized.load(), 1);
    QCOMPARE(CountLines("bool vul::gui::ProductConnection::CheckConnection()()"), 1);
  }

  void aClientThatCannotBeMadeIsTraced() {
    m_link->factoryThrows = true;
    auto connection = MakeConnection();
    QVERIFY(!connection->CheckConnection());
    QCOMPARE(CountLines("Cannot get tracer"), 1);
    QVERIFY(!connection->GetRemoteServiceLocator());
  }

  void serviceComesUpConnectedThenRole() {
    m_link->service.productInfo->role = 4;
    auto connection = MakeConnection();
    SignalLog log(*connection);
    connection->onTimer();

    // The role still reads 0 when the connection is published; its own signal follows.
    QCOMPARE(log.entries, QStringList({"connected=1 role=0", "role=4"}));
    QCOMPARE(connection->isConnectedToProduct(), true);
    QCOMPARE(connection->currentUserRole(), 4);
    QCOMPARE(CountLines("Established connection with product"), 1);
    QCOMPARE(CountLines("qint32 vul::gui::ProductConnection::GetUserRole() current role is 4"), 1);

    // The role is read once per connection.
    connection->onTimer();
    connection->onTimer();
    QCOMPARE(log.entries.size(), 2);
    QCOMPARE(m_link->service.productInfo->calls.load(), 1);
    QCOMPARE(CountLines("Connection with product successfully checked"), 2);
    QCOMPARE(m_link->created.load(), 1);
  }

  void roleThatCannotBeReadOrIsNone_data() {
    QTest::addColumn<bool>("offerProvider");
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("trace");
    QTest::newRow("role 0") << true << 0 << "current role is 0";
    QTest::newRow("no provider") << false << 0
                                 << "Cannot get product info provider: 0x80000001 (Interface not supported)";
    QTest::newRow("call fails") << true << int(OXA_RESULT(0x80000045u)) << " failed to obtain user role: 0x80000045";
  }
  void roleThatCannotBeReadOrIsNone() {
    QFETCH(bool, offerProvider);
    QFETCH(int, failure);
    QFETCH(QString, trace);
    m_link->service.offerProductInfo = offerProvider;
    m_link->service.productInfo->failure = failure;
    auto connection = MakeConnection();
    SignalLog log(*connection);
    connection->onTimer();

    QCOMPARE(log.entries, QStringList({"connected=1 role=0"}));
    QCOMPARE(connection->isConnectedToProduct(), true);
    QCOMPARE(connection->currentUserRole(), 0);
    QCOMPARE(CountLines(trace.toStdString()), 1);
    QCOMPARE(CountLines("GUI does not have access to the product"), 1);
    QCOMPARE(connection->GetUserRole(), 0);
  }

  void roleWithoutLocatorIsZero() {
    auto connection = MakeConnection();
    QCOMPARE(connection->GetUserRole(), 0);
    QCOMPARE(CountLines("CheckFailedException"), 1);
    QCOMPARE(CountLines("At gui/common/product_connection(124)"), 1);
  }

  void serviceGoesAwayOnATick() {
    auto connection = MakeConnected(4);
    SignalLog log(*connection);
    m_link->SetServiceUp(false);
    connection->onTimer();

    QCOMPARE(log.entries, QStringList({"connected=0 role=4", "role=0"}));
    QCOMPARE(CountLines("Connection lost or can`t be established."), 1);
    QCOMPARE(CountLines("Connection to service lost!"), 1);
    QVERIFY(m_link->destroyed.load() >= 1);

    // The next check, with the service still away, keeps nothing.
    QVERIFY(!connection->GetRemoteServiceLocator());
    connection->onTimer();
    QCOMPARE(log.entries.size(), 2);
    QCOMPARE(CountLines("Still no connection to product service."), 1);
  }

  void theRequestThatFindsTheLossGetsTheStaleLocator() {
    auto connection = MakeConnected(4);
    const oxa::objptr_t<oxa::IServiceLocator> before = connection->GetRemoteServiceLocator();
    QVERIFY(before);
    m_link->SetServiceUp(false);

    // The request's own check drops the client but keeps the locator it had.
    const oxa::objptr_t<oxa::IServiceLocator> stale = connection->GetRemoteServiceLocator();
    QCOMPARE(stale.get(), before.get());
    QVERIFY(m_link->destroyed.load() >= 1);
    QCOMPARE(connection->isConnectedToProduct(), true);

    // The next check drops it.
    SignalLog log(*connection);
    connection->onTimer();
    QCOMPARE(log.entries, QStringList({"connected=0 role=4", "role=0"}));
    QVERIFY(!connection->GetRemoteServiceLocator());
  }

  void reconnectionReadsTheRoleAgain() {
    auto connection = MakeConnected(4);
    m_link->SetServiceUp(false);
    connection->onTimer();
    m_link->service.productInfo->role = 2;
    SignalLog log(*connection);
    m_link->SetServiceUp(true);
    QTRY_COMPARE_WITH_TIMEOUT(log.entries, QStringList({"connected=1 role=0", "role=2"}), 10000);
    QCOMPARE(m_link->service.productInfo->calls.load(), 2);
  }

  // Once the link is lost nothing waits for the service on its caller's thread: no check makes a
  // client there, requests get no locator (the application's "No connection to product") and the
  // ticks publish nothing new; the probe alone connects, and the tick it wakes takes its client on.
  void aLostLinkIsRenewedByTheProbeAlone() {
    auto connection = MakeConnected(4);
    m_link->SetServiceUp(false);
    connection->onTimer();
    const int madeHere = CreatedHere();
    int madeByWorker = -1;
    bool workerGotLocator = true;
    std::thread worker([&] {
      workerGotLocator = static_cast<bool>(connection->GetRemoteServiceLocator());
      madeByWorker = m_link->CreatedOn(std::this_thread::get_id());
    });
    worker.join();
    QVERIFY(!workerGotLocator);
    QCOMPARE(madeByWorker, 0);
    for (int tick = 0; tick < 3; ++tick) connection->onTimer();
    QVERIFY(!connection->GetRemoteServiceLocator());
    QCOMPARE(CreatedHere(), madeHere);
    QCOMPARE(connection->isConnectedToProduct(), false);
    QTRY_VERIFY_WITH_TIMEOUT(m_link->created.load() > madeHere + 1, 10000);  // the probe keeps trying

    SignalLog log(*connection);
    m_link->SetServiceUp(true);
    QTRY_COMPARE_WITH_TIMEOUT(log.entries, QStringList({"connected=1 role=0", "role=4"}), 10000);
    QCOMPARE(CreatedHere(), madeHere);
    QVERIFY(connection->GetRemoteServiceLocator());
    QCOMPARE(CountLines("The product service answers again"), 1);
  }

  // A service that takes the connection but never greets it holds the first check for a whole
  // deadline; the link is then down, and the next checks do not wait again.
  void aConnectionNeverGreetedTakesTheLinkDown() {
    m_link->SetServiceUp(false);
    m_link->connectFailure = oxa::errOperationTimeout;
    auto connection = MakeConnection();
    connection->onTimer();
    QCOMPARE(CreatedHere(), 1);
    QCOMPARE(CountLines("Cannot connect to service: 0x80000221"), 1);
    connection->onTimer();
    QVERIFY(!connection->GetRemoteServiceLocator());
    QCOMPARE(CreatedHere(), 1);

    SignalLog log(*connection);
    m_link->SetServiceUp(true);
    QTRY_COMPARE_WITH_TIMEOUT(log.entries, QStringList({"connected=1 role=0"}), 10000);
  }

  // Whichever check finds the broken link first, the window lets go of the old link and shows the
  // new one: one reset to the main window, so one resubscription, per renewal. A model's request
  // may find the loss between two ticks, and another request ask again before the next tick; or the
  // probe may have the new link before any tick ran, so that no tick ever saw the link down.
  void eachRenewalIsShownOnce_data() {
    QTest::addColumn<int>("order");
    QTest::newRow("the tick finds the loss") << int(TickFindsTheLoss);
    QTest::newRow("requests find the loss and ask again") << int(RequestsBeforeTheTick);
    QTest::newRow("the probe renews before any tick") << int(ProbeBeforeAnyTick);
  }
  void eachRenewalIsShownOnce() {
    QFETCH(int, order);
    auto connection = MakeUntimedConnected(4);
    SignalLog log(*connection);
    PageResets pages(*connection);
    auto request = [&connection] {
      bool got = false;
      std::thread([&] { got = static_cast<bool>(connection->GetRemoteServiceLocator()); }).join();
      return got;
    };
    for (int renewal = 1; renewal <= 2; ++renewal) {
      m_link->SetServiceUp(false);
      if (order == TickFindsTheLoss) {
        connection->onTimer();
        QCOMPARE(connection->isConnectedToProduct(), false);
        m_link->SetServiceUp(true);
      } else {
        request();
        m_link->SetServiceUp(true);
        QCOMPARE(connection->isConnectedToProduct(), true);
        if (order == RequestsBeforeTheTick) {
          QVERIFY(!request());
          connection->onTimer();
        }
      }
      QTRY_COMPARE_WITH_TIMEOUT(pages.resubscriptions, renewal, 10000);
      QCOMPARE(connection->currentUserRole(), 4);
      QTest::qWait(50);
      connection->onTimer();
      QCOMPARE(pages.resubscriptions, renewal);
    }
    const QStringList renewal({"connected=0 role=4", "role=0", "connected=1 role=0", "role=4"});
    QCOMPARE(log.entries, renewal + renewal);
  }

  void aRequestBetweenTicksMakesTheClientOnItsThread() {
    auto connection = MakeConnection();
    std::thread::id requester;
    bool gotLocator = false;
    std::thread worker([&] {
      requester = std::this_thread::get_id();
      gotLocator = static_cast<bool>(connection->GetRemoteServiceLocator());
    });
    worker.join();
    QVERIFY(gotLocator);
    QCOMPARE(m_link->created.load(), 1);
    QCOMPARE(m_link->creatorThreads.front(), requester);
    QCOMPARE(connection->isConnectedToProduct(), false);

    SignalLog log(*connection);
    connection->onTimer();
    QCOMPARE(log.entries, QStringList({"connected=1 role=0"}));
    QCOMPARE(CountLines("Established connection with product"), 1);
    QCOMPARE(m_link->created.load(), 1);  // the tick found the client the request made
  }

  // The start's first check connects, and reads the role of a link that is up, on a thread of its
  // own, and is published by its second half like a tick: one attempt whether the service is there
  // or not, one reading of the role, and no signal before the finish.
  void theFirstCheckConnectsElsewhereAndIsOneTick_data() {
    QTest::addColumn<bool>("serviceUp");
    QTest::addColumn<QStringList>("published");
    // The role still reads 0 when the connection is published; its own signal follows.
    QTest::newRow("service up") << true << QStringList({"connected=1 role=0", "role=4"});
    QTest::newRow("service down") << false << QStringList();
  }
  void theFirstCheckConnectsElsewhereAndIsOneTick() {
    QFETCH(bool, serviceUp);
    QFETCH(QStringList, published);
    m_link->SetServiceUp(serviceUp);
    m_link->service.productInfo->role = 4;
    auto connection = MakeConnection();
    SignalLog log(*connection);
    connection->StartFirstCheck();
    connection->StartFirstCheck();  // a second start while one runs adds nothing
    QTRY_COMPARE_WITH_TIMEOUT(m_link->created.load(), 1, 5000);
    QCOMPARE(CreatedHere(), 0);
    if (serviceUp) QTRY_COMPARE_WITH_TIMEOUT(m_link->service.productInfo->calls.load(), 1, 5000);
    QVERIFY(log.entries.isEmpty());

    connection->FinishFirstCheck();
    QCOMPARE(log.entries, published);
    QCOMPARE(connection->isConnectedToProduct(), serviceUp);
    QCOMPARE(connection->currentUserRole(), serviceUp ? 4 : 0);
    QCOMPARE(m_link->created.load(), 1);
    QCOMPARE(m_link->service.productInfo->calls.load(), serviceUp ? 1 : 0);
    QCOMPARE(CountLines(serviceUp ? "Established connection with product" : "Still no connection to product service."),
             1);

    // Finishing again, or without a start, is a plain tick.
    connection->FinishFirstCheck();
    QCOMPARE(m_link->created.load(), serviceUp ? 1 : 2);
    QCOMPARE(CountLines("void vul::gui::ProductConnection::onTimer()()"), 2);
  }

  void aFirstCheckStillRunningIsWaitedForOnDestruction() {
    m_link->SetServiceUp(false);
    auto connection = MakeConnection();
    connection->StartFirstCheck();
    connection.reset();
    QCOMPARE(m_link->created.load(), 1);
    QCOMPARE(m_link->destroyed.load(), 1);
  }

  // Threads keep using the locators they were handed while checks elsewhere drop the link and the
  // probe and the ticks make it anew: each holds its own reference, so none touches a released
  // locator (the sanitizer build would report it).
  void handedOutLocatorsOutliveTheLink() {
    auto connection = MakeConnection();
    std::atomic<bool> stop{false};
    std::atomic<int> uses{0};
    std::vector<std::thread> workers;
    TestGuiApp::Instance().tracer->SetMaxLevel(0);
    for (int i = 0; i < 4; ++i) {
      workers.emplace_back([&] {
        while (!stop.load()) {
          const oxa::objptr_t<oxa::IServiceLocator> remoteSl = connection->GetRemoteServiceLocator();
          if (!remoteSl) continue;
          oxa::objptr_t<vul::IProductInfoProvider> provider;
          std::this_thread::yield();
          if (OXA_SUCCEEDED(oxa::GetInterfaceFrom(remoteSl.get(), provider))) ++uses;
        }
      });
    }
    for (int round = 0; round < 100; ++round) {
      m_link->SetServiceUp(true);
      QElapsedTimer waited;
      waited.start();
      while (!connection->isConnectedToProduct() && waited.elapsed() < 10000) {
        connection->onTimer();
        QTest::qWait(1);
      }
      QVERIFY(connection->isConnectedToProduct());
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      m_link->SetServiceUp(false);
      connection->onTimer();
    }
    stop = true;
    for (std::thread& worker : workers) worker.join();
    TestGuiApp::Instance().tracer->SetMaxLevel(1000);
    QVERIFY(uses.load() > 0);
    connection.reset();
    QCOMPARE(m_link->created.load(), m_link->destroyed.load());
  }

  void destructionEmitsNothingAndReleasesEverything() {
    const std::uint32_t localRefs = TestGuiApp::Instance().locator->RefCount();
    auto connection = MakeConnected(4);
    QCOMPARE(TestGuiApp::Instance().locator->RefCount(), localRefs + 1);
    const std::uint32_t providerRefs = m_link->service.productInfo->RefCount();
    QSignalSpy connectedSpy(connection.get(), &ProductConnection::isConnectedToProductChanged);
    QSignalSpy roleSpy(connection.get(), &ProductConnection::currentUserRoleChanged);
    connection.reset();
    QCOMPARE(connectedSpy.count(), 0);
    QCOMPARE(roleSpy.count(), 0);
    QCOMPARE(m_link->destroyed.load(), 1);
    QCOMPARE(TestGuiApp::Instance().locator->RefCount(), localRefs);
    // The connection's locator went with it, and the service objects it had registered with it.
    QVERIFY(m_link->service.productInfo->RefCount() < providerRefs);
    QCOMPARE(CountLines("virtual vul::gui::ProductConnection::~ProductConnection()"), 1);
  }
};

MIVO_GUI_TEST_MAIN(ProductConnectionTest)

#include "product_connection_qtest.moc"
