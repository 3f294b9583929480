/*
 * Passes product events from a subscription to a handler function and turns whatever the handler
 * throws into a result code. The subscription object is made during FinalConstruct, and Subscribe
 * then gives it this object as the receiver. From then on the events thread enters through
 * OnEvent, while the receiver name is answered from the stored copy. Unsubscribing is explicit,
 * since the release step does not do it.
 */
#include "gui/common/events_processor.h"

#include <exception>
#include <utility>

#include "oxa/exception.h"
#include "oxa/text.h"
#include "oxa/trace.h"
#include "vul_utils/event.h"
#include "vul_utils/event_filter.h"

namespace vul::gui {

namespace {

// The source name and the line number of the failure are fixed by the product's trace format, not
// taken from this file: keep them when the code moves.
constexpr char kSource[] = "gui/common/events_processor";
constexpr int kCreateLine = 20;
constexpr char kOnEvent[] = "virtual result_t vul::gui::EventsProcessor::OnEvent(const vul::Event&)";

}  // namespace

// The default name answers GetReceiverName until Subscribe replaces it.
EventsProcessor::EventsProcessor(oxa::IServiceLocator* localSl)
    : oxa::ServiceObjectRoot(localSl), m_receiverName(u"GuiEventsProcessor") {}

EventsProcessor::~EventsProcessor() = default;

result_t EventsProcessor::FinalConstruct() {
  OXA_TRACE(GetTracer(), oxa::traceLevelVerbose, "FinalConstruct");
  const result_t created = oxa::CreateInstance<EventSubscription>(GetServiceLocator(), m_eventSubscription);
  if (OXA_FAILED(created)) {
    OXA_TRACE(GetTracer(), oxa::traceLevelError,
              oxa::detail::MakeCheckHeader(kSource, kCreateLine,
                                           "oxa::CreateInstance(GetServiceLocator(), m_eventSubscription.Ref())",
                                           "OXA_SUCCEEDED(_result)")
                  << "result = " << oxa::detail::MakeResultFormatter(created)
                  << "Cannot create EventSubscription instance");
    return created;
  }
  return oxa::sOk;
}

result_t EventsProcessor::FinalRelease() {
  OXA_TRACE(GetTracer(), oxa::traceLevelInfo, "FinalRelease" << "()");
  return oxa::sOk;
}

result_t EventsProcessor::Subscribe(oxa::IServiceLocator* remoteSl, const oxa::types::string16_t& receiverName,
                                    const vul::EventFilter& filter, Handler handler) {
  OXA_TRACE(GetTracer(), oxa::traceLevelInfo,
            "Subscribe" << "(..., " << oxa::text::Utf16ToUtf8(receiverName) << ", ... )");
  // Without a successful FinalConstruct there is no subscription to use, and the name and handler
  // are left as they were.
  if (!m_eventSubscription) return oxa::errNotInitialized;
  // Name and handler are stored before the call below, because the subscription can ask for the
  // name or deliver an event before that call returns.
  m_receiverName = receiverName;
  m_handler = std::move(handler);
  return m_eventSubscription->Subscribe(remoteSl, this, filter);
}

void EventsProcessor::Unsubscribe() {
  OXA_TRACE(GetTracer(), oxa::traceLevelInfo, "Unsubscribe" << "()");
  if (m_eventSubscription) m_eventSubscription->Unsubscribe();
}

result_t EventsProcessor::OnEvent(const vul::Event& event) {
  try {
    OXA_TRACE(GetTracer(), oxa::traceLevelInfo,
              kOnEvent << " " << static_cast<unsigned int>(static_cast<std::uint32_t>(event.type)));
    // The handler's own result is passed back unchanged. An empty handler throws
    // std::bad_function_call here, which the first catch traces and turns into 1.
    return m_handler(event);
  } catch (const std::exception& e) {
    OXA_TRACE(GetTracer(), oxa::traceLevelError, kOnEvent << e.what());
    return 1;
  } catch (...) {
    OXA_TRACE(GetTracer(), oxa::traceLevelError, kOnEvent << ": unspecified error");
    return 1;
  }
}

result_t EventsProcessor::GetReceiverName(oxa::types::string16_t& name) const {
  OXA_TRACE(GetTracer(), oxa::traceLevelInfo,
            "virtual result_t vul::gui::EventsProcessor::GetReceiverName(oxa::types::string16_t&) const");
  try {
    name = m_receiverName;
    return oxa::sOk;
  } catch (...) {
    return oxa::TraceCurrentException(GetTracer(), nullptr);
  }
}

void EndSubscription(oxa::objptr_t<EventsProcessor>& processor) {
  if (!processor) return;
  try {
    // Must come before the reset: unsubscribing breaks the mutual hold between processor and
    // subscription. The catch also still needs the processor for its tracer.
    processor->Unsubscribe();
  } catch (...) {
    oxa::TraceCurrentException(processor->GetTracer(), "");
  }
  // Clears the caller's own pointer, so a second call returns at the first check.
  processor.reset();
}

}  // namespace vul::gui
