/*
 * Turns a request packed in a QVariant into a finished signal with the events and the request's
 * generation and number. The query runs on whichever thread executes the slot.
 */
#include "gui/reports_manager/background_event_loader.h"

#include "gui/nulo_gui_app.h"
#include "oxa/trace.h"

namespace vul::gui {

void RegisterReportPayloadMetaTypes() {
  static const bool registered = [] {
    qRegisterMetaType<QReportsActions>("vul::gui::QReportsActions");
    qRegisterMetaType<QEventList>("vul::gui::QEventList");
    return true;
  }();
  (void)registered;
}

void BackgroundEventLoader::loadBatch(QVariant actions) {
  OXA_TRACE_INFO(GetTracer(), "void vul::gui::BackgroundEventLoader::loadBatch(QVariant)");
  QEventList result;
  try {
    result.events = std::make_shared<oxa::types::vector_t<vul::Event>>();
    if (actions.canConvert<QReportsActions>()) {
      const QReportsActions request = actions.value<QReportsActions>();
      result.generation = request.generation;
      result.sequence = request.sequence;
      if (request.query) request.query->Query(*result.events);
    }
  } catch (...) {
    // An exception must not leave a slot. The answer still goes out, with the generation and
    // number if they were already copied.
    oxa::TraceCurrentException(GetTracer(), "loadBatch");
  }
  emit finished(QVariant::fromValue(result));
}

}  // namespace vul::gui
