/*
 * Turns a settings record into a connected RemoteRpc. CreateRemoteRpc wraps Create so that one
 * place reports to the observer whichever way Create ends; Create checks the record, opens the
 * connection and wraps it for the caller.
 */
#include "platform/remoting/connection_factory.h"

#include <new>

#include "platform/remoting/remote_rpc.h"

namespace oxa::remoting {

result_t ConnectionFactory::CreateRemoteRpc(const any_struct_t& settings, IRemoteRpc** out) {
    std::string address;
    const result_t result = Create(settings, out, address);
    // A null out or an unsuitable record is refused before the address is read, so the observer
    // then gets an empty string with errInvalidArgument.
    if (m_observer) m_observer(address, result);
    return result;
}

result_t ConnectionFactory::Create(const any_struct_t& settings, IRemoteRpc** out, std::string& address) {
    if (!out) return errInvalidArgument;
    *out = nullptr;
    if (!settings.get() || settings.serid() != ConnectionSettings::serid) return errInvalidArgument;
    const auto& record = *static_cast<const ConnectionSettings*>(settings.get());
    address = record.address.std_string();
    std::shared_ptr<ClientConnection> connection;
    const result_t opened = ClientConnection::Open(address, m_options, connection);
    if (OXA_FAILED(opened)) return opened;
    RemoteRpc* rpc = new (std::nothrow) RemoteRpc(connection);
    if (!rpc) {
        connection->Close();
        return errOutOfMemory;
    }
    *out = rpc;
    return sOk;
}

IConnectionFactory* CreateConnectionFactory(ConnectionFactory::Observer observer) {
    auto* factory = new (std::nothrow) ConnectionFactory();
    if (factory) factory->SetObserver(std::move(observer));
    return factory;
}

}  // namespace oxa::remoting
