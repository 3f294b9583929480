// The codec of the event storage's answers: a list of events, and the reply of a query (the
// optional error text, then the events). Built on the remoting's Writer and Reader with the same
// rules (every count checked against the bytes left, a failed reader stays failed). The query
// record itself crosses as the backup storage's does (backup_codec.h).
#pragma once

#include <optional>

#include "oxa/string.h"
#include "oxa/vector.h"
#include "platform/remoting/codec.h"
#include "vul_utils/event.h"

namespace oxa::remoting {

// False when an event's field cannot cross (an object or an owned structure).
bool WriteEvents(Writer& out, const types::vector_t<vul::Event>& events);
// Appends the decoded events.
bool ReadEvents(Reader& in, types::vector_t<vul::Event>& events);

bool WriteEventQueryReply(Writer& out, const std::optional<types::string16_t>& errorText,
                          const types::vector_t<vul::Event>& events);
// Appends the events; sets the error text when the reply holds one.
bool ReadEventQueryReply(Reader& in, std::optional<types::string16_t>& errorText, types::vector_t<vul::Event>& events);

}  // namespace oxa::remoting
