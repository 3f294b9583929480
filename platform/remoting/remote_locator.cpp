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
    if (!m_connection->IsOpen()) return errConnectionLost;
    // The service's yes holds for the whole connection (it keeps the object for it); a no may not,
    // so only the yes is kept.
    if (m_connection->IsKnownServed(iid)) return row->makeProxy(m_connection, out);
    Writer args;
    args.U32(iid);
    std::vector<std::uint8_t> outs;
    const result_t result = m_connection->Call(wire::kLocatorTarget, wire::kLocatorQueryInterface, args.Bytes(), outs);
    if (OXA_FAILED(result)) return result;
    if (!outs.empty()) {
        m_connection->MarkBroken();
        return errBadData;
    }
    m_connection->NoteServed(iid);
    return row->makeProxy(m_connection, out);
}

}  // namespace oxa::remoting
