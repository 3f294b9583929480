// What the service objects of one session are made from: the one world and event hub of the
// service, the credentials of the session's peer (from the kernel, never from the client), and the
// group rule's answer for that peer, read once for the whole session.
#pragma once

#include <memory>

#include "platform/remoting/unix_socket.h"
#include "platform/service/user_role_rule.h"

namespace mivo::standin {

class EventHub;
class World;

struct SessionContext {
    SessionContext(World& world, EventHub& hub, const oxa::remoting::PeerCredentials& peer)
        : world(world), hub(hub), peer(peer), groupRole(std::make_shared<SessionGroupRole>(peer.uid)) {}

    World& world;
    EventHub& hub;
    oxa::remoting::PeerCredentials peer;
    // Shared by every object of the session.
    std::shared_ptr<SessionGroupRole> groupRole;
};

}  // namespace mivo::standin
