// One connection to the service as the program holds it. Closing it (or releasing the last
// reference) ends the connection; locators and proxies made from it then fail cleanly.
#pragma once

#include <memory>

#include "platform/include/oxa/remoting.h"
#include "platform/remoting/counted_object.h"

namespace oxa::remoting {

class ClientConnection;

class RemoteRpc final : public CountedObject<IRemoteRpc> {
public:
    explicit RemoteRpc(std::shared_ptr<ClientConnection> connection) : m_connection(std::move(connection)) {}
    ~RemoteRpc() override;

    result_t Reserved3() override { return errNotImplemented; }
    // A new locator over this connection; 0x80010116 once the connection is closed or broken.
    result_t GetServiceLocator(IServiceLocator** out) override;
    result_t Reserved5() override { return errNotImplemented; }
    result_t Reserved6() override { return errNotImplemented; }
    result_t Close() override;

private:
    std::shared_ptr<ClientConnection> m_connection;
};

}  // namespace oxa::remoting
