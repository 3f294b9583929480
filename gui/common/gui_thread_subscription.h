// A model's subscription to product events whose handler runs on the model's own (GUI) thread: the
// subscription's events thread only posts a copy of each event to the model's thread, so the
// handler may touch the rows, the properties and every signal. An event posted to a model that goes
// away before it is handled goes with the model.
//
//   GuiThreadSubscription m_events;   // a member of the model, destroyed before its other members
//   m_events.Subscribe(this, u"SettingsModel", {1, 23, 28}, [this](const vul::Event& e) { return OnEvent(e); });
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "gui/common/events_processor.h"
#include "gui/nulo_gui_app.h"
#include "oxa/exception.h"
#include "oxa/result.h"
#include "oxa/trace.h"

class QObject;

namespace vul {
struct Event;
}  // namespace vul

namespace vul::gui {

class GuiThreadSubscription {
 public:
  using Handler = std::function<result_t(const vul::Event&)>;

  GuiThreadSubscription() = default;
  // Unsubscribes.
  ~GuiThreadSubscription();
  GuiThreadSubscription(const GuiThreadSubscription&) = delete;
  GuiThreadSubscription& operator=(const GuiThreadSubscription&) = delete;

  // Subscribes the receiver for the event types (the filter's default exclusions stay) through the
  // application's locators; the handler runs on owner's thread. A processor that cannot be made or
  // a service that cannot be reached is traced, and the model works without events. The trace of a
  // processor that cannot be made begins with failureTrace, or with the receiver name and ": "
  // when it is null. A subscription made before is ended first. Never throws.
  void Subscribe(QObject* owner, const char16_t* receiverName, const std::vector<int>& types, Handler handler,
                 const char* failureTrace = nullptr);
  // After it returns no handler runs or is posted; calls already posted are dropped by the owner's
  // destruction. Never throws.
  void Unsubscribe();
  bool Subscribed() const { return static_cast<bool>(m_processor); }

 private:
  oxa::objptr_t<EventsProcessor> m_processor;
};

// The keys of a handler table, for Subscribe.
template <class Table>
std::vector<int> EventTypesOf(const Table& table) {
  std::vector<int> types;
  for (const auto& entry : table) types.push_back(entry.first);
  return types;
}

// Runs the table's handler for the event on model; an event type without one, or a handler that
// throws, is traced with the signature and the exception's text and gives 0x8000004b. Never throws.
template <class Model>
result_t DispatchEvent(Model* model, const std::map<int, result_t (Model::*)(const vul::Event&)>& table,
                       const vul::Event& event, const char* signature) noexcept {
  try {
    const auto handler = table.find(static_cast<int>(event.type));
    if (handler == table.end())
      OXA_THROW_RESULT(oxa::errUnspecified, "Unexpected event type " << static_cast<int>(event.type));
    return (model->*(handler->second))(event);
  } catch (const std::exception& e) {
    OXA_TRACE_ERROR(GetTracer(), signature << ": " << e.what());
  } catch (...) {
    OXA_TRACE_ERROR(GetTracer(), signature << ": unspecified error");
  }
  return oxa::errUnspecified;
}

}  // namespace vul::gui
