// What the service objects of one session are made from: the one world and event hub of the
// service, and the credentials of the session's peer (from the kernel, never from the client).
#pragma once

#include "platform/remoting/unix_socket.h"

namespace mivo::standin {

class EventHub;
class World;

struct SessionContext {
    World& world;
    EventHub& hub;
    oxa::remoting::PeerCredentials peer;
};

}  // namespace mivo::standin
