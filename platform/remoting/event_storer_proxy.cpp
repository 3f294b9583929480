/*
 * Carries event queries across the connection: the proxy encodes the query and decodes the answer,
 * while the stub decodes the query, runs it on the storage and encodes the answer. Both sides
 * share one reply layout: a flag byte, the text if the flag is set, then a count and the events.
 * The stub needs outs empty on entry, since it measures the whole buffer against the frame limit
 * and clears it when it has to start the reply over.
 */
#include "platform/remoting/event_storer_proxy.h"

#include <vector>

#include "platform/remoting/backup_codec.h"
#include "platform/remoting/client_connection.h"
#include "platform/remoting/event_storer_codec.h"
#include "platform/remoting/wire.h"
#include "vul_utils/query_filter.h"

namespace oxa::remoting {

namespace {
// Room left in a frame for the reply's result code and framing.
constexpr std::size_t kMostReplyBytes = wire::kDefaultMaxPayload - 1024;
}  // namespace

result_t EventStorerProxy::Reserved1() {
    std::vector<std::uint8_t> outs;
    const result_t result = m_connection->Call(vul::iidEventStorer, ops::kEventStorerReserved1, {}, outs);
    // This operation returns no outs, so any byte here means the two sides disagree about the
    // protocol, and the connection is given up.
    if (!outs.empty()) {
        m_connection->MarkBroken();
        return errBadData;
    }
    return result;
}

result_t EventStorerProxy::Query(const vul::QueryFilter& query, types::vector_t<vul::Event>& events,
                                 std::optional<types::string16_t>& errorText) {
    Writer args;
    if (!WriteQueryFilter(args, query)) return errInvalidArgument;
    std::vector<std::uint8_t> outs;
    const result_t result = m_connection->Call(vul::iidEventStorer, ops::kEventStorerQuery, args.Bytes(), outs);
    if (outs.empty()) return result;
    Reader in(outs);
    std::optional<types::string16_t> text;
    // A reply can decode whole and still have bytes left over; by then its events are already
    // appended, and only this mark lets them be taken out again.
    const std::size_t kept = events.size();
    if (!ReadEventQueryReply(in, text, events) || !in.AtEnd()) {
        events.resize(kept);
        m_connection->MarkBroken();
        return errBadData;
    }
    if (text) errorText = std::move(text);
    // A failure's reply carries no events; the list stays as it was.
    if (OXA_FAILED(result)) events.resize(kept);
    return result;
}

result_t DispatchEventStorerCall(vul::IEventStorer* storer, std::uint32_t operation, Reader& in, Writer& outs) {
    switch (operation) {
        case ops::kEventStorerReserved1:
            if (!in.AtEnd()) return errBadData;
            return storer ? storer->Reserved1() : errNotFound;
        case ops::kEventStorerQuery: {
            vul::QueryFilter query;
            if (!ReadQueryFilter(in, query) || !in.AtEnd()) return errBadData;
            if (!storer) return errNotFound;
            types::vector_t<vul::Event> events;
            std::optional<types::string16_t> errorText;
            result_t result = sOk;
            bool fits = true;
            if (auto* encoded = dynamic_cast<EncodedEventQuery*>(storer)) {
                // The reply's layout with the storage's bytes in place: no text, then the events.
                outs.Bool(false);
                result = encoded->QueryEncoded(query, outs, errorText);
                if (OXA_SUCCEEDED(result) && !errorText && outs.Bytes().size() <= kMostReplyBytes) return result;
                // A failure counts as fitting because its events are dropped anyway; only a
                // successful answer over the limit goes on to the refusal below.
                fits = OXA_FAILED(result) || outs.Bytes().size() <= kMostReplyBytes;
                // The flag byte goes too: WriteEventQueryReply writes its own, and a leftover 0 in
                // front would be read as "no text".
                outs.Bytes().clear();
                if (fits) {
                    // A failure, or a text with the answer: the text crosses, the events do not.
                    WriteEventQueryReply(outs, errorText, events);
                    return result;
                }
            } else {
                result = storer->Query(query, events, errorText);
                if (OXA_FAILED(result)) events.clear();
                fits = WriteEventQueryReply(outs, errorText, events) && outs.Bytes().size() <= kMostReplyBytes;
            }
            if (!fits) {
                outs.Bytes().clear();
                events.clear();
                const char16_t* reason = OXA_FAILED(result) ? u"the storage's answer cannot cross"
                                                            : u"too many events for one answer: ask with a limit";
                // The list is empty by now, so the reply is one flag byte, the text and a
                // four-byte count of 0.
                WriteEventQueryReply(outs, types::string16_t(reason), events);
                if (OXA_SUCCEEDED(result)) result = errInvalidArgument;
            }
            return result;
        }
        default:
            return errMethodNotFound;
    }
}

}  // namespace oxa::remoting
