// The event subscription between the service's threads and a GUI-side receiver: queueing, batching
// on the events thread, arrival order, and the stop that leaves no receiver call behind.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <QtTest>

#include "gui/common/events_subscription.h"
#include "gui/common/gui_event_receiver.h"
#include "gui/common/tests/fake_product.h"
#include "oxa/object.h"
#include "oxa/testing/counting_allocator.h"
#include "oxa/testing/map_service_locator.h"
#include "oxa/testing/recording_tracer.h"
#include "oxa/testing/test_object.h"
#include "oxa/thread.h"
#include "vul_utils/event.h"
#include "vul_utils/event_filter.h"

using mivo_test::FakeEventSubscriber;
using mivo_test::MakeEvent;
using vul::gui::EventSubscription;

namespace {

// Records the ids it is handed; can hold the events thread inside one call until released.
class RecordingReceiver : public oxa::testing::TestObject<vul::gui::IGuiEventReceiver> {
 public:
  static oxa::objptr_t<RecordingReceiver> Create() {
    auto* p = new RecordingReceiver();
    p->MakeSelfOwned();
    return oxa::objptr_t<RecordingReceiver>(p, false);
  }

  // Runs on the events thread. inFlight covers the whole call, the wait for the mutex and the hold
  // included, so a zero means that no call is inside at that moment.
  result_t OnEvent(const vul::Event& event) override {
    ++inFlight;
    // Checked on entry, so it counts calls that begin after the test has raised the flag, not
    // calls that were already running.
    if (afterStop.load()) ++callsAfterStop;
    std::unique_lock<std::mutex> lock(m_mutex);
    ids.push_back(event.id);
    // An event without user info adds an empty name, which keeps names, ids and threads in step:
    // the same index means the same event.
    names.push_back(event.userInfo ? std::u16string(event.userInfo->userName.data(), event.userInfo->userName.size())
                                   : std::u16string());
    threads.push_back(std::this_thread::get_id());
    m_changed.notify_all();
    if (event.id == holdId) {
      held = true;
      m_changed.notify_all();
      // The wait gives up the mutex, so the test can go on calling Ids or ReleaseHeld while the
      // events thread stands here. All waiters share one condition variable with different
      // predicates, hence notify_all throughout.
      m_changed.wait(lock, [this] { return !held; });
    }
    --inFlight;
    return oxa::sOk;
  }
  result_t GetReceiverName(oxa::types::string16_t& name) const override {
    name = oxa::types::string16_t(u"BackupModel");
    return oxa::sOk;
  }

  // Waits until n events have come (or a generous limit passes, which fails the caller's check).
  bool WaitForCount(std::size_t n) {
    // The count rises before OnEvent returns, so true means that the n-th event was recorded, not
    // that its call has ended.
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::seconds(20), [&] { return ids.size() >= n; });
  }
  // True once the events thread stands inside the call for holdId; what the test delivers after
  // that cannot join the current batch.
  bool WaitUntilHeld() {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::seconds(20), [&] { return held; });
  }
  void ReleaseHeld() {
    std::lock_guard<std::mutex> lock(m_mutex);
    held = false;
    m_changed.notify_all();
  }
  std::vector<std::int64_t> Ids() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return ids;
  }

  // The id at which OnEvent stops; -1 matches none of the ids sent here. It is written without the
  // mutex, so set it before the event is delivered.
  std::int64_t holdId = -1;
  std::atomic<int> inFlight{0};
  std::atomic<bool> afterStop{false};
  std::atomic<int> callsAfterStop{0};
  // Written under the mutex but read directly by the tests, so read names and threads only after
  // WaitForCount and while no more events are on their way.
  std::vector<std::u16string> names;
  std::vector<std::thread::id> threads;

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<std::int64_t> ids;
  bool held = false;
};

// Stands in for pthread_create, which reports failure through its return value and not through
// errno.
int FailingThreadCreate(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*) { return EAGAIN; }

}  // namespace

// Works on EventSubscription without the processor around it. Events go from the fake service's
// Deliver into the subscription's queue, and its own thread hands them to m_receiver. Most waits
// go through the receiver; the trace lines show when that thread started, what it took in one
// batch and when it finished.
class EventsSubscriptionTest : public QObject {
  Q_OBJECT

