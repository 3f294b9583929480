// The client's IPolicyManager: the central policy that governs the host, when there is one.
#pragma once

#include <memory>

#include "platform/include/service/policy_provider.h"
#include "platform/remoting/counted_object.h"

namespace oxa::remoting {

class ClientConnection;

class PolicyManagerProxy final : public CountedObject<vul::IPolicyManager> {
public:
    explicit PolicyManagerProxy(std::shared_ptr<ClientConnection> connection) : m_connection(std::move(connection)) {}

    // With a success answer the record takes the service's policy type and texts; its settings
    // block keeps what the caller built.
    result_t GetPolicy(vul::VulPolicy& policy) override;

private:
    std::shared_ptr<ClientConnection> m_connection;
};

}  // namespace oxa::remoting
