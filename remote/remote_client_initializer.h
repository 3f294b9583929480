// The program's remote client of the protection service: takes the tracer and the remoting's
// connection factory from the local service locator, connects to the service's socket and gives
// the service's remote locator. Owned by the product connection, which reconnects by destroying the
// client and making a new one; the client itself never retries. Not safe for concurrent use: the
// owner serialises every call under its own mutex.
#pragma once

#include "oxa/interfaces.h"
#include "oxa/result.h"
#include "oxa/string.h"
#include "platform/include/oxa/remoting.h"

namespace vul::remote {

class OxaRemoteClientInitializer {
public:
    // Throws oxa::CheckResultFailedException when the locator has no tracer or no connection factory.
    explicit OxaRemoteClientInitializer(oxa::IServiceLocator* localSl);
    // The same, then the address is kept for Connect; no connection is made.
    OxaRemoteClientInitializer(oxa::IServiceLocator* localSl, const oxa::types::string8_t& address);
    ~OxaRemoteClientInitializer();

    OxaRemoteClientInitializer(const OxaRemoteClientInitializer&) = delete;
    OxaRemoteClientInitializer& operator=(const OxaRemoteClientInitializer&) = delete;

    // Keeps the address and connects; the result of Connect.
    result_t Initialize(const oxa::types::string8_t& address);
    // One connection attempt with the current settings: 0, or the negative code of the failed step.
    result_t Connect();
    // The current connection's locator, asked anew; null without a connection or when it fails.
    oxa::objptr_t<oxa::IServiceLocator> GetRemoteServiceLocator();

    // No new reference.
    oxa::ITracer* GetTracer() const noexcept { return m_tracer.get(); }
    // The locator of the last successful Connect, no new reference.
    oxa::IServiceLocator* GetCachedRemoteServiceLocator() const noexcept { return m_remoteSl.get(); }

    // The settings handed to the factory (for tests of the contract).
    const oxa::remoting::ConnectionSettings& Settings() const noexcept { return m_settings; }

private:
    void Release() noexcept;

    oxa::objptr_t<oxa::remoting::IConnectionFactory> m_factory;
    oxa::objptr_t<oxa::remoting::IRemoteRpc> m_connection;
    oxa::objptr_t<oxa::IServiceLocator> m_remoteSl;
    oxa::objptr_t<oxa::ITracer> m_tracer;
    oxa::remoting::ConnectionSettings m_settings;
};

}  // namespace vul::remote
