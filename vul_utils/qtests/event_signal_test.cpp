// An event emitted on a thread of its own reaches a receiver on the GUI thread through a queued
// connection, as a copy that outlives the event the handler emitted.

#include <thread>

#include <QCoreApplication>
#include <QObject>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include "oxa/testing/counting_allocator.h"
#include "vul_utils/event.h"

namespace {

const char16_t kLongName[] = u"a user name too long for the inline buffer";

}  // namespace

class EventSender : public QObject {
    Q_OBJECT
  signals:
    void eventReceived(const vul::Event& event);
};

class EventReceiver : public QObject {
    Q_OBJECT
  public slots:
    void onEvent(const vul::Event& event) {
        thread = QThread::currentThread();
        received = event;
        ++count;
    }

  public:
    QThread* thread = nullptr;
    vul::Event received;
    int count = 0;
};

class EventSignalTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { QVERIFY(vul::RegisterEventMetaType() == QMetaType::type("vul::Event")); }

    void queuedSignalCarriesACopyAcrossThreads() {
        auto allocator = oxa::testing::CountingAllocator::Create();
        {
            EventSender sender;
            EventReceiver receiver;
            QVERIFY(connect(&sender, &EventSender::eventReceived, &receiver, &EventReceiver::onEvent,
                            Qt::QueuedConnection));
            QSignalSpy spy(&sender, &EventSender::eventReceived);

            std::thread handler([&] {
                vul::Event event;
                event.id = 4711;
                event.type = vul::types::EventName::TaskStateChanged;
                event.userInfo.emplace(vul::Event::UserInfo{1000, oxa::types::string16_t(kLongName, allocator.get())});
                event.additionalData = oxa::types::vector_t<vul::AdditionalField>(allocator.get());
                event.additionalData.push_back(
                    {vul::types::AdditionalName::TaskName,
                     oxa::types::variant_t(oxa::types::string16_t(u"Scan_My_Computer", allocator.get()))});
                emit sender.eventReceived(event);
                // The handler's event goes here, before the GUI thread has seen the signal.
            });
            handler.join();

            // The emit has returned, so the call is queued for this thread; nothing runs it until
            // this thread's event loop delivers what was posted.
            QCOMPARE(receiver.count, 0);
            QCoreApplication::sendPostedEvents();
            QCOMPARE(receiver.count, 1);
            QCOMPARE(receiver.thread, QThread::currentThread());
            QCOMPARE(receiver.received.id, vul::Event::IdType(4711));
            QCOMPARE(int(receiver.received.type), int(vul::types::EventName::TaskStateChanged));
            QVERIFY(receiver.received.userInfo.has_value());
            QVERIFY(receiver.received.userInfo->userName == kLongName);
            oxa::types::variant_t name;
            QCOMPARE(receiver.received.GetAdditionalData(vul::types::AdditionalName::TaskName, name), 0);
            QVERIFY(name.get_if<oxa::types::string16_t>() != nullptr);
            QVERIFY(*name.get_if<oxa::types::string16_t>() == u"Scan_My_Computer");
            QCOMPARE(spy.count(), 1);
            QCOMPARE(spy.at(0).at(0).value<vul::Event>().id, vul::Event::IdType(4711));
        }
        QCOMPARE(allocator->LiveBlocks(), size_t(0));
        QCOMPARE(allocator->BadFrees(), size_t(0));
    }
};

QTEST_GUILESS_MAIN(EventSignalTest)

#include "event_signal_test.moc"
