#pragma once

// Display texts of events: the title of an event type and the label of an event field. A type or
// field without an id of its own is shown by its value name (the empty text when it has none) after
// a level-300 trace line. Labels end in a colon; the fallback names do not.

#include <QString>

#include "vul_utils/event_names.h"

namespace vul::gui {

// Replaces the text with the title of the type. The type is taken as an unsigned number, so -1
// (a type never set) is 4294967295.
void GetLocalizedEventType(types::EventName::Type type, QString& text);

// Replaces the text with the label of the field.
void GetLocalizedAdditionalName(types::AdditionalName::Type field, QString& text);

}  // namespace vul::gui
