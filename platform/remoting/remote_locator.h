// The service's locator as the client sees it: GetInterface asks the service whether it serves the
// id, the first time on each connection (the connection keeps the yes answers; every locator of the
// connection shares them), then builds a local proxy that shares the connection.
#pragma once

#include <memory>

#include "oxa/interfaces.h"
#include "platform/remoting/counted_object.h"

namespace oxa::remoting {

class ClientConnection;

class RemoteLocator final : public CountedObject<IServiceLocator> {
public:
    explicit RemoteLocator(std::shared_ptr<ClientConnection> connection) : m_connection(std::move(connection)) {}

    result_t GetInterface(iid_t iid, std::uint32_t provider, void** out) override;

private:
    std::shared_ptr<ClientConnection> m_connection;
};

}  // namespace oxa::remoting