 private:
  oxa::objptr_t<oxa::testing::CountingAllocator> m_allocator;
  oxa::objptr_t<oxa::testing::RecordingTracer> m_tracer;
  oxa::objptr_t<oxa::testing::MapServiceLocator> m_localSl;
  oxa::objptr_t<oxa::testing::MapServiceLocator> m_remoteSl;
  oxa::objptr_t<FakeEventSubscriber> m_subscriber;
  oxa::objptr_t<RecordingReceiver> m_receiver;
  std::int32_t m_objects = 0;

  // A failed creation becomes a null pointer, and the reason is then found only in the trace.
  oxa::objptr_t<EventSubscription> MakeSubscription() {
    oxa::objptr_t<EventSubscription> subscription;
    const result_t created = oxa::CreateInstance<EventSubscription>(m_localSl.get(), subscription);
    if (OXA_FAILED(created)) return nullptr;
    return subscription;
  }
  int CountLines(const std::string& text) const {
    int count = 0;
    for (const std::string& line : m_tracer->Texts())
      if (line.find(text) != std::string::npos) ++count;
    return count;
  }

 private slots:
  // The receiver is not registered with either locator; each test passes it to Subscribe itself.
  void init() {
    m_objects = oxa::GetModuleObjectCount();
    m_allocator = oxa::testing::CountingAllocator::Create();
    m_tracer = oxa::testing::RecordingTracer::Create();
    m_localSl = oxa::testing::MapServiceLocator::Create();
    m_localSl->Register<oxa::IAllocator>(m_allocator.get());
    m_localSl->Register<oxa::ITracer>(m_tracer.get());
    m_remoteSl = oxa::testing::MapServiceLocator::Create();
    m_subscriber = FakeEventSubscriber::Create();
    m_remoteSl->Register<vul::IEventSubscriber>(m_subscriber.get());
    m_receiver = RecordingReceiver::Create();
  }
  // A subscription that a test leaves alive, or a reference it fails to give back, shows up here
  // as a count above the baseline or as a live block.
  void cleanup() {
    m_receiver = nullptr;
    m_subscriber = nullptr;
    m_remoteSl = nullptr;
    m_localSl = nullptr;
    // Compared only after the receiver, the fake service and both locators have let go of their
    // objects.
    QCOMPARE(oxa::GetModuleObjectCount(), m_objects);
    QCOMPARE(m_allocator->LiveBlocks(), std::size_t(0));
    m_tracer = nullptr;
    m_allocator = nullptr;
  }

  void eventsArriveInOrderOnTheEventsThread() {
    auto subscription = MakeSubscription();
    QVERIFY(subscription);
    vul::EventFilter filter;
    QCOMPARE(subscription->Subscribe(m_remoteSl.get(), m_receiver.get(), filter), oxa::sOk);
    QVERIFY(m_subscriber->Subscribed());
    // The filter reached the service as it was given: the default exclusions.
    const auto& excluded = m_subscriber->lastFilter.excludedEventTypes;
    // The filter was not touched, so this is the full default list, 42 included.
    QCOMPARE(std::vector<int>(excluded.begin(), excluded.end()), std::vector<int>({42, 47, 14, 66, 38, 115}));

    // A single sender makes arrival order equal to id order, which is what the comparison with 1
    // to 50 relies on.
    std::thread service([&] {
      for (int id = 1; id <= 50; ++id) m_subscriber->Deliver(MakeEvent(id));
    });
    service.join();
    QVERIFY(m_receiver->WaitForCount(50));
    std::vector<std::int64_t> expected;
    for (int id = 1; id <= 50; ++id) expected.push_back(id);
    QCOMPARE(m_receiver->Ids(), expected);
    for (const std::thread::id& thread : m_receiver->threads) {
      QVERIFY(thread != std::this_thread::get_id());
      // Every call must come on the same thread as the first one: one events thread serves the
      // whole subscription.
      QVERIFY(thread == m_receiver->threads.front());
    }
    QCOMPARE(subscription->Unsubscribe(), oxa::sOk);
    QCOMPARE(m_subscriber->unsubscribeCalls.load(), 1);
  }

