#pragma once

// Period titles and names of the reports and task pages: the locale's first weekday, weekday and
// month names, initiators and the product's predefined tasks. A weekday, month or task without a
// name here leaves the caller's text as it was, so callers pass an empty text to test for a name.

#include <cstdint>

#include <QString>

#include "vul_utils/product_enums.h"

namespace vul::gui {

// The current locale's first day of the week, 0 = Sunday to 6 = Saturday.
int GetFirstDayOfWeek();

// weekday 0 = Sunday to 6 = Saturday.
void GetLocalizedDayOfWeek(uint32_t weekday, QString& text);
// month 0 = January to 11 = December.
void GetLocalizedMonth(uint32_t month, QString& text);
// Always replaces the text; Product and any unknown value read "reports-Application".
void GetLocalizedInitiator(types::Initiator::Type initiator, QString& text);
// The service's numeric id of a predefined task.
void GetLocalizedTaskName(uint64_t taskId, QString& text);

}  // namespace vul::gui
