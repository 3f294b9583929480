/*
 * Asks the service for the role and passes its success code on unchanged. The reply must be
 * exactly one 32-bit value; a shorter or longer one marks the connection broken and leaves the
 * caller's role alone.
 */
#include "platform/remoting/product_info_provider_proxy.h"

#include "platform/remoting/client_connection.h"
#include "platform/remoting/codec.h"
#include "platform/remoting/interface_stubs.h"

namespace oxa::remoting {

result_t ProductInfoProviderProxy::GetCurrentUserRole(std::uint32_t& role) {
    std::vector<std::uint8_t> outs;
    const result_t result =
        m_connection->Call(vul::iidProductInfoProvider, ops::kGetCurrentUserRole, std::vector<std::uint8_t>(), outs);
    if (OXA_FAILED(result)) return result;
    Reader in(outs);
    std::uint32_t value = 0;
    if (!in.U32(value) || !in.AtEnd()) {
        m_connection->MarkBroken();
        return errBadData;
    }
    role = value;
    return result;
}

}  // namespace oxa::remoting
