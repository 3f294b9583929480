/*
 * Fetches the two task-management flags from the service in one call without arguments, passing
 * its result code through. A reply that does not decode exactly marks the connection broken.
 */
#include "platform/remoting/policy_provider_proxy.h"

#include "platform/remoting/client_connection.h"
#include "platform/remoting/codec.h"
#include "platform/remoting/interface_stubs.h"

namespace oxa::remoting {

result_t PolicyProviderProxy::GetTaskManagementRights(bool& allowUserManageLocalTasks,
                                                      bool& allowUserManageGroupTasks) {
    std::vector<std::uint8_t> outs;
    const result_t result = m_connection->Call(vul::iidPolicyProvider, ops::kGetTaskManagementRights,
                                               std::vector<std::uint8_t>(), outs);
    if (OXA_FAILED(result)) return result;
    Reader in(outs);
    // Both flags are decoded before either is assigned: a reply that ends after the first one
    // leaves both of the caller's values as they were.
    bool local = false, group = false;
    if (!in.Bool(local) || !in.Bool(group) || !in.AtEnd()) {
        m_connection->MarkBroken();
        return errBadData;
    }
    allowUserManageLocalTasks = local;
    allowUserManageGroupTasks = group;
    return result;
}

}  // namespace oxa::remoting
