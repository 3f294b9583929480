#include "platform/remoting/event_storer_codec.h"

#include <utility>

namespace oxa::remoting {

namespace {
// The least bytes one encoded event takes: id, type, danger level, initiator, the user flag, the
// date and the count of its fields.
constexpr std::size_t kMinEventSize = 8 + 4 + 4 + 4 + 1 + 8 + 4;
}  // namespace

bool WriteEvents(Writer& out, const types::vector_t<vul::Event>& events) {
    out.U32(static_cast<std::uint32_t>(events.size()));
    for (const vul::Event& event : events)
        if (!out.Event(event)) return false;
    return true;
}

bool ReadEvents(Reader& in, types::vector_t<vul::Event>& events) {
    std::uint32_t count = 0;
    if (!in.Count(count, kMinEventSize)) return false;
    // Straight into the caller's list (events are large); what a failure leaves is taken out again.
    const std::size_t kept = events.size();
    events.reserve(kept + count);
    for (std::uint32_t i = 0; i < count; ++i) {
        events.emplace_back();
        if (!in.Event(events.back())) {
            events.resize(kept);
            return false;
        }
    }
    return true;
}

bool WriteEventQueryReply(Writer& out, const std::optional<types::string16_t>& errorText,
                          const types::vector_t<vul::Event>& events) {
    out.Bool(errorText.has_value());
    if (errorText) out.String16(*errorText);
    return WriteEvents(out, events);
}

bool ReadEventQueryReply(Reader& in, std::optional<types::string16_t>& errorText, types::vector_t<vul::Event>& events) {
    bool hasText = false;
    types::string16_t text;
    if (!in.Bool(hasText) || (hasText && !in.String16(text))) return false;
    if (!ReadEvents(in, events)) return false;
    if (hasText) errorText = std::move(text);
    return true;
}

}  // namespace oxa::remoting
