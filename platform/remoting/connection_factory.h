// The remoting's connection factory, served by the host library's root locator under 0x8003a97e:
// each CreateRemoteRpc connects to the socket named by the settings' address.
#pragma once

#include <functional>
#include <string>

#include "platform/include/oxa/remoting.h"
#include "platform/remoting/client_connection.h"
#include "platform/remoting/counted_object.h"

namespace oxa::remoting {

class ConnectionFactory final : public CountedObject<IConnectionFactory> {
public:
    // Options for every connection it makes. Of the settings record only the address is read.
    explicit ConnectionFactory(const ClientOptions& options = ClientOptions::FromEnvironment()) : m_options(options) {}

    result_t CreateRemoteRpc(const any_struct_t& settings, IRemoteRpc** out) override;

    // Told of every CreateRemoteRpc with the address asked for and the result (for the host
    // library's journal). Set before the factory is handed out.
    using Observer = std::function<void(const std::string& address, result_t result)>;
    void SetObserver(Observer observer) { m_observer = std::move(observer); }

private:
    result_t Create(const any_struct_t& settings, IRemoteRpc** out, std::string& address);

    ClientOptions m_options;
    Observer m_observer;
};

// A new connection factory with one reference for the caller (the hook of the host library), with
// the options of the environment (ClientOptions::FromEnvironment: a call deadline of 1500 ms unless
// it says otherwise) and an optional observer.
IConnectionFactory* CreateConnectionFactory(ConnectionFactory::Observer observer = nullptr);

}  // namespace oxa::remoting
