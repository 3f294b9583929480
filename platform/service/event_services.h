// The stand-in service's event storage as the sessions see it, its part of the world file and its
// control commands.
//
// World file: "events": {"stored": [EVENT-JSON, ...], "generate": {"count": 300, "seed": 1, "days": 60}}
// stores the listed events (the control channel's event form), then count generated events over
// every report source with dates spread over the days before the service started; both optional.
// Control:
//   {"cmd":"events-generate","count":N,"seed":S,"days":D}  stores N more generated events (dates
//                                                          up to now); answers "stored", "lastId"
//   {"cmd":"events-clear"}                                 removes every stored event
//   {"cmd":"events-status"}                                count, last id, whether dates ascend
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <json/value.h>

#include "platform/include/service/event_storer.h"
#include "platform/remoting/counted_object.h"
#include "platform/remoting/event_storer_proxy.h"
#include "platform/remoting/unix_socket.h"
#include "platform/service/event_fixture.h"
#include "platform/service/session_context.h"
#include "vul_utils/event.h"

namespace mivo::standin {

class EventHub;
class EventStore;
class World;

class SessionEventStorer final : public oxa::remoting::CountedObject<vul::IEventStorer>,
                                 public oxa::remoting::EncodedEventQuery {
public:
    explicit SessionEventStorer(const SessionContext& session);

    result_t Reserved1() override;
    // The storage's answer; a refusal carries its reason in errorText. A peer without a product
    // role reads nothing (0x80000045): the events name users and the files they touched.
    result_t Query(const vul::QueryFilter& query, oxa::types::vector_t<vul::Event>& events,
                   std::optional<oxa::types::string16_t>& errorText) override;
    // The same answer as the remoting carries it, straight from the storage.
    result_t QueryEncoded(const vul::QueryFilter& query, oxa::remoting::Writer& out,
                          std::optional<oxa::types::string16_t>& errorText) override;

private:
    void JournalQuery(const vul::QueryFilter& query, result_t result, const std::string& error, std::uint64_t count,
                      std::int64_t firstId, std::int64_t lastId);

    // 0 when the peer may read the storage (any product role); else the refusal, with its text.
    result_t MayRead(std::string& error) const;

    World& m_world;
    EventStore& m_store;
    oxa::remoting::PeerCredentials m_peer;
    std::shared_ptr<SessionGroupRole> m_groupRole;
};

// The "events" part of the world file.
struct EventsWorld {
    std::vector<vul::Event> stored;
    EventFixtureOptions generate;  // count 0: nothing generated
};

// False with a reason for a part that cannot be used (null: no events).
bool ParseEventsWorld(const Json::Value& json, EventsWorld& events, std::string& error);
// Empties the storage and stores the part's events; generated dates end at `now`.
bool ApplyEventsWorld(EventStore& store, const EventsWorld& events, std::int64_t now, std::string& error);

// The answer of an event-storage command; nothing when cmd is not one.
std::optional<Json::Value> EventsControl(World& world, EventHub& hub, const std::string& cmd,
                                         const Json::Value& request);

}  // namespace mivo::standin
