// The one object through which a model receives product events: it keeps the model's receiver name
// and handler and an event subscription, and calls the handler on the subscription's events thread,
// shielding that thread from the handler's exceptions.
//
// A model, on its own (GUI) thread:
//   1. creates it with oxa::CreateInstance on the root locator (FinalConstruct runs there);
//   2. builds a default vul::EventFilter and moves every type it handles to the delivered types
//      (vul::EventFilter::AddEventType, in the order of its handler table);
//   3. subscribes with the remote locator, its class name and a handler bound to its OnEvent;
//   4. in the handler touches no Qt object and no GUI-thread state: it emits a signal carrying the
//      event through a queued connection, or fills a mutex-guarded queue that a GUI-thread timer
//      applies;
//   5. unsubscribes before it releases the processor (the processor and its subscription hold each
//      other until then), and unsubscribes before subscribing again after a re-connection.
#pragma once

#include <functional>

#include "gui/common/events_subscription.h"
#include "gui/common/gui_event_receiver.h"
#include "oxa/interfaces.h"
#include "oxa/noncopyable.h"
#include "oxa/object.h"
#include "oxa/result.h"
#include "oxa/string.h"

namespace vul {
struct Event;
struct EventFilter;
}  // namespace vul

namespace vul::gui {

class EventsProcessor : public IGuiEventReceiver, public oxa::ServiceObjectRoot, public oxa::NonCopyable {
 public:
  typedef oxa::InterfaceList<oxa::IObject> Interfaces;
  // Runs on the events thread, never on the GUI thread.
  using Handler = std::function<result_t(const vul::Event&)>;

  // A missing allocator or tracer in localSl throws oxa::GetInterfaceException.
  explicit EventsProcessor(oxa::IServiceLocator* localSl);
  ~EventsProcessor();

  // Makes the subscription; must have succeeded before Subscribe.
  result_t FinalConstruct();
  // Does not unsubscribe: a subscribed processor is kept alive by its subscription.
  result_t FinalRelease();

  // Only while no subscription runs (after FinalConstruct or Unsubscribe). Takes the handler over.
  result_t Subscribe(oxa::IServiceLocator* remoteSl, const oxa::types::string16_t& receiverName,
                     const vul::EventFilter& filter, Handler handler);
  // Ends the subscription; no handler call runs or starts once it has returned.
  void Unsubscribe();

  // IGuiEventReceiver.
  result_t OnEvent(const vul::Event& event) override;
  result_t GetReceiverName(oxa::types::string16_t& name) const override;

 private:
  oxa::objptr_t<EventSubscription> m_eventSubscription;
  oxa::types::string16_t m_receiverName;
  Handler m_handler;
};

// Ends the processor's subscription, if there is a processor, and lets the processor go. What
// unsubscribing throws is traced, not passed on: the callers are closing a page or starting over,
// and the subscription goes with the processor either way.
void EndSubscription(oxa::objptr_t<EventsProcessor>& processor);

}  // namespace vul::gui
