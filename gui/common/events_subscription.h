// The object that the protection service calls back with product events. A remoting thread only
// queues a copy of the event and wakes the subscription's own events thread, which hands the queued
// events to one GUI-side receiver in arrival order; the service never waits for a model's handler.
#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include "gui/common/gui_event_receiver.h"
#include "gui/common/wake_event.h"
#include "oxa/interfaces.h"
#include "oxa/noncopyable.h"
#include "oxa/object.h"
#include "oxa/result.h"
#include "oxa/string.h"
#include "oxa/thread.h"
#include "platform/include/service/event_subscriber.h"
#include "platform/include/service/remote_events_receiver.h"
#include "vul_utils/event.h"

namespace vul {
struct EventFilter;
}  // namespace vul

namespace vul::gui {

// Created through oxa::CreateInstance (oxa::Object<EventSubscription, oxa::LocatorObjectFactory>).
// Subscribe, Unsubscribe and the last Release run on the model's thread; a handler must never call
// Unsubscribe or drop the last reference to the subscription or its receiver (that would join the
// events thread from itself).
class EventSubscription : public vul::IRemoteEventsReceiver, public oxa::ServiceObjectRoot, public oxa::NonCopyable {
 public:
  // The service reaches the object only through the pointer handed to its Subscribe.
  typedef oxa::InterfaceList<oxa::IObject> Interfaces;
  static constexpr bool refusesAllInterfaces = true;

  explicit EventSubscription(oxa::IServiceLocator* locator);
  ~EventSubscription();

  result_t FinalConstruct();
  // Unsubscribes.
  result_t FinalRelease();

  // Registers with the service's IEventSubscriber under filter and starts the events thread.
  // 0x80000040 while an events thread exists. After a failure the receiver and the service's
  // subscriber stay held until Unsubscribe.
  result_t Subscribe(oxa::IServiceLocator* remoteSl, IGuiEventReceiver* receiver, const vul::EventFilter& filter);
  // Tells the service, stops and joins the events thread, lets the receiver go. Always 0; may run
  // any number of times. No receiver call runs or starts once it has returned.
  result_t Unsubscribe();

  // vul::IRemoteEventsReceiver, on the service's threads.
  result_t OnMessageReceive(const vul::Event& event) override;
  result_t GetReceiverName(oxa::types::string16_t& name) const override;

  // The events thread's body.
  int RunThread();

 private:
  std::recursive_mutex m_queueLock;
  std::vector<vul::Event> m_pendingEvents;  // guarded by m_queueLock
  std::atomic<bool> m_running{false};
  oxa::objptr_t<vul::IEventSubscriber> m_eventSubscriber;
  oxa::objptr_t<IGuiEventReceiver> m_receiver;
  WakeEvent m_queueEvent;
  oxa::detail::ThreadControlBlock* m_thread = nullptr;
};

}  // namespace vul::gui
