// The events processor as a model uses it: the filter it builds, the hand-over of events to the
// model's own thread through a queued signal, the shield against a handler's exceptions, and the
// subscription's end and renewal.

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <QtTest>

#include "gui/common/events_processor.h"
#include "gui/common/tests/fake_product.h"
#include "oxa/exception.h"
#include "oxa/object.h"
#include "oxa/testing/counting_allocator.h"
#include "oxa/testing/map_service_locator.h"
#include "oxa/testing/recording_tracer.h"
#include "vul_utils/event.h"
#include "vul_utils/event_filter.h"

using mivo_test::FakeEventSubscriber;
using mivo_test::MakeEvent;
using vul::gui::EventsProcessor;

namespace {

// Signature text that opens the trace lines of the processor's OnEvent. The tests append what must
// follow it at once, with no separator added by CountLines, so a change of that method's signature
// or of its trace format breaks them here.
constexpr char kOnEvent[] = "virtual result_t vul::gui::EventsProcessor::OnEvent(const vul::Event&)";

}  // namespace

// A model in miniature: its handler runs on the events thread and only emits a signal, which a
// queued connection brings to its slot on the model's thread.
class MiniModel : public QObject {
  Q_OBJECT

 public:
  // Called by the processor's handler on the events thread. It returns as soon as the signal is
  // queued, so work in the slot never holds up the delivery of the next event.
  result_t OnEvent(const vul::Event& event) {
    handlerThreads.push_back(QThread::currentThread());
    // The queued connection stores a copy of the event for the model's thread, so the reference
    // need not outlive this call. Qt can make that copy only for a registered type, which
    // initTestCase sees to.
    emit eventReceived(event);
    return oxa::sOk;
  }

  // Filled by the slot alone, so it belongs to the model's thread and needs no lock.
  std::vector<std::int64_t> applied;
  std::vector<QThread*> slotThreads;
  std::vector<QThread*> handlerThreads;  // written on the events thread only

 signals:
  void eventReceived(const vul::Event& event);

 public slots:
  void processReceivedEvent(const vul::Event& event) {
    applied.push_back(event.id);
    slotThreads.push_back(QThread::currentThread());
  }
};

// Each test gets two locators: the local one hands the processor its allocator and tracer, the
// remote one plays the service and offers the fake subscriber. Tests read the outcome from the
// fake, from the recorded trace lines and from the leak checks in cleanup.
class EventsProcessorTest : public QObject {
  Q_OBJECT

 private:
  oxa::objptr_t<oxa::testing::CountingAllocator> m_allocator;
  oxa::objptr_t<oxa::testing::RecordingTracer> m_tracer;
  oxa::objptr_t<oxa::testing::MapServiceLocator> m_localSl;
  oxa::objptr_t<oxa::testing::MapServiceLocator> m_remoteSl;
  oxa::objptr_t<FakeEventSubscriber> m_subscriber;
  std::int32_t m_objects = 0;

  // Returns null when construction fails; the one test that needs the error code calls
  // CreateInstance itself.
  oxa::objptr_t<EventsProcessor> MakeProcessor() {
    oxa::objptr_t<EventsProcessor> processor;
    if (OXA_FAILED(oxa::CreateInstance<EventsProcessor>(m_localSl.get(), processor))) return nullptr;
    return processor;
  }
  // Counts lines that contain the text, so a line that holds it twice still counts once.
  int CountLines(const std::string& text) const {
    int count = 0;
    for (const std::string& line : m_tracer->Texts())
      if (line.find(text) != std::string::npos) ++count;
    return count;
  }
  // Narrows each UTF-16 unit to one char, which is right for ASCII only; the names compared here
  // are ASCII.
  static std::string Utf8(const oxa::types::string16_t& text) { return std::string(text.data(), text.data() + text.size()); }

 private slots:
  // Runs once before the tests. Without the registration Qt cannot queue a vul::Event argument,
  // and the model's slot would not be called.
  void initTestCase() { vul::RegisterEventMetaType(); }

  void init() {
    // Taken before the fixture makes its objects, as the baseline for the leak check in cleanup.
    m_objects = oxa::GetModuleObjectCount();
    m_allocator = oxa::testing::CountingAllocator::Create();
    m_tracer = oxa::testing::RecordingTracer::Create();
    m_localSl = oxa::testing::MapServiceLocator::Create();
    m_localSl->Register<oxa::IAllocator>(m_allocator.get());
    m_localSl->Register<oxa::ITracer>(m_tracer.get());
    m_remoteSl = oxa::testing::MapServiceLocator::Create();
    m_subscriber = FakeEventSubscriber::Create();
    m_remoteSl->Register<vul::IEventSubscriber>(m_subscriber.get());
  }
  void cleanup() {
    m_subscriber = nullptr;
    m_remoteSl = nullptr;
    m_localSl = nullptr;
    // The allocator and the tracer are still held here although the baseline was taken before they
    // were made, so the comparison holds only while those two add nothing to the count.
    QCOMPARE(oxa::GetModuleObjectCount(), m_objects);
    // The allocator has to outlive this check, and so is released last.
    QCOMPARE(m_allocator->LiveBlocks(), std::size_t(0));
    m_tracer = nullptr;
    m_allocator = nullptr;
  }

