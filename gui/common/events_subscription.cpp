/*
 * Moves events from the service's threads to a single events thread through a vector guarded by a
 * lock. OnMessageReceive appends a copy and sets the wake event; RunThread wakes, takes the whole
 * vector in one swap and calls the receiver with no lock held. Subscribe stores the receiver,
 * registers with the service and then starts the thread, and Unsubscribe undoes this starting from
 * the service side. The running flag tells the thread when to leave its loop, and the wake event
 * makes it look at the flag.
 */
#include "gui/common/events_subscription.h"

#include <cerrno>
#include <optional>
#include <utility>

#include "oxa/exception.h"
#include "oxa/trace.h"
#include "vul_utils/event_filter.h"

namespace vul::gui {

namespace {

// The source name and the line numbers of the failures are fixed by the product's trace format,
// not taken from this file: keep them when the code moves.
constexpr char kSource[] = "gui/common/events_subscription";
constexpr int kQueueEventLine = 23;
constexpr int kSubscriberLine = 44;
constexpr int kSubscribeLine = 47;
constexpr int kThreadLine = 52;
constexpr char kRunThread[] = "result_t vul::gui::EventSubscription::RunThread()";
constexpr char kUnsubscribe[] = "result_t vul::gui::EventSubscription::Unsubscribe()";

// The failed-check line of a call whose result failed, under this unit's source name.
void TraceFailedCheck(oxa::ITracer* tracer, int line, const char* expression, result_t result, const char* message) {
  // The expression is only text for the trace and is never evaluated, so it may differ in spelling
  // from the call that failed.
  OXA_TRACE(tracer, oxa::traceLevelError,
            oxa::detail::MakeCheckHeader(kSource, line, expression, "OXA_SUCCEEDED(_result)")
                << "result = " << oxa::detail::MakeResultFormatter(result) << message);
}

}  // namespace

EventSubscription::EventSubscription(oxa::IServiceLocator* locator) : oxa::ServiceObjectRoot(locator) {}

EventSubscription::~EventSubscription() = default;

result_t EventSubscription::FinalConstruct() {
  OXA_TRACE(GetTracer(), oxa::traceLevelVerbose, "result_t vul::gui::EventSubscription::FinalConstruct()");
  // Done here and not in the constructor so that a failure can be returned as a result code.
  const result_t created = m_queueEvent.Create(true);
  if (OXA_FAILED(created)) {
    TraceFailedCheck(GetTracer(), kQueueEventLine, "m_queueEvent.Create(true)", created, "Cannot create queue event");
    return created;
  }
  return oxa::sOk;
}

result_t EventSubscription::FinalRelease() {
  OXA_TRACE(GetTracer(), oxa::traceLevelVerbose, "result_t vul::gui::EventSubscription::FinalRelease()");
  // The result can be ignored because Unsubscribe returns success on each path. On an object that
  // never subscribed, the subscriber and thread steps are skipped.
  Unsubscribe();
  return oxa::sOk;
}

result_t EventSubscription::Subscribe(oxa::IServiceLocator* remoteSl, IGuiEventReceiver* receiver,
                                      const vul::EventFilter& filter) {
  OXA_TRACE(GetTracer(), oxa::traceLevelInfo,
            "result_t vul::gui::EventSubscription::Subscribe(oxa::IServiceLocator*, vul::gui::IGuiEventReceiver*, "
            "const vul::EventFilter&)");
  // Refused before anything is changed, so the running subscription keeps its receiver.
  if (m_thread) return oxa::errUnexpected;

  // Stored before registering, because GetReceiverName and the events thread both read it and the
  // service can call back as soon as it knows this object.
  m_receiver.reset(receiver);

  const result_t found = oxa::GetInterfaceFrom(remoteSl, m_eventSubscriber);
  if (OXA_FAILED(found)) {
    TraceFailedCheck(GetTracer(), kSubscriberLine, "oxa::GetInterface(remoteSl, m_eventSubscriber.Ref())", found,
                     "Cannot get IEventSubscriber");
    return found;
  }

  std::optional<oxa::types::string16_t> errorText;
  const result_t subscribed = m_eventSubscriber->Subscribe(this, filter, errorText);
  if (OXA_FAILED(subscribed)) {
    TraceFailedCheck(GetTracer(), kSubscribeLine, "m_eventSubscriber->Subscribe(this, filter)", subscribed,
                     "Cannot subscribe");
    return subscribed;
  }

  m_queueEvent.Reset();
  // Set before the thread starts, so that a stop coming before the thread has begun is not lost.
  m_running.store(true, std::memory_order_seq_cst);

  // Start reports failure only by a null pointer, so the reason is taken from errno. Clearing it
  // first keeps an older error from being reported, and if it is still 0 afterwards EAGAIN stands
  // in, so a failure never turns into a success code.
  errno = 0;
  m_thread = oxa::detail::ThreadControlBlock::Start(
      new oxa::detail::ThreadRunnableMemFn<EventSubscription>(&EventSubscription::RunThread, *this));
  if (!m_thread) {
    const int error = errno != 0 ? errno : EAGAIN;
    m_running.store(false, std::memory_order_seq_cst);
    const result_t failed = oxa::posix::ResultCodeFromSystemError(static_cast<unsigned int>(error));
    TraceFailedCheck(GetTracer(), kThreadLine, "m_thread.Create(&EventSubscription::RunThread, this)", failed,
                     "Cannot create event processing thread");
    return failed;
  }
  return oxa::sOk;
}

result_t EventSubscription::Unsubscribe() {
  OXA_TRACE(GetTracer(), oxa::traceLevelInfo, kUnsubscribe);
  // The service first, so that no new event arrives; then the thread, so that no handler runs once
  // this returns; the receiver last.
  if (m_eventSubscriber) {
    const result_t unsubscribed = m_eventSubscriber->Unsubscribe(this);
    // A refusal by the service is traced but does not stop the teardown: the thread must still be
    // joined and the receiver released.
    if (OXA_FAILED(unsubscribed)) OXA_TRACE(GetTracer(), oxa::traceLevelError, kUnsubscribe << "Cannot unsubscribe");
    m_eventSubscriber = nullptr;
  }
  m_running.store(false, std::memory_order_seq_cst);
  if (m_thread) {
    // Set only after the flag is cleared. In the other order the thread could wake, still read
    // true and go back to waiting, and the join would then block.
    m_queueEvent.Set();
    oxa::detail::ThreadControlBlock::JoinAndFree(m_thread);
  }
  m_receiver = nullptr;
  return oxa::sOk;
}

result_t EventSubscription::OnMessageReceive(const vul::Event& event) {
  OXA_TRACE(GetTracer(), oxa::traceLevelInfo,
            "virtual result_t vul::gui::EventSubscription::OnMessageReceive(const vul::Event&)");
  try {
    {
      std::lock_guard<std::recursive_mutex> lock(m_queueLock);
      // Doubles the capacity when full: three events arriving in a row request room for 1, then 2,
      // then 4. After the events thread swaps the vector out, growth starts again from an empty
      // one.
      if (m_pendingEvents.size() == m_pendingEvents.capacity())
        m_pendingEvents.reserve(m_pendingEvents.empty() ? 1 : m_pendingEvents.size() * 2);
      m_pendingEvents.push_back(event);
    }
    // Signalled after the lock is released, so the woken thread does not run straight into a lock
    // still held here.
    m_queueEvent.Set();
    return oxa::sOk;
  } catch (...) {
    return oxa::TraceCurrentException(GetTracer(), nullptr);
  }
}

result_t EventSubscription::GetReceiverName(oxa::types::string16_t& name) const {
  OXA_TRACE(GetTracer(), oxa::traceLevelInfo,
            "virtual result_t vul::gui::EventSubscription::GetReceiverName(oxa::types::string16_t&) const");
  try {
    // With no receiver the name is left untouched and the call still succeeds.
    if (m_receiver) m_receiver->GetReceiverName(name);
    return oxa::sOk;
  } catch (...) {
    return oxa::TraceCurrentException(GetTracer(), nullptr);
  }
}

int EventSubscription::RunThread() {
  try {
    OXA_TRACE(GetTracer(), oxa::traceLevelInfo, kRunThread << ": start");
    // The flag is read only between batches. A stop requested while five events are being
    // delivered lets the remaining ones finish, and the join in Unsubscribe waits for them.
    while (m_running.load(std::memory_order_seq_cst)) {
      OXA_TRACE(GetTracer(), oxa::traceLevelInfo, kRunThread << ": step");
      m_queueEvent.Wait();  // a failing wait counts as a wake-up
      OXA_TRACE(GetTracer(), oxa::traceLevelInfo, kRunThread << ": triggered");

      std::vector<vul::Event> batch;
      {
        std::lock_guard<std::recursive_mutex> lock(m_queueLock);
        // The swap keeps the lock short however many events are queued. If three are taken here
        // and two more arrive during delivery, those two go to the new vector and form a later
        // batch.
        batch.swap(m_pendingEvents);
        OXA_TRACE(GetTracer(), oxa::traceLevelInfo, kRunThread << ": got " << batch.size() << " events");
      }
      for (const vul::Event& event : batch) {
        IGuiEventReceiver* receiver = m_receiver.get();
        if (!receiver) break;
        // An exception leaving this call would end the loop and the thread, so a receiver has to
        // contain its own; EventsProcessor::OnEvent does.
        receiver->OnEvent(event);
      }
      OXA_TRACE(GetTracer(), oxa::traceLevelInfo, kRunThread << ": done");
    }
    OXA_TRACE(GetTracer(), oxa::traceLevelInfo, kRunThread << ": finished");
    return oxa::sOk;
  } catch (...) {
    return oxa::TraceCurrentException(GetTracer(), nullptr);
  }
}

}  // namespace vul::gui
