/*
 * Registers the event description with Qt's meta-type system on first call.
 */
#include "gui/reports_manager/detailed_event_info.h"

namespace vul::gui {

int RegisterDetailedEventInfoMetaType() {
  static const int id = qRegisterMetaType<DetailedEventInfo>("vul::gui::DetailedEventInfo");
  return id;
}

}  // namespace vul::gui
