// The first services one client sees: its own product-information provider, bound to the peer's
// credentials, and an event subscriber over the shared event hub. Both journal every decoded call.
#pragma once

#include <memory>

#include "platform/include/service/event_subscriber.h"
#include "platform/include/service/product_info_provider.h"
#include "platform/remoting/counted_object.h"
#include "platform/remoting/unix_socket.h"
#include "platform/service/session_context.h"

namespace mivo::standin {

class EventHub;
class World;

class SessionProductInfo final : public oxa::remoting::CountedObject<vul::IProductInfoProvider> {
public:
    explicit SessionProductInfo(const SessionContext& session)
        : m_world(session.world), m_peer(session.peer), m_groupRole(session.groupRole) {}

    // The override of the world when one is set for the peer, else the group rule for its uid.
    result_t GetCurrentUserRole(std::uint32_t& role) override;

private:
    World& m_world;
    oxa::remoting::PeerCredentials m_peer;
    std::shared_ptr<SessionGroupRole> m_groupRole;
};

class SessionEventSubscriber final : public oxa::remoting::CountedObject<vul::IEventSubscriber> {
public:
    explicit SessionEventSubscriber(const SessionContext& session)
        : m_world(session.world), m_hub(session.hub), m_peer(session.peer), m_groupRole(session.groupRole) {}

    // A peer without a product role gets no live events (0x80000045), as it reads no stored ones.
    result_t Subscribe(vul::IRemoteEventsReceiver* receiver, const vul::EventFilter& filter,
                       std::optional<oxa::types::string16_t>& errorText) override;
    result_t Unsubscribe(vul::IRemoteEventsReceiver* receiver) override;

private:
    World& m_world;
    EventHub& m_hub;
    oxa::remoting::PeerCredentials m_peer;
    std::shared_ptr<SessionGroupRole> m_groupRole;
};

}  // namespace mivo::standin