  // Events that come while a batch is being delivered wait in the emptied queue and go as one batch.
  void eventsDuringABatchMakeTheNextBatch() {
    auto subscription = MakeSubscription();
    vul::EventFilter filter;
    QCOMPARE(subscription->Subscribe(m_remoteSl.get(), m_receiver.get(), filter), oxa::sOk);
    m_receiver->holdId = 1;
    m_subscriber->Deliver(MakeEvent(1));
    // Waits until the batch with event 1 alone has been taken. Without this, event 2 could still
    // join that batch, and the trace would not show 1 and then 3 events.
    QVERIFY(m_receiver->WaitUntilHeld());
    for (int id = 2; id <= 4; ++id) QVERIFY(m_subscriber->Deliver(MakeEvent(id)));
    m_receiver->ReleaseHeld();
    QVERIFY(m_receiver->WaitForCount(4));
    QCOMPARE(m_receiver->Ids(), std::vector<std::int64_t>({1, 2, 3, 4}));
    // Ends the thread, so that its "finished" line is in the trace before the lines are counted.
    subscription->Unsubscribe();
    QCOMPARE(CountLines("result_t vul::gui::EventSubscription::RunThread(): got 1 events"), 1);
    QCOMPARE(CountLines("result_t vul::gui::EventSubscription::RunThread(): got 3 events"), 1);
    QCOMPARE(CountLines("result_t vul::gui::EventSubscription::RunThread(): start"), 1);
    QCOMPARE(CountLines("result_t vul::gui::EventSubscription::RunThread(): finished"), 1);
  }

  void theEventIsCopiedWhole() {
    auto subscription = MakeSubscription();
    vul::EventFilter filter;
    QCOMPARE(subscription->Subscribe(m_remoteSl.get(), m_receiver.get(), filter), oxa::sOk);
    {
      // The event lives only in this block, so the name checked after it must come from a copy
      // made during Deliver.
      vul::Event event = MakeEvent(7);
      event.userInfo.emplace(vul::Event::UserInfo{1000, oxa::types::string16_t(u"a user with a rather long name")});
      m_subscriber->Deliver(event);
    }  // the service's event is gone before the events thread may have looked at it
    QVERIFY(m_receiver->WaitForCount(1));
    QCOMPARE(m_receiver->names.front(), std::u16string(u"a user with a rather long name"));
    subscription->Unsubscribe();
  }

  void aSecondSubscribeIsRefused() {
    auto subscription = MakeSubscription();
    vul::EventFilter filter;
    QCOMPARE(subscription->Subscribe(m_remoteSl.get(), m_receiver.get(), filter), oxa::sOk);
    auto other = RecordingReceiver::Create();
    QCOMPARE(subscription->Subscribe(m_remoteSl.get(), other.get(), filter), oxa::errUnexpected);
    // Still 1: the second call is turned down before it reaches the service, and the first
    // subscription goes on working, as event 5 shows.
    QCOMPARE(m_subscriber->subscribeCalls.load(), 1);
    m_subscriber->Deliver(MakeEvent(5));
    QVERIFY(m_receiver->WaitForCount(1));
    subscription->Unsubscribe();
    // Read after Unsubscribe, when no late delivery can reach the other receiver any more.
    QVERIFY(other->Ids().empty());
  }

  // The same object and the same receiver serve twice, so Unsubscribe has to bring the
  // subscription back to a state from which Subscribe works. The service sees two full pairs of
  // calls.
  void subscribingAgainAfterUnsubscribe() {
    auto subscription = MakeSubscription();
    vul::EventFilter filter;
    QCOMPARE(subscription->Subscribe(m_remoteSl.get(), m_receiver.get(), filter), oxa::sOk);
    subscription->Unsubscribe();
    QCOMPARE(subscription->Subscribe(m_remoteSl.get(), m_receiver.get(), filter), oxa::sOk);
    m_subscriber->Deliver(MakeEvent(9));
    QVERIFY(m_receiver->WaitForCount(1));
    subscription->Unsubscribe();
    QCOMPARE(m_subscriber->subscribeCalls.load(), 2);
    QCOMPARE(m_subscriber->unsubscribeCalls.load(), 2);
  }

