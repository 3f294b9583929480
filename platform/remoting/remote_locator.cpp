#include "platform/remoting/remote_locator.h"

#include "platform/remoting/client_connection.h"
#include "platform/remoting/codec.h"
#include "platform/remoting/remote_interfaces.h"
#include "platform/remoting/wire.h"

namespace oxa::remoting {

result_t RemoteLocator::GetInterface(iid_t iid, std::uint32_t /*provider*/, void** out) {
    if (!out) return errInvalidArgument;
    *out = nullptr;
    const RemoteInterface* row = FindRemoteInterface(iid);
    if (!row) return errInterfaceNotSupported;
    Writer args;
    args.U32(iid);
    std::vector<std::uint8_t> outs;
    const result_t result = m_connection->Call(wire::kLocatorTarget, wire::kLocatorQueryInterface, args.Bytes(), outs);
    if (OXA_FAILED(result)) return result;
    if (!outs.empty()) {
        m_connection->MarkBroken();
        return errBadData;
    }
    return row->makeProxy(m_connection, out);
}

}  // namespace oxa::remoting
