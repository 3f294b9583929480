#pragma once

// Framework text into Qt text.

#include <QString>

#include "oxa/string.h"

namespace vul {
namespace tools {

// The same text as a QString. The units are taken as UTF-16 directly: going through the locale's
// multibyte encoding would garble every non-ASCII character in a non-UTF-8 locale (such as "C").
QString Utf16ToQString(const oxa::types::string16_t& text);

}  // namespace tools
}  // namespace vul
