/*
 * Connects to a service through the remoting layer and holds the connection together with its
 * service locator. Construction takes the tracer and the connection factory from the local
 * locator; connecting then builds a new connection and locator in local holders and swaps them
 * into the members only after both steps succeed. A failed attempt therefore leaves an earlier
 * connection in use. Destruction closes the connection first and drops the references afterwards.
 */
#include "remote/remote_client_initializer.h"

#include <cstddef>

#include "oxa/any_struct.h"
#include "oxa/exception.h"
#include "oxa/trace.h"

namespace vul::remote {
namespace {

// Where the unit's failures say they come from. The source name and the line numbers are fixed by
// the product's trace format, not taken from this file: keep them when the code moves.
constexpr char kSource[] = "remote/remote_client_initializer";
constexpr int kTracerLine = 18;
constexpr int kFactoryLine = 20;
constexpr int kCreateRpcLine = 52;
constexpr int kGetLocatorLine = 61;

void TraceFailedCheck(oxa::ITracer* tracer, int line, const char* expression, result_t code, const char* message) {
    OXA_TRACE(tracer, oxa::traceLevelError,
              oxa::detail::MakeCheckHeader(kSource, line, expression, "OXA_SUCCEEDED(_result)")
                  << "result = " << oxa::detail::MakeResultFormatter(code) << message);
}

}  // namespace

OxaRemoteClientInitializer::OxaRemoteClientInitializer(oxa::IServiceLocator* localSl) {
    // The record goes to the remoting by address: its padding is zeroed along with its fields.
    auto* bytes = reinterpret_cast<unsigned char*>(&m_settings);
    // Stops at the offset of address: that member is an already constructed string, and zeroing it
    // would wipe out its state.
    for (std::size_t i = 0; i < offsetof(oxa::remoting::ConnectionSettings, address); ++i) bytes[i] = 0;
    // A null locator becomes errInvalidArgument and leaves through the throw below, so the later
    // use of localSl never meets null.
    result_t result = localSl ? localSl->GetInterface(oxa::iidTracer, 0, m_tracer.Ref()) : oxa::errInvalidArgument;
    if (OXA_FAILED(result)) {
        m_tracer.Detach();
        OXA_THROW(oxa::CheckResultFailedException(kSource, kTracerLine, result), "Cannot get tracer");
    }
    result = localSl->GetInterface(oxa::remoting::iidConnectionFactory, 0, m_factory.Ref());
    if (OXA_FAILED(result)) {
        m_factory.Detach();
        // The destructor does not run for a constructor that throws, so the tracer is let go here
        // and no destructor trace is written.
        m_tracer.reset();
        OXA_THROW(oxa::CheckResultFailedException(kSource, kFactoryLine, result), "Cannot create connection factory");
    }
}

OxaRemoteClientInitializer::OxaRemoteClientInitializer(oxa::IServiceLocator* localSl,
                                                       const oxa::types::string8_t& address)
    : OxaRemoteClientInitializer(localSl) {
    // The delegated constructor has finished its byte-wise zeroing by now, so the address is
    // assigned to an intact string.
    m_settings.address = address;
}

OxaRemoteClientInitializer::~OxaRemoteClientInitializer() {
    OXA_TRACE(m_tracer, oxa::traceLevelInfo, "vul::remote::OxaRemoteClientInitializer::~OxaRemoteClientInitializer()");
    // Null when no Connect succeeded. Closing needs the reference that Release is about to drop.
    if (m_connection) m_connection->Close();
    Release();
}

// Drops the remote locator before the connection that gave it out. Nothing can be traced through
// m_tracer after this.
void OxaRemoteClientInitializer::Release() noexcept {
    m_settings.address = oxa::types::string8_t();
    m_tracer.reset();
    m_remoteSl.reset();
    m_connection.reset();
    m_factory.reset();
}

result_t OxaRemoteClientInitializer::Initialize(const oxa::types::string8_t& address) {
    OXA_TRACE(m_tracer, oxa::traceLevelInfo, "result_t vul::remote::OxaRemoteClientInitializer::Initialize(const string8_t&)");
    // Stays stored even when Connect fails, so a later Connect uses the same address.
    m_settings.address = address;
    return Connect();
}

result_t OxaRemoteClientInitializer::Connect() {
    OXA_TRACE(m_tracer, oxa::traceLevelInfo, "result_t vul::remote::OxaRemoteClientInitializer::Connect()");
    oxa::objptr_t<oxa::remoting::IRemoteRpc> connection;
    result_t result;
    {
        // Refers to m_settings itself; lives for this call only.
        const oxa::any_struct_t settings = oxa::utils::MakeAnyptr(m_settings);
        result = m_factory->CreateRemoteRpc(settings, connection.TypedRef());
    }
    if (OXA_FAILED(result)) {
        TraceFailedCheck(m_tracer.get(), kCreateRpcLine,
                         "m_factory->CreateRemoteRpc( utils::MakeAnyptr<oxa::remoting::ConnectionSettings>(m_settings), "
                         "connection.Ref())",
                         result, "Cannot create remote rpc");
        // Releases a connection the factory may have written despite its failure; it is not
        // closed, since it never counted as made.
        connection.reset();
        return result;
    }

    oxa::objptr_t<oxa::IServiceLocator> remoteSl;
    result = connection->GetServiceLocator(remoteSl.TypedRef());
    if (OXA_FAILED(result)) {
        TraceFailedCheck(m_tracer.get(), kGetLocatorLine, "connection->GetServiceLocator(remoteSl.Ref())", result,
                         "Cannot get remote service locator");
        remoteSl.reset();
        // The new connection is not in m_connection yet, so the destructor would not close it; it
        // has to happen here.
        connection->Close();
        connection.reset();
        return result;
    }

    // After the swaps the locals hold the previous pair, both null on a first connect. The old
    // locator is released first, then the old connection is closed and released.
    m_connection.swap(connection);
    m_remoteSl.swap(remoteSl);
    remoteSl.reset();
    if (connection) {
        connection->Close();
        connection.reset();
    }
    return oxa::sOk;
}

oxa::objptr_t<oxa::IServiceLocator> OxaRemoteClientInitializer::GetRemoteServiceLocator() {
    oxa::objptr_t<oxa::IServiceLocator> result;
    if (!m_connection) return result;
    if (OXA_FAILED(m_connection->GetServiceLocator(result.TypedRef())))
        OXA_TRACE(m_tracer, oxa::traceLevelError, "Cannot get remote service locator");
    return result;
}

}  // namespace vul::remote