  void noEventSubscriberAtTheService() {
    m_remoteSl->Unregister(vul::IEventSubscriber::IID);
    auto subscription = MakeSubscription();
    // The baseline for the two checks below: Subscribe adds one reference even though it fails,
    // and Unsubscribe gives it back.
    const std::uint32_t receiverRefs = m_receiver->RefCount();
    vul::EventFilter filter;
    QCOMPARE(subscription->Subscribe(m_remoteSl.get(), m_receiver.get(), filter), oxa::errInterfaceNotSupported);
    QCOMPARE(CountLines("gui/common/events_subscription:44(oxa::GetInterface(remoteSl, m_eventSubscriber.Ref())),"
                        "(OXA_SUCCEEDED(_result)) failed: result = 0x80000001 (Interface not supported)Cannot get "
                        "IEventSubscriber"),
             1);
    QCOMPARE(CountLines("RunThread(): start"), 0);
    // The receiver stays held until Unsubscribe.
    QCOMPARE(m_receiver->RefCount(), receiverRefs + 1);
    // Succeeds although there is neither a service subscription nor a thread to end, so a caller
    // may clean up in the same way after a failed Subscribe.
    QCOMPARE(subscription->Unsubscribe(), oxa::sOk);
    QCOMPARE(m_receiver->RefCount(), receiverRefs);
  }

  void theServiceRefuses() {
    // Here the interface is found, but the fake's Subscribe returns this error, which must reach
    // the caller unchanged.
    m_subscriber->subscribeFailure = oxa::errAccessDenied;
    auto subscription = MakeSubscription();
    vul::EventFilter filter;
    QCOMPARE(subscription->Subscribe(m_remoteSl.get(), m_receiver.get(), filter), oxa::errAccessDenied);
    QCOMPARE(CountLines("(m_eventSubscriber->Subscribe(this, filter)),(OXA_SUCCEEDED(_result)) failed: result = "
                        "0x80000045"),
             1);
    QCOMPARE(CountLines("Cannot subscribe"), 1);
    // The thread is started only after the service has accepted, so a refusal leaves no thread to
    // stop.
    QCOMPARE(CountLines("RunThread(): start"), 0);
    QCOMPARE(subscription->Unsubscribe(), oxa::sOk);
  }

  void theEventsThreadCannotStart() {
    auto subscription = MakeSubscription();
    vul::EventFilter filter;
    oxa::detail::SetThreadCreateFnForTesting(&FailingThreadCreate);
    const result_t result = subscription->Subscribe(m_remoteSl.get(), m_receiver.get(), filter);
    // Put back before any check: a failed check returns from the test and would leave thread
    // creation failing for the tests after it.
    oxa::detail::SetThreadCreateFnForTesting(nullptr);
    QVERIFY(OXA_FAILED(result));
    QCOMPARE(CountLines("Cannot create event processing thread"), 1);
    // The service was told; the later Unsubscribe takes that back.
    QVERIFY(m_subscriber->Subscribed());
    // The failed start leaves the subscription half made, with the service already sending to it;
    // this call is needed to undo that part.
    QCOMPARE(subscription->Unsubscribe(), oxa::sOk);
    QVERIFY(!m_subscriber->Subscribed());
  }

  void unsubscribeWhenTheServiceFails() {
    m_subscriber->unsubscribeFailure = oxa::errUnspecified;
    auto subscription = MakeSubscription();
    vul::EventFilter filter;
    QCOMPARE(subscription->Subscribe(m_remoteSl.get(), m_receiver.get(), filter), oxa::sOk);
    // The service's error is only traced. The thread is ended all the same and the caller gets
    // sOk, so a service that fails cannot keep the receiver in use.
    QCOMPARE(subscription->Unsubscribe(), oxa::sOk);
    QCOMPARE(CountLines("result_t vul::gui::EventSubscription::Unsubscribe()Cannot unsubscribe"), 1);
    QCOMPARE(CountLines("RunThread(): finished"), 1);
    // Running it again finds nothing to do.
    QCOMPARE(subscription->Unsubscribe(), oxa::sOk);
    // The second Unsubscribe does not ask the service again, even though the first request failed
    // there.
    QCOMPARE(m_subscriber->unsubscribeCalls.load(), 1);
  }

