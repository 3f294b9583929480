// What the storage page shows under an object whose restore failed.
#pragma once

#include <QString>

#include "oxa/result.h"

namespace vul::gui {

// The translated text of a restore's result code: four known failures, one text for the rest.
QString GetRestorationErrorText(result_t code);

}  // namespace vul::gui
