// The client's IPolicyProvider: the task-management rights that the service grants.
#pragma once

#include <memory>

#include "platform/include/service/policy_provider.h"
#include "platform/remoting/counted_object.h"

namespace oxa::remoting {

class ClientConnection;

class PolicyProviderProxy final : public CountedObject<vul::IPolicyProvider> {
public:
    explicit PolicyProviderProxy(std::shared_ptr<ClientConnection> connection) : m_connection(std::move(connection)) {}

    // Operations that the program never calls do not cross.
    // Defined with the task manager's proxy (task_manager_proxy.cpp).
    result_t CanBeStarted(const types::string16_t& taskName, bool& allowed) override;
    result_t CanBeStopped(const types::string16_t& taskName, bool& allowed) override;
    result_t Reserved3() override { return errNotImplemented; }
    result_t Reserved4() override { return errNotImplemented; }
    result_t Reserved5() override { return errNotImplemented; }
    // The flags change only when the service answers with success.
    result_t GetTaskManagementRights(bool& allowUserManageLocalTasks, bool& allowUserManageGroupTasks) override;

private:
    std::shared_ptr<ClientConnection> m_connection;
};

}  // namespace oxa::remoting
