// The service-side stand-in for a receiver that a client registered: the service calls it like a
// local receiver, and the calls travel back to the client as callback frames. Events go one-way
// through the connection's delivery thread, so a slow client never holds up the service; the name
// is a callback that waits for its answer. It holds the connection weakly: once the client is gone
// every call fails with 0x80010116.
#pragma once

#include <memory>

#include "platform/include/service/remote_events_receiver.h"
#include "platform/remoting/counted_object.h"

namespace oxa::remoting {

class ServerConnection;

class RemoteReceiverProxy final : public CountedObject<vul::IRemoteEventsReceiver> {
public:
    RemoteReceiverProxy(std::weak_ptr<ServerConnection> connection, std::uint32_t handle)
        : m_connection(std::move(connection)), m_handle(handle) {}

    result_t OnMessageReceive(const vul::Event& event) override;
    result_t GetReceiverName(oxa::types::string16_t& name) const override;

    std::uint32_t Handle() const noexcept { return m_handle; }

private:
    std::weak_ptr<ServerConnection> m_connection;
    std::uint32_t m_handle;
};

}  // namespace oxa::remoting