  // Stops the thread when it may hardly have begun to run. Repeating this gives different timings
  // a chance; in each round the thread must still reach its end before Unsubscribe returns.
  void unsubscribeRightAfterSubscribeJoinsTheThread() {
    for (int round = 0; round < 20; ++round) {
      // Clears the lines of earlier rounds, so that the count of 1 below belongs to this round.
      m_tracer->Clear();
      auto subscription = MakeSubscription();
      vul::EventFilter filter;
      QCOMPARE(subscription->Subscribe(m_remoteSl.get(), m_receiver.get(), filter), oxa::sOk);
      QCOMPARE(subscription->Unsubscribe(), oxa::sOk);
      QCOMPARE(CountLines("RunThread(): finished"), 1);
    }
  }

  // The service keeps sending from several threads until Unsubscribe; no receiver call runs or
  // starts once Unsubscribe has returned.
  void noReceiverCallAfterUnsubscribe() {
    auto subscription = MakeSubscription();
    vul::EventFilter filter;
    QCOMPARE(subscription->Subscribe(m_remoteSl.get(), m_receiver.get(), filter), oxa::sOk);
    m_tracer->SetMaxLevel(0);
    std::atomic<bool> stop{false};
    std::vector<std::thread> senders;
    for (int t = 0; t < 3; ++t) {
      senders.emplace_back([&, t] {
        // Each sender has its own range of ids, starting at 0, 1000000 and 2000000. The loop
        // ignores Deliver's result, so the senders keep trying after the subscription has ended.
        for (int id = t * 1000000; !stop.load(); ++id) m_subscriber->Deliver(MakeEvent(id));
      });
    }
    // Makes sure that events are in full flow when Unsubscribe is called.
    QVERIFY(m_receiver->WaitForCount(500));
    QCOMPARE(subscription->Unsubscribe(), oxa::sOk);
    // Raised after Unsubscribe has returned but while the senders still run, so a call that starts
    // from here on is counted.
    m_receiver->afterStop = true;
    QCOMPARE(m_receiver->inFlight.load(), 0);
    stop = true;
    // The senders must be joined before the last check, which then covers all their attempts, and
    // before their std::thread objects are destroyed, which would otherwise end the program.
    for (std::thread& sender : senders) sender.join();
    QCOMPARE(m_receiver->callsAfterStop.load(), 0);
    m_tracer->SetMaxLevel(1000);
  }

  void theReceiversNameForTheService() {
    auto subscription = MakeSubscription();
    vul::EventFilter filter;
    QCOMPARE(subscription->Subscribe(m_remoteSl.get(), m_receiver.get(), filter), oxa::sOk);
    // The service asks the subscription, and the answer is the name that the receiver's
    // GetReceiverName gives.
    QCOMPARE(m_subscriber->ReceiverName(), std::string("BackupModel"));
    subscription->Unsubscribe();
  }

  void refusesEveryInterface() {
    auto subscription = MakeSubscription();
    // Starts as a non-null value, so that the check for null proves that QueryInterface wrote to
    // it.
    void* out = reinterpret_cast<void*>(1);
    QCOMPARE(subscription->QueryInterface(oxa::iidObject, &out), oxa::errInterfaceNotSupported);
    QCOMPARE(out, static_cast<void*>(nullptr));
  }

  // The last release unsubscribes: the service is told and the thread ends.
  void theLastReleaseUnsubscribes() {
    auto subscription = MakeSubscription();
    vul::EventFilter filter;
    QCOMPARE(subscription->Subscribe(m_remoteSl.get(), m_receiver.get(), filter), oxa::sOk);
    // Drops the only reference. FinalRelease runs inside this assignment and waits for the thread,
    // so the checks below need no waiting of their own.
    subscription = nullptr;
    QCOMPARE(m_subscriber->unsubscribeCalls.load(), 1);
    QVERIFY(!m_subscriber->Subscribed());
    QCOMPARE(CountLines("result_t vul::gui::EventSubscription::FinalRelease()"), 1);
    QCOMPARE(CountLines("RunThread(): finished"), 1);
  }
};

QTEST_GUILESS_MAIN(EventsSubscriptionTest)

#include "events_subscription_qtest.moc"
