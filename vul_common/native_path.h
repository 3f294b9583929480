// A file path in the system's native 8-bit encoding, as the settings readers take it.
#pragma once

#include "oxa/string.h"

namespace vul {

typedef oxa::types::string8_t NativePath;

}  // namespace vul
