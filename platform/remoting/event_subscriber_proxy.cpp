/*
 * Ties a receiver's registration on the connection to its subscription at the service, which is
 * told only the receiver's handle. Subscribe registers first because the handle has to travel in
 * the arguments, and takes a new registration back on failure; Unsubscribe looks the handle up
 * again and drops the registration last.
 */
#include "platform/remoting/event_subscriber_proxy.h"

#include "platform/remoting/client_connection.h"
#include "platform/remoting/codec.h"
#include "platform/remoting/interface_stubs.h"

namespace oxa::remoting {

result_t EventSubscriberProxy::Subscribe(vul::IRemoteEventsReceiver* receiver, const vul::EventFilter& filter,
                                         std::optional<oxa::types::string16_t>& errorText) {
    if (!receiver) return errInvalidArgument;
    if (!m_connection->IsOpen()) return errConnectionLost;
    bool isNew = false;
    const std::uint32_t handle = m_connection->RegisterReceiver(receiver, isNew);
    Writer args;
    args.U32(handle);
    if (!args.EventFilter(filter)) {
        if (isNew) m_connection->ForgetReceiver(receiver);
        return errNotSupported;
    }
    std::vector<std::uint8_t> outs;
    result_t result = m_connection->Call(vul::iidEventSubscriber, ops::kSubscribe, args.Bytes(), outs);
    if (!outs.empty()) {
        Reader in(outs);
        bool hasText = false;
        oxa::types::string16_t text;
        if (!in.Bool(hasText) || (hasText && !in.String16(text)) || !in.AtEnd()) {
            m_connection->MarkBroken();
            result = errBadData;
        } else if (hasText) {
            errorText = std::move(text);
        }
    }
    // Only a registration made by this call is undone: when the receiver was registered before, a
    // failed second Subscribe leaves that one in place. A reply that does not decode counts as a
    // failure here too.
    if (OXA_FAILED(result) && isNew) m_connection->ForgetReceiver(receiver);
    return result;
}

result_t EventSubscriberProxy::Unsubscribe(vul::IRemoteEventsReceiver* receiver) {
    std::uint32_t handle = 0;
    // A receiver without a handle has no registration on this connection, so the service is not
    // asked.
    if (!receiver || !m_connection->FindHandle(receiver, handle)) return errNotFound;
    Writer args;
    args.U32(handle);
    std::vector<std::uint8_t> outs;
    result_t result = m_connection->Call(vul::iidEventSubscriber, ops::kUnsubscribe, args.Bytes(), outs);
    if (OXA_SUCCEEDED(result) && !outs.empty()) {
        m_connection->MarkBroken();
        result = errBadData;
    }
    // Every event for the receiver arrived before this reply; the reference kept for callbacks goes
    // now, also when the service is gone.
    m_connection->ForgetReceiver(receiver);
    return result;
}

}  // namespace oxa::remoting
