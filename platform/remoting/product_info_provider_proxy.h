// The client's IProductInfoProvider. The role is the service's answer for the calling process's
// user, which the service learns from the socket, never from this side.
#pragma once

#include <memory>

#include "platform/include/service/product_info_provider.h"
#include "platform/remoting/counted_object.h"

namespace oxa::remoting {

class ClientConnection;

class ProductInfoProviderProxy final : public CountedObject<vul::IProductInfoProvider> {
public:
    explicit ProductInfoProviderProxy(std::shared_ptr<ClientConnection> connection)
        : m_connection(std::move(connection)) {}

    result_t GetCurrentUserRole(std::uint32_t& role) override;

private:
    std::shared_ptr<ClientConnection> m_connection;
};

}  // namespace oxa::remoting
