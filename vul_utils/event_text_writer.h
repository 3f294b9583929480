#pragma once

// An event as text: name=value lines (mode 0) or one JSON object (mode 1). Enumerated values are
// written by their value names, so the text reads without the numeric tables.
//
// Uses VariantToString and SplitKeyValue of the common product library (vul_common).

#include <ostream>
#include <string>

#include <boost/format.hpp>

#include "vul_utils/event.h"

namespace vul::tools {

enum EventTextMode : int { EventTextLines = 0, EventTextJson = 1 };

// Writes the event one pair at a time, so a failure leaves what was written before it in the stream.
// A field value that cannot be made into text is written as "<CORRUPTED>". The JSON form escapes
// names and values by JSON's rules (a byte that is not UTF-8 becomes '?'), so it always parses.
// Throws std::system_error when the date has no local time, std::bad_cast when the user name has
// no multibyte form; a mode other than 0 and 1 throws boost::io::too_many_args before writing.
void WriteEvent(const Event& event, int mode, std::ostream& out);

// Flattens the INI-like text of a Settings field into pairs "section.key" and value written with
// the pair format, the separator between them. A line without key=value is written as it stands,
// without a separator.
std::string FlattenIniText(const std::string& text, char separator, boost::format& pairFormat);

}  // namespace vul::tools
