/*
 * Asks the service for the policy with an empty argument list and decodes the reply into a local
 * record, so the caller's policy is untouched unless the whole reply is good. A malformed reply
 * marks the shared connection broken.
 */
#include "platform/remoting/policy_manager_proxy.h"

#include "platform/remoting/client_connection.h"
#include "platform/remoting/codec.h"
#include "platform/remoting/interface_stubs.h"

namespace oxa::remoting {

result_t PolicyManagerProxy::GetPolicy(vul::VulPolicy& policy) {
    std::vector<std::uint8_t> outs;
    const result_t result =
        m_connection->Call(vul::iidPolicyManager, ops::kGetPolicy, std::vector<std::uint8_t>(), outs);
    if (OXA_FAILED(result)) return result;
    Reader in(outs);
    vul::VulPolicy received;
    if (!in.Policy(received) || !in.AtEnd()) {
        m_connection->MarkBroken();
        return errBadData;
    }
    policy.PolicyType = received.PolicyType;
    policy.texts = std::move(received.texts);
    return result;
}

}  // namespace oxa::remoting