  void aModelGetsItsEventsOnItsOwnThreadInOrder() {
    MiniModel model;
    QVERIFY(connect(&model, &MiniModel::eventReceived, &model, &MiniModel::processReceivedEvent,
                    Qt::QueuedConnection));
    auto processor = MakeProcessor();
    QVERIFY(processor);

    // The model handles task-state events and update progress, which the default filter excludes.
    vul::EventFilter filter;
    // Asking for 42 also takes it off the default exclusions: the untouched filter excludes 42,
    // 47, 14, 66, 38 and 115, and the list checked below starts at 47.
    for (int type : {1, 42}) filter.AddEventType(static_cast<vul::types::EventName::Type>(type));
    QCOMPARE(processor->Subscribe(m_remoteSl.get(), oxa::types::string16_t(u"TaskListModel"), filter,
                                  [&model](const vul::Event& event) { return model.OnEvent(event); }),
             oxa::sOk);
    const auto& wanted = m_subscriber->lastFilter.eventTypes;
    const auto& excluded = m_subscriber->lastFilter.excludedEventTypes;
    QCOMPARE(std::vector<int>(wanted.begin(), wanted.end()), std::vector<int>({1, 42}));
    QCOMPARE(std::vector<int>(excluded.begin(), excluded.end()), std::vector<int>({47, 14, 66, 38, 115}));

    // One sending thread fixes the order: ids 1 to 20 enter the queue in turn, so the slot must
    // see them in that order too.
    std::thread service([&] {
      for (int id = 1; id <= 20; ++id) m_subscriber->Deliver(MakeEvent(id));
    });
    service.join();
    // The slot calls wait in this thread's event queue. QTRY_COMPARE runs the event loop while it
    // waits; a plain QCOMPARE would find the list still empty.
    QTRY_COMPARE(model.applied.size(), std::size_t(20));
    // Ends the events thread first, so that handlerThreads can be read below without a lock.
    processor->Unsubscribe();

    std::vector<std::int64_t> expected;
    for (int id = 1; id <= 20; ++id) expected.push_back(id);
    QCOMPARE(model.applied, expected);
    for (QThread* thread : model.slotThreads) QCOMPARE(thread, QThread::currentThread());
    for (QThread* thread : model.handlerThreads) QVERIFY(thread != QThread::currentThread());
    // The 1 after the signature is not the event's id: only ids 1 and 10 to 19 begin with 1, which
    // would give 11 lines and not 20.
    QCOMPARE(CountLines(std::string(kOnEvent) + " 1"), 20);
  }

  void theReceiverName() {
    auto processor = MakeProcessor();
    oxa::types::string16_t name;
    // Before a subscription the processor answers with its own fixed name; after it, the service
    // sees the name passed to Subscribe.
    QCOMPARE(processor->GetReceiverName(name), oxa::sOk);
    QCOMPARE(Utf8(name), std::string("GuiEventsProcessor"));
    vul::EventFilter filter;
    QCOMPARE(processor->Subscribe(m_remoteSl.get(), oxa::types::string16_t(u"BackupModel"), filter,
                                  [](const vul::Event&) { return oxa::sOk; }),
             oxa::sOk);
    QCOMPARE(m_subscriber->ReceiverName(), std::string("BackupModel"));
    QCOMPARE(CountLines("Subscribe(..., BackupModel, ... )"), 1);
    processor->Unsubscribe();
    QCOMPARE(CountLines("Unsubscribe()"), 2);  // the processor's and the subscription's
  }

