/*
 * Hands out locators that share one client connection and ends that connection on request or on
 * destruction.
 */
#include "platform/remoting/remote_rpc.h"

#include <new>

#include "platform/remoting/client_connection.h"
#include "platform/remoting/remote_locator.h"

namespace oxa::remoting {

// Locators hold the connection too, so dropping this reference alone would leave it open.
RemoteRpc::~RemoteRpc() { m_connection->Close(); }

result_t RemoteRpc::GetServiceLocator(IServiceLocator** out) {
    if (!out) return errInvalidArgument;
    *out = nullptr;
    if (!m_connection->IsOpen()) return errConnectionLost;
    RemoteLocator* locator = new (std::nothrow) RemoteLocator(m_connection);
    if (!locator) return errOutOfMemory;
    *out = locator;
    return sOk;
}

result_t RemoteRpc::Close() {
    m_connection->Close();
    return sOk;
}

}  // namespace oxa::remoting
