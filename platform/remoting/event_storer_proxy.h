// The client's IEventStorer and the remoting of the interface: its operation numbers, the proxy and
// the service's stub.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/include/service/event_storer.h"
#include "platform/remoting/codec.h"
#include "platform/remoting/counted_object.h"

namespace oxa::remoting {

class ClientConnection;

namespace ops {
constexpr std::uint32_t kEventStorerReserved1 = 3;  // IEventStorer, never called by the program
constexpr std::uint32_t kEventStorerQuery = 4;      // IEventStorer
}  // namespace ops

// A service-side storage that keeps its events in the remoting's own encoding answers a query with
// the encoded events straight away, sparing the making of the events and their encoding again. The
// stub looks for it on the storage's object before it falls back to IEventStorer::Query.
class EncodedEventQuery {
public:
    // Appends the events part of the reply (their count, then each event) to out. errorText is set
    // only with a failure, and then nothing usable is in out.
    virtual result_t QueryEncoded(const vul::QueryFilter& query, Writer& out,
                                  std::optional<types::string16_t>& errorText) = 0;

protected:
    ~EncodedEventQuery() = default;
};

// The answer of a query appends to the caller's list only when the call succeeded and the reply
// decoded whole; a refusal's text is passed on.
class EventStorerProxy final : public CountedObject<vul::IEventStorer> {
public:
    explicit EventStorerProxy(std::shared_ptr<ClientConnection> connection) : m_connection(std::move(connection)) {}

    result_t Reserved1() override;
    result_t Query(const vul::QueryFilter& query, types::vector_t<vul::Event>& events,
                   std::optional<types::string16_t>& errorText) override;

private:
    std::shared_ptr<ClientConnection> m_connection;
};

// Decodes one call's arguments, runs it on the service's storage and encodes the outs. A record
// that does not decode gives errBadData and never reaches the storage; an answer too large for one
// frame gives 0x80000046 with a text instead of the events.
result_t DispatchEventStorerCall(vul::IEventStorer* storer, std::uint32_t operation, Reader& in, Writer& outs);

}  // namespace oxa::remoting