  // Each row picks what the handler throws and the text that must follow the signature in the
  // trace, one row for each kind of exception the processor tells apart here.
  void aThrowingHandlerDoesNotStopDelivery_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("trace");
    QTest::newRow("framework exception") << 0 << QString(kOnEvent) + "CheckResultFailedException";
    QTest::newRow("standard exception") << 1 << QString(kOnEvent) + "bad handler";
    QTest::newRow("anything else") << 2 << QString(kOnEvent) + ": unspecified error";
  }
  void aThrowingHandlerDoesNotStopDelivery() {
    QFETCH(int, kind);
    QFETCH(QString, trace);
    auto processor = MakeProcessor();
    std::atomic<int> delivered{0};
    vul::EventFilter filter;
    QCOMPARE(processor->Subscribe(m_remoteSl.get(), oxa::types::string16_t(u"PopupEventsModel"), filter,
                                  [&, kind](const vul::Event& event) -> result_t {
                                    // Counted before the throw, so the failing call for event 1
                                    // counts as well.
                                    ++delivered;
                                    if (event.id == 1) {
                                      if (kind == 0) throw oxa::CheckResultFailedException("f", 1, oxa::errUnspecified);
                                      if (kind == 1) throw std::runtime_error("bad handler");
                                      // An int does not derive from std::exception, so only a
                                      // catch-all handler can stop it.
                                      throw 42;
                                    }
                                    return oxa::sOk;
                                  }),
             oxa::sOk);
    m_subscriber->Deliver(MakeEvent(1));
    m_subscriber->Deliver(MakeEvent(2));
    // Reaching 2 proves that the events thread outlived the exception from event 1 and went on to
    // event 2.
    QTRY_COMPARE(delivered.load(), 2);
    processor->Unsubscribe();
    QCOMPARE(CountLines(trace.toStdString()), 1);
  }

  // OnEvent is called directly, without a Subscribe, so the stored handler is still empty and
  // calling it throws std::bad_function_call. The caller gets the plain result 1 and not the
  // exception.
  void anEmptyHandlerIsShielded() {
    auto processor = MakeProcessor();
    const vul::Event event = MakeEvent(3);
    QCOMPARE(processor->OnEvent(event), 1);
    QCOMPARE(CountLines(std::string(kOnEvent) + "bad_function_call"), 1);
  }

  // A model re-subscribes after a re-connection: unsubscribe, then subscribe with the new service.
  void resubscriptionAfterReconnect() {
    auto processor = MakeProcessor();
    std::atomic<int> fromFirst{0}, fromSecond{0};
    // A plain pointer that the handler reads on the events thread. It may be changed only between
    // Unsubscribe and the next Subscribe, when no events thread runs.
    std::atomic<int>* target = &fromFirst;
    vul::EventFilter filter;
    auto handler = [&](const vul::Event&) {
      ++*target;
      return oxa::sOk;
    };
    QCOMPARE(processor->Subscribe(m_remoteSl.get(), oxa::types::string16_t(u"AppInfoModel"), filter, handler),
             oxa::sOk);
    m_subscriber->Deliver(MakeEvent(1));
    // Event 1 must be counted before the switch, or it could be lost at Unsubscribe and the last
    // check would fail.
    QTRY_COMPARE(fromFirst.load(), 1);

    auto secondSl = oxa::testing::MapServiceLocator::Create();
    auto secondSubscriber = FakeEventSubscriber::Create();
    secondSl->Register<vul::IEventSubscriber>(secondSubscriber.get());
    // While subscribed, a second Subscribe is refused.
    QCOMPARE(processor->Subscribe(secondSl.get(), oxa::types::string16_t(u"AppInfoModel"), filter, handler),
             oxa::errUnexpected);
    processor->Unsubscribe();
    target = &fromSecond;
    QCOMPARE(processor->Subscribe(secondSl.get(), oxa::types::string16_t(u"AppInfoModel"), filter, handler),
             oxa::sOk);
    QVERIFY(!m_subscriber->Subscribed());
    // Deliver returns false when nobody is subscribed, so event 2 goes nowhere and fromFirst stays
    // at 1.
    QVERIFY(!m_subscriber->Deliver(MakeEvent(2)));
    QVERIFY(secondSubscriber->Deliver(MakeEvent(3)));
    QTRY_COMPARE(fromSecond.load(), 1);
    processor->Unsubscribe();
    QCOMPARE(fromFirst.load(), 1);
  }

  // Without IEventSubscriber at the service the subscription fails; the processor can still be
  // unsubscribed and released, and everything goes.
  void aFailedSubscriptionCanBeEndedAndReleased() {
    // Only the locator's entry goes; m_subscriber still holds the fake, so its call counter can be
    // read at the end.
    m_remoteSl->Unregister(vul::IEventSubscriber::IID);
    auto processor = MakeProcessor();
    vul::EventFilter filter;
    QCOMPARE(processor->Subscribe(m_remoteSl.get(), oxa::types::string16_t(u"BackupModel"), filter,
                                  [](const vul::Event&) { return oxa::sOk; }),
             oxa::errInterfaceNotSupported);
    processor->Unsubscribe();
    processor = nullptr;
    QCOMPARE(m_subscriber->unsubscribeCalls.load(), 0);
    QCOMPARE(CountLines("FinalRelease()"), 2);  // the processor's and its subscription's
  }

  void theSubscriptionCannotBeMade() {
    // The processor's own memory comes through; the subscription's does not.
    m_allocator->FailAfter(1);
    oxa::objptr_t<EventsProcessor> processor;
    const result_t created = oxa::CreateInstance<EventsProcessor>(m_localSl.get(), processor);
    // Reset before the first check, because a failed QCOMPARE returns from the test at once and
    // would leave the allocator failing.
    m_allocator->StopFailing();
    QCOMPARE(created, oxa::errOutOfMemory);
    QVERIFY(!processor);
    QCOMPARE(CountLines("Exception during object construction: "), 1);
    // The trace quotes the checked expression word for word, so an edit of that check in the
    // processor needs the same edit here.
    QCOMPARE(CountLines("gui/common/events_processor:20(oxa::CreateInstance(GetServiceLocator(), "
                        "m_eventSubscription.Ref())),(OXA_SUCCEEDED(_result)) failed: result = 0x80000041"),
             1);
    QCOMPARE(CountLines("Cannot create EventSubscription instance"), 1);
  }
};

// Creates a QCoreApplication without a GUI, which is enough for the event loop that the queued
// signal needs.
QTEST_GUILESS_MAIN(EventsProcessorTest)

#include "events_processor_qtest.moc"
