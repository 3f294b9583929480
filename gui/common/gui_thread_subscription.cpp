/*
 * Delivers product events to a handler on the thread of a given QObject. Subscribe builds an
 * EventsProcessor whose handler runs on the events thread and does nothing but post a copy of the
 * event to the owner's event loop. Failures are traced and not reported to the caller.
 */
#include "gui/common/gui_thread_subscription.h"

#include <utility>

#include <QMetaObject>
#include <QObject>

#include "gui/nulo_gui_app.h"
#include "oxa/object.h"
#include "vul_utils/event.h"
#include "vul_utils/event_filter.h"

namespace vul::gui {

// Joins the events thread, so nothing is posted to the owner after this; the owner must live until
// then.
GuiThreadSubscription::~GuiThreadSubscription() { Unsubscribe(); }

void GuiThreadSubscription::Subscribe(QObject* owner, const char16_t* receiverName, const std::vector<int>& types,
                                      Handler handler, const char* failureTrace) {
  // A subscription made again ends the one before: otherwise its processor would go on posting to
  // the owner, kept alive by its subscription, with nobody left to end it.
  Unsubscribe();
  try {
    oxa::objptr_t<EventsProcessor> processor;
    if (OXA_FAILED(oxa::CreateInstance<EventsProcessor>(NuloGuiApp::GetInstance()->GetServiceLocator(), processor)) ||
        !processor) {
      if (failureTrace) {
        OXA_TRACE_ERROR(GetTracer(), failureTrace << "Cannot create EventsProcessor instance");
      } else {
        OXA_TRACE_ERROR(GetTracer(), oxa::types::string16_t(receiverName)
                                         << ": Cannot create EventsProcessor instance");
      }
      return;
    }
    // Kept in the member before subscribing, so that Unsubscribe can still end a subscription that
    // failed halfway.
    m_processor = processor;
    vul::EventFilter filter;
    for (int type : types) filter.AddEventType(static_cast<vul::types::EventName::Type>(type));
    const oxa::objptr_t<oxa::IServiceLocator> remoteSl = NuloGuiApp::GetInstance()->GetRemoteServiceLocator();
    m_processor->Subscribe(remoteSl.get(), oxa::types::string16_t(receiverName), filter,
                           [owner, handler = std::move(handler)](const vul::Event& event) {
                             // The copy goes to the owner's thread.
                             QMetaObject::invokeMethod(
                                 owner, [handler, event] { handler(event); }, Qt::QueuedConnection);
                             // Returned as soon as the call is posted, so it says nothing about
                             // how the handler fares. Calls already posted can still run after
                             // Unsubscribe.
                             return oxa::sOk;
                           });
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), "Subscribe");
  }
}

void GuiThreadSubscription::Unsubscribe() { EndSubscription(m_processor); }

}  // namespace vul::gui
