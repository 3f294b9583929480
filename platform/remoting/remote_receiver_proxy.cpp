/*
 * Turns calls on a client's receiver into callback frames on that client's connection. Each call
 * first locks the weak pointer, which keeps the connection alive until the call returns.
 */
#include "platform/remoting/remote_receiver_proxy.h"

#include "platform/remoting/client_connection.h"
#include "platform/remoting/codec.h"
#include "platform/remoting/interface_stubs.h"
#include "platform/remoting/server.h"

namespace oxa::remoting {

result_t RemoteReceiverProxy::OnMessageReceive(const vul::Event& event) {
    std::shared_ptr<ServerConnection> connection = m_connection.lock();
    if (!connection) return errConnectionLost;
    Writer args;
    // An event that cannot be encoded is refused before anything is queued, and the connection
    // stays up.
    if (!args.Event(event)) return errNotSupported;
    return connection->PostOneWay(m_handle, ops::kOnMessageReceive, args.Take());
}

result_t RemoteReceiverProxy::GetReceiverName(oxa::types::string16_t& name) const {
    std::shared_ptr<ServerConnection> connection = m_connection.lock();
    if (!connection) return errConnectionLost;
    std::vector<std::uint8_t> outs;
    const result_t result = connection->CallBack(m_handle, ops::kGetReceiverName, std::vector<std::uint8_t>(), outs);
    if (OXA_FAILED(result)) return result;
    Reader in(outs);
    oxa::types::string16_t text;
    // Bytes left after the string count as bad data too; name is assigned only after both checks
    // pass.
    if (!in.String16(text) || !in.AtEnd()) {
        connection->Drop();
        return errBadData;
    }
    name = std::move(text);
    return result;
}

objptr_t<vul::IRemoteEventsReceiver> MakeRemoteReceiverProxy(const std::shared_ptr<ServerConnection>& connection,
                                                             std::uint32_t handle) {
    objptr_t<vul::IRemoteEventsReceiver> proxy;
    // The proxy's constructor narrows the shared pointer to a weak one, so proxies stored in the
    // connection do not keep it alive.
    proxy.Attach(new RemoteReceiverProxy(connection, handle));
    return proxy;
}

}  // namespace oxa::remoting
