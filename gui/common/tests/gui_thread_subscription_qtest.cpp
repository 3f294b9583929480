// A model's subscription whose handler runs on the model's thread, against an in-process event
// subscriber: the events of the subscription made last reach the owner's thread, and a
// subscription made again ends the one before.
#include <QObject>
#include <QThread>
#include <QtTest>

#include <vector>

#include "gui/common/gui_thread_subscription.h"
#include "gui/common/tests/fake_policy_service.h"
#include "gui/common/tests/fake_product.h"
#include "gui/common/tests/test_gui_app.h"
#include "oxa/testing/map_service_locator.h"
#include "vul_common/startup_data.h"
#include "vul_utils/event.h"

using mivo_test::FakeEventSubscriber;
using mivo_test::MakeEvent;
using mivo_test::TestGuiApp;
using vul::gui::GuiThreadSubscription;

class GuiThreadSubscriptionTest : public QObject {
  Q_OBJECT

 private:
  vul::loader::StartupData m_startupData;
  oxa::objptr_t<oxa::testing::MapServiceLocator> m_remoteSl;
  oxa::objptr_t<FakeEventSubscriber> m_subscriber;

 private slots:
  void initTestCase() { vul::RegisterEventMetaType(); }
  void init() {
    m_remoteSl = oxa::testing::MapServiceLocator::Create();
    m_subscriber = FakeEventSubscriber::Create();
    m_remoteSl->Register<vul::IEventSubscriber>(m_subscriber.get());
    mivo_test::ConnectToMap(TestGuiApp::Instance().locator.get(), m_startupData, m_remoteSl);
  }
  void cleanup() {
    TestGuiApp::Instance().SetProductConnection(nullptr);
    m_remoteSl->Clear();
  }

  // Subscribing again (a page that starts over) leaves one subscription, the new one: the first is
  // ended at the service, and its handler hears nothing more.
  void aSecondSubscribeEndsTheFirst() {
    QObject owner;
    std::vector<int> first, second;
    std::vector<QThread*> threads;
    GuiThreadSubscription events;
    events.Subscribe(&owner, u"TestModel", {1}, [&](const vul::Event& event) {
      first.push_back(static_cast<int>(event.id));
      return oxa::sOk;
    });
    QVERIFY(events.Subscribed());
    QCOMPARE(m_subscriber->unsubscribeCalls.load(), 0);

    events.Subscribe(&owner, u"TestModel", {1}, [&](const vul::Event& event) {
      second.push_back(static_cast<int>(event.id));
      threads.push_back(QThread::currentThread());
      return oxa::sOk;
    });
    QCOMPARE(m_subscriber->subscribeCalls.load(), 2);
    QCOMPARE(m_subscriber->unsubscribeCalls.load(), 1);

    QVERIFY(m_subscriber->Deliver(MakeEvent(7)));
    QTRY_COMPARE(second, std::vector<int>{7});
    QCOMPARE(first, std::vector<int>{});
    QCOMPARE(threads, std::vector<QThread*>{owner.thread()});

    events.Unsubscribe();
    QCOMPARE(m_subscriber->unsubscribeCalls.load(), 2);
    QVERIFY(!m_subscriber->Subscribed());
  }
};

MIVO_GUI_TEST_MAIN(GuiThreadSubscriptionTest)
#include "gui_thread_subscription_qtest.moc"
